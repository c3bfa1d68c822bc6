// The typed failures of reading and writing files, which the window turns into its messages.
#pragma once

#include <QString>

#include <cstddef>
#include <stdexcept>

namespace platform {

class FileError : public std::runtime_error {
public:
    enum class Kind { Open, Create };
    FileError(Kind kind, const QString& path) : std::runtime_error(path.toStdString()), kind_(kind), path_(path) {}
    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }

private:
    Kind kind_;
    QString path_;
};

// A read that stopped at its size limit (endless input such as /dev/zero);
// an open error to anyone who does not ask for the difference.
class FileTooLarge : public FileError {
public:
    FileTooLarge(const QString& path, std::size_t limit) : FileError(Kind::Open, path), limit_(limit) {}
    std::size_t limit() const { return limit_; }

private:
    std::size_t limit_;
};

}  // namespace platform
