// A second process that holds a file's flock() until it is released, for tests of waiting writers.
#pragma once

#include <QFile>
#include <QString>

#include <csignal>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

// Runs flock(1) on path with a shell that holds the lock until its input
// closes; plain fork and exec, so tests without an application object can use it.
class LockHolder {
public:
    explicit LockHolder(const QString& path) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) {
            why_ = QStringLiteral("no pipe");
            return;
        }
        const QByteArray file = QFile::encodeName(path);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execlp("flock", "flock", "-x", file.constData(), "sh", "-c", "echo locked; read x", (char*)nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        // Ends when the lock is held, or the holder ended without it.
        char buf[16] = {};
        const ssize_t got = pid_ > 0 ? ::read(out[0], buf, sizeof buf - 1) : -1;
        ::close(out[0]);
        holding_ = got > 0 && std::strncmp(buf, "locked", 6) == 0;
        if (!holding_) why_ = QStringLiteral("flock(1) could not be run or did not take the lock");
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool holding() const { return holding_; }
    const QString& why() const { return why_; }
    qint64 pid() const { return pid_; }
    // Ends the holder; its lock goes with it.
    void release() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        holding_ = false;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    bool holding_ = false;
    QString why_;
};
