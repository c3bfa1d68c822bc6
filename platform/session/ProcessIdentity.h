// Which process wrote something: its id with what keeps a reused id from passing for it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// A process id alone is reused; with the process's start time (clock ticks
// after boot) and the boot's id it names one process for good.
struct ProcessIdentity {
    qint64 pid = 0;
    quint64 startTime = 0;
    QByteArray bootId;

    bool operator==(const ProcessIdentity&) const = default;

    // This process.
    static ProcessIdentity self();
    // The process running now under pid; pid 0 when there is none.
    static ProcessIdentity ofPid(qint64 pid);
    // Whether the process named is still running (same boot, same start).
    bool alive() const;

    // One line "pid start-time boot-id", for files that name their writer;
    // fromText gives pid 0 for anything else.
    QByteArray toText() const;
    static ProcessIdentity fromText(const QByteArray& line);
};

// /proc/sys/kernel/random/boot_id, without its line break; empty where unreadable.
QByteArray currentBootId();

}  // namespace platform
