// Asks the print server about the queue before a job and follows the job after it, so that a print
// that does not come out is told rather than silently lost.
#pragma once

#include "PrintError.h"
#include "platform/printserver/PrintServer.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace printing {

class JobFollower {
public:
    // Told of a job that was stopped, failed, was cancelled or waits on a
    // stopped queue, after the print command has returned.
    using Tell = std::function<void(const PrintServerError&)>;

    // Asks every interval, at most checks times a job.
    JobFollower(platform::PrintServer& server, Tell tell,
                std::chrono::milliseconds interval = std::chrono::seconds(1), int checks = 600);

    struct Handover {
        QString queue, title;
        platform::QueueState state;
        int newestBefore = 0;
    };
    // Before the job goes to queue: throws PrintServerError when the queue
    // takes no jobs (the job would be lost).
    Handover before(const QString& queue, const QString& title);
    // After the printer has handed the job over: throws PrintServerError
    // when it did not reach the queue, or when the queue is stopped (the job
    // waits there); the job is then followed until it ends.
    void after(const Handover& handover);

    // One question about each job followed; the timer asks it.
    void check();
    int following() const { return int(jobs_.size()); }

private:
    struct Job {
        int id;
        QString queue, title;
        bool stopTold;  // a stop is told once a job
        int checks = 0;
    };
    platform::PrintServer& server_;
    Tell tell_;
    int maxChecks_;
    std::vector<Job> jobs_;
    QTimer timer_;
};

}  // namespace printing
