// What the print server says about a queue and a job on it, asked through a small interface.
#pragma once

#include <QString>

namespace platform {

struct QueueState {
    bool known = false;  // the server has a queue of that name
    bool stopped = false;
    bool accepting = true;
    QString reason;  // the server's own words, when it gives any
};

struct JobState {
    enum class Phase {
        Unknown,  // the server no longer knows the job, or could not be asked
        Waiting,  // pending, held or printing
        Stopped,  // kept by the server after an error, until someone restarts it
        Completed,
        Cancelled,
        Aborted,
    };
    Phase phase = Phase::Unknown;
    QString reason;  // the server's message on the job, when it gives one
};

class PrintServer {
public:
    virtual ~PrintServer() = default;

    virtual QueueState queue(const QString& name) = 0;
    // The number of the newest job of this user on the queue; 0 when there
    // is none. (Not matched by title: the server may cut a long one.)
    virtual int newestJob(const QString& queue) = 0;
    virtual JobState job(int id) = 0;
};

}  // namespace platform
