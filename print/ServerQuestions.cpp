// Threads for the print server's questions, a short wait for an answer, and answers handed back later.
#include "ServerQuestions.h"

#include <QCoreApplication>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace printing {

struct ServerQuestions::Question {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
};

ServerQuestions::ServerQuestions(std::chrono::milliseconds answerWait) : answerWait_(answerWait) {}

ServerQuestions::~ServerQuestions() {
    for (auto& [question, thread] : threads_) thread->join();
}

std::shared_ptr<ServerQuestions::Question> ServerQuestions::start(std::function<void()> question) {
    joinFinished();
    auto state = std::make_shared<Question>();
    auto thread = std::make_unique<std::thread>([state, question = std::move(question)] {
        question();
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->doneChanged.notify_all();
    });
    threads_.emplace_back(state, std::move(thread));
    return state;
}

void ServerQuestions::joinFinished() {
    std::erase_if(threads_, [](auto& entry) {
        std::lock_guard lock(entry.first->mutex);
        if (!entry.first->done) return false;
        entry.second->join();
        return true;
    });
}

bool ServerQuestions::waitFor(std::function<void()> question) {
    const std::shared_ptr<Question> state = start(std::move(question));
    const auto until = std::chrono::steady_clock::now() + answerWait_;
    for (;;) {
        {
            std::unique_lock lock(state->mutex);
            if (state->doneChanged.wait_for(lock, std::chrono::milliseconds(10), [&] { return state->done; }))
                return true;
        }
        if (std::chrono::steady_clock::now() >= until) return false;
        // Repaints and timers, not the user's input: no second command starts meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void ServerQuestions::ask(std::function<void()> question, QObject* context, std::function<void()> answered) {
    // context outlives the thread (the owner's destructor joins it first); a
    // reply still queued when context goes is dropped with it.
    start([question = std::move(question), context, answered = std::move(answered)]() mutable {
        question();
        QMetaObject::invokeMethod(context, std::move(answered), Qt::QueuedConnection);
    });
}

}  // namespace printing
