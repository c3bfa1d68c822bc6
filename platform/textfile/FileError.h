// The typed failures of reading and writing files, which the window turns into its messages.
#pragma once

#include <QString>

#include <cstddef>
#include <stdexcept>

namespace platform {

class FileError : public std::runtime_error {
public:
    enum class Kind { Open, Create };
    // systemError: the errno that says why, 0 when the system gave none.
    FileError(Kind kind, const QString& path, int systemError = 0)
        : std::runtime_error(path.toStdString()), kind_(kind), path_(path), systemError_(systemError) {}
    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }
    int systemError() const { return systemError_; }

private:
    Kind kind_;
    QString path_;
    int systemError_;
};

// A read that stopped at its size limit (endless input such as /dev/zero, or
// more than the editor can hold); an open error to anyone who does not ask
// for the difference.
class FileTooLarge : public FileError {
public:
    FileTooLarge(const QString& path, std::size_t limit) : FileError(Kind::Open, path), limit_(limit) {}
    std::size_t limit() const { return limit_; }

private:
    std::size_t limit_;
};

// A FIFO, a socket or a device that gives nothing without waiting: opening
// it would hang the window, so it is an open error.
class FileWouldWait : public FileError {
public:
    explicit FileWouldWait(const QString& path) : FileError(Kind::Open, path) {}
};

}  // namespace platform
