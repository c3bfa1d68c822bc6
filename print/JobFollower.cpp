// The print server's word on a queue and on the jobs sent to it.
#include "JobFollower.h"

namespace printing {

using Kind = PrintServerError::Kind;
using Phase = platform::JobState::Phase;

JobFollower::JobFollower(platform::PrintServer& server, Tell tell, std::chrono::milliseconds interval, int checks)
    : server_(server), tell_(std::move(tell)), maxChecks_(checks) {
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { check(); });
}

JobFollower::Handover JobFollower::before(const QString& queue, const QString& title) {
    Handover handover{queue, title, server_.queue(queue), 0};
    // A queue the server does not know (or a server that does not answer)
    // is left to the printer: nothing to say about it.
    if (!handover.state.known) return handover;
    if (!handover.state.accepting) throw PrintServerError(Kind::Rejecting, queue, title, handover.state.reason);
    handover.newestBefore = server_.newestJob(queue);
    return handover;
}

void JobFollower::after(const Handover& handover) {
    if (!handover.state.known) return;
    const int id = server_.newestJob(handover.queue);
    const platform::QueueState now = server_.queue(handover.queue);
    if (id <= handover.newestBefore) throw PrintServerError(Kind::NotTaken, handover.queue, handover.title, now.reason);
    jobs_.push_back({id, handover.queue, handover.title, now.stopped});
    timer_.start();
    if (now.stopped) throw PrintServerError(Kind::Stopped, handover.queue, handover.title, now.reason);
}

void JobFollower::check() {
    // What to tell is collected first: a message box runs the event loop,
    // and the timer may call again meanwhile.
    std::vector<PrintServerError> told;
    std::erase_if(jobs_, [&](Job& job) {
        platform::JobState state = server_.job(job.id);
        // The server often puts why a job stopped or failed on its queue.
        if (state.reason.isEmpty() && (state.phase == Phase::Stopped || state.phase == Phase::Aborted))
            state.reason = server_.queue(job.queue).reason;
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
        if (!job.stopTold) {
            const platform::QueueState queue = server_.queue(job.queue);
            if (queue.stopped) {
                job.stopTold = true;
                told.emplace_back(Kind::Stopped, job.queue, job.title, queue.reason);
            }
        }
        return ++job.checks >= maxChecks_;
    });
    if (jobs_.empty()) timer_.stop();
    for (const PrintServerError& e : told)
        if (tell_) tell_(e);
}

}  // namespace printing
