// Process identity from /proc: pid, start time and boot id.
#include "ProcessIdentity.h"

#include <QFile>

#include <unistd.h>

namespace platform {

namespace {

QByteArray readSmallFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
    return f.read(4096);
}

// Field 22 of /proc/PID/stat; the command name (field 2) may hold blanks and
// parentheses, so fields are counted from the last ")".
quint64 startTimeOf(qint64 pid) {
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // A process that has ended but is not yet reaped keeps nothing up to date.
    if (fields.isEmpty() || fields[0] == "Z" || fields[0] == "X") return 0;
    // After ")": field 3 (state) is index 0, so field 22 is index 19.
    return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

}  // namespace

QByteArray currentBootId() { return readSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed(); }

ProcessIdentity ProcessIdentity::ofPid(qint64 pid) {
    const quint64 start = pid > 0 ? startTimeOf(pid) : 0;
    if (start == 0) return {};
    return {pid, start, currentBootId()};
}

ProcessIdentity ProcessIdentity::self() {
    static const ProcessIdentity me = ofPid(qint64(::getpid()));
    return me;
}

bool ProcessIdentity::alive() const {
    if (pid <= 0) return false;
    const ProcessIdentity now = ofPid(pid);
    return now.pid == pid && now.startTime == startTime && now.bootId == bootId;
}

QByteArray ProcessIdentity::toText() const {
    return QByteArray::number(pid) + ' ' + QByteArray::number(startTime) + ' ' + bootId;
}

ProcessIdentity ProcessIdentity::fromText(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 3) return {};
    bool pidOk = false, startOk = false;
    const ProcessIdentity who{fields[0].toLongLong(&pidOk), fields[1].toULongLong(&startOk), fields[2]};
    return pidOk && startOk ? who : ProcessIdentity{};
}

}  // namespace platform
