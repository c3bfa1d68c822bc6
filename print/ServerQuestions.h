// Questions to the print server asked on threads of their own, so a server that hangs never holds the window.
#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace std {
class thread;
}

namespace printing {

// Each question runs on a thread of its own. The window's thread either
// waits for the answer a short while, repainting meanwhile (wait), or goes
// on and gets the answer later through its event loop (ask). A question
// that does not come back is left to end by itself; the destructor waits for
// what is still out (a real server bounds each question by its own limit).
class ServerQuestions {
public:
    explicit ServerQuestions(std::chrono::milliseconds answerWait);
    ~ServerQuestions();

    std::chrono::milliseconds answerWait() const { return answerWait_; }

    // The answer, or none when it did not come within the answer wait. The
    // window repaints meanwhile but takes no input, so nothing else starts.
    template <typename T>
    std::optional<T> wait(std::function<T()> question) {
        auto answer = std::make_shared<std::optional<T>>();
        if (!waitFor([answer, question = std::move(question)] { *answer = question(); })) return std::nullopt;
        return std::move(*answer);
    }

    // Runs question on its thread, then answered on context's thread.
    // context must outlive this object.
    void ask(std::function<void()> question, QObject* context, std::function<void()> answered);

private:
    struct Question;
    bool waitFor(std::function<void()> question);
    std::shared_ptr<Question> start(std::function<void()> question);
    void joinFinished();

    std::chrono::milliseconds answerWait_;
    std::vector<std::pair<std::shared_ptr<Question>, std::unique_ptr<std::thread>>> threads_;
};

}  // namespace printing
