// Looks up the live processes of a process group, for tests that stop whole groups.
#pragma once

#include <QDir>
#include <QFile>
#include <QThread>

#include <vector>

#include <sys/types.h>

// The running (not zombie) processes of a process group. Orphans are
// reaped by whatever runs as process 1, which in some containers never does
// it, so zombies do not count.
inline std::vector<pid_t> groupMembers(pid_t group) {
    std::vector<pid_t> members;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray s = stat.readAll();
        const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');  // state, ppid, group, ...
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toInt() == group) members.push_back(pid);
    }
    return members;
}

// Whether the group has no running process left within ms.
inline bool groupGone(pid_t group, int ms = 1000) {
    for (int i = 0; i < ms / 10; ++i) {
        if (groupMembers(group).empty()) return true;
        QThread::msleep(10);
    }
    return false;
}
