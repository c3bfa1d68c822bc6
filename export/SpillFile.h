// Keeps the bytes of a big export on disk while what must precede them is not known yet.
#pragma once

#include "platform/buffer/ByteBuffer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

namespace exporter {

// An unnamed temporary file (gone with the process, whatever happens) that
// takes bytes in order and hands them back in order. It never loses bytes:
// when it cannot be made or written, append says so and holds nothing of
// what it was given, so the caller keeps them itself.
class SpillFile {
public:
    // In dir, by default the system's folder for temporary files.
    explicit SpillFile(QString dir = QString());
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // False, with the file as it was before, when the bytes could not be
    // written; later calls then refuse at once.
    bool append(std::string_view bytes);
    std::uint64_t size() const { return size_; }
    // Hands everything back in pieces through scratch, in order, and empties
    // the file. Throws std::system_error when the file cannot be read back.
    void drain(const std::function<void(std::string_view)>& sink, platform::ByteBuffer& scratch);

private:
    bool open();

    QString dir_;
    int fd_ = -1;
    bool failed_ = false;
    std::uint64_t size_ = 0;
};

}  // namespace exporter
