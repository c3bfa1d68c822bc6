// The print server's word on a queue and on the jobs sent to it.
#include "JobFollower.h"

namespace printing {

using Kind = PrintServerError::Kind;
using Phase = platform::JobState::Phase;

JobFollower::JobFollower(platform::PrintServer& server, Tell tell, std::chrono::milliseconds interval, int checks,
                         std::chrono::milliseconds answerWait)
    : server_(server), tell_(std::move(tell)), maxChecks_(checks), questions_(answerWait) {
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { check(); });
}

JobFollower::Handover JobFollower::before(const QString& queue, const QString& title) {
    Handover handover{queue, title, {}, 0};
    // By value: a question that does not come back outlives this call.
    platform::PrintServer* server = &server_;
    const std::optional<platform::QueueState> state =
        questions_.wait<platform::QueueState>([server, queue] { return server->queue(queue); });
    handover.state = state ? *state : platform::QueueState{.answered = false};
    // A queue the server does not know is left to the printer: nothing to say about it.
    if (!handover.state.answered || !handover.state.known) return handover;
    if (!handover.state.accepting) throw PrintServerError(Kind::Rejecting, queue, title, handover.state.reason);
    const std::optional<std::optional<int>> newest =
        questions_.wait<std::optional<int>>([server, queue] { return server->newestJob(queue); });
    if (newest && *newest) handover.newestBefore = **newest;
    else handover.state.answered = false;
    return handover;
}

void JobFollower::after(const Handover& handover) {
    const QString& queue = handover.queue;
    if (!handover.state.answered) throw PrintServerError(Kind::NoAnswer, queue, handover.title, {});
    if (!handover.state.known) return;
    platform::PrintServer* server = &server_;
    const std::optional<std::optional<int>> id =
        questions_.wait<std::optional<int>>([server, queue] { return server->newestJob(queue); });
    // No answer is no "not taken": the job may well be there.
    if (!id || !*id) throw PrintServerError(Kind::NoAnswer, queue, handover.title, {});
    const std::optional<platform::QueueState> now =
        questions_.wait<platform::QueueState>([server, queue] { return server->queue(queue); });
    const bool stopped = now && now->answered && now->stopped;
    const QString reason = now ? now->reason : QString();
    if (**id <= handover.newestBefore) throw PrintServerError(Kind::NotTaken, queue, handover.title, reason);
    jobs_.push_back({**id, queue, handover.title, stopped});
    timer_.start();
    if (stopped) throw PrintServerError(Kind::Stopped, queue, handover.title, reason);
}

void JobFollower::check() {
    if (jobs_.empty()) return;
    if (asking_) {
        // The last questions have not come back: the server is slow or hangs.
        std::vector<PrintServerError> told;
        if (std::chrono::steady_clock::now() - askedAt_ >= questions_.answerWait())
            for (Job& job : jobs_)
                if (!std::exchange(job.noAnswerTold, true))
                    told.emplace_back(Kind::NoAnswer, job.queue, job.title, QString());
        countChecks(told);
        tellAll(told);
        return;
    }
    std::vector<Answer> asked;
    std::vector<std::pair<QString, bool>> queues;  // each job's queue, and whether its stop is still to tell
    for (const Job& job : jobs_) {
        asked.push_back({job.id, {}, {}});
        queues.emplace_back(job.queue, !job.stopTold);
    }
    auto answers = std::make_shared<std::vector<Answer>>(std::move(asked));
    platform::PrintServer* server = &server_;
    asking_ = true;
    askedAt_ = std::chrono::steady_clock::now();
    questions_.ask(
        [server, answers, queues] {
            for (size_t i = 0; i < answers->size(); ++i) {
                Answer& a = (*answers)[i];
                a.job = server->job(a.id);
                // The server often puts why a job stopped or failed on its
                // queue; and a waiting job's queue may have stopped.
                const bool why = a.job.reason.isEmpty() && (a.job.phase == Phase::Stopped || a.job.phase == Phase::Aborted);
                const bool stop = queues[i].second && a.job.phase == Phase::Waiting;
                if (a.job.answered && (why || stop)) a.queue = server->queue(queues[i].first);
            }
        },
        &timer_, [this, answers] {
            asking_ = false;
            answered(*answers);
        });
}

void JobFollower::answered(const std::vector<Answer>& answers) {
    // What to tell is collected first: a message box runs the event loop,
    // and the timer may call again meanwhile.
    std::vector<PrintServerError> told;
    std::erase_if(jobs_, [&](Job& job) {
        const auto it = std::find_if(answers.begin(), answers.end(), [&](const Answer& a) { return a.id == job.id; });
        if (it == answers.end()) return false;  // followed since the questions went out
        platform::JobState state = it->job;
        if (!state.answered) {
            if (!std::exchange(job.noAnswerTold, true)) told.emplace_back(Kind::NoAnswer, job.queue, job.title, QString());
            return false;
        }
        const platform::QueueState queue = it->queue ? *it->queue : platform::QueueState{};
        if (state.reason.isEmpty() && (state.phase == Phase::Stopped || state.phase == Phase::Aborted))
            state.reason = queue.reason;
        switch (state.phase) {
            case Phase::Aborted: told.emplace_back(Kind::Failed, job.queue, job.title, state.reason); return true;
            case Phase::Cancelled: told.emplace_back(Kind::Cancelled, job.queue, job.title, state.reason); return true;
            case Phase::Completed:
            case Phase::Unknown: return true;
            case Phase::Stopped:
                if (!job.stopTold) told.emplace_back(Kind::JobStopped, job.queue, job.title, state.reason);
                job.stopTold = true;
                break;
            case Phase::Waiting: break;
        }
        if (!job.stopTold && queue.answered && queue.stopped) {
            job.stopTold = true;
            told.emplace_back(Kind::Stopped, job.queue, job.title, queue.reason);
        }
        return false;
    });
    countChecks(told);
    tellAll(told);
}

void JobFollower::countChecks(std::vector<PrintServerError>& told) {
    std::erase_if(jobs_, [&](Job& job) {
        if (++job.checks < maxChecks_) return false;
        told.emplace_back(Kind::NoLongerFollowed, job.queue, job.title, QString());
        return true;
    });
}

void JobFollower::tellAll(const std::vector<PrintServerError>& told) {
    if (jobs_.empty()) timer_.stop();
    for (const PrintServerError& e : told)
        if (tell_) tell_(e);
}

}  // namespace printing
