// What the print server says about a queue and a job on it, asked through a small interface.
#pragma once

#include <QString>

#include <optional>

namespace platform {

struct QueueState {
    bool known = false;  // the server has a queue of that name
    bool stopped = false;
    bool accepting = true;
    QString reason;  // the server's own words, when it gives any
    bool answered = true;  // false: the server could not be reached or did not answer in time
};

struct JobState {
    enum class Phase {
        Unknown,  // the server no longer knows the job
        Waiting,  // pending, held or printing
        Stopped,  // kept by the server after an error, until someone restarts it
        Completed,
        Cancelled,
        Aborted,
    };
    Phase phase = Phase::Unknown;
    QString reason;  // the server's message on the job, when it gives one
    bool answered = true;  // false: the server could not be reached or did not answer in time
};

// Each question may take as long as the server takes to answer (a real one
// bounds it by its own time limit): the print command asks off the window's thread.
class PrintServer {
public:
    virtual ~PrintServer() = default;

    virtual QueueState queue(const QString& name) = 0;
    // The number of the newest job of this user on the queue; 0 when there
    // is none, nothing when the server did not answer. (Not matched by
    // title: the server may cut a long one.)
    virtual std::optional<int> newestJob(const QString& queue) = 0;
    virtual JobState job(int id) = 0;
};

}  // namespace platform
