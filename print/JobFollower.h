// Asks the print server about the queue before a job and follows the job after it, so that a print
// that does not come out is told rather than silently lost.
#pragma once

#include "PrintError.h"
#include "ServerQuestions.h"
#include "platform/printserver/PrintServer.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace printing {

// Every question goes to the server off the window's thread (ServerQuestions):
// the print command waits at most answerWait for an answer, repainting
// meanwhile, and the following never waits at all. A server that does not
// answer is told as such, never taken for a "no".
class JobFollower {
public:
    // Told of a job that was stopped, failed, was cancelled or waits on a
    // stopped queue, of a server that stopped answering, and of a job given
    // up on, after the print command has returned.
    using Tell = std::function<void(const PrintServerError&)>;
    static constexpr std::chrono::milliseconds kAnswerWait{3000};

    // Asks every interval, at most checks times a job (so a job is followed
    // for checks * interval, however the server answers).
    JobFollower(platform::PrintServer& server, Tell tell,
                std::chrono::milliseconds interval = std::chrono::seconds(1), int checks = 600,
                std::chrono::milliseconds answerWait = kAnswerWait);

    struct Handover {
        QString queue, title;
        platform::QueueState state;
        int newestBefore = 0;
    };
    // Before the job goes to queue: throws PrintServerError when the queue
    // takes no jobs (the job would be lost). A server that does not answer
    // lets the print go on; after() then says so.
    Handover before(const QString& queue, const QString& title);
    // After the printer has handed the job over: throws PrintServerError
    // when it did not reach the queue, when the queue is stopped (the job
    // waits there; it is then followed until it ends) or when the server
    // does not answer.
    void after(const Handover& handover);

    // Asks about each job followed, unless the last questions are still out;
    // the timer calls it. The answers are handled when they come.
    void check();
    int following() const { return int(jobs_.size()); }
    // Whether questions of check() are still out.
    bool asking() const { return asking_; }

private:
    struct Job {
        int id;
        QString queue, title;
        bool stopTold;  // a stop is told once a job
        int checks = 0;
        bool noAnswerTold = false;
    };
    struct Answer {
        int id = 0;
        platform::JobState job;
        std::optional<platform::QueueState> queue;
    };
    void answered(const std::vector<Answer>& answers);
    // Counts a check for each job; those at the limit are given up with a note.
    void countChecks(std::vector<PrintServerError>& told);
    void tellAll(const std::vector<PrintServerError>& told);

    platform::PrintServer& server_;
    Tell tell_;
    int maxChecks_;
    std::vector<Job> jobs_;
    bool asking_ = false;
    std::chrono::steady_clock::time_point askedAt_;
    QTimer timer_;
    // Last: its threads are joined before the timer they answer through goes.
    ServerQuestions questions_;
};

}  // namespace printing
