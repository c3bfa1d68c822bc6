// What identifies a file's state on disk, so that a change by another program can be noticed.
#pragma once

#include <QString>

#include <cstdint>

struct stat;

namespace platform {

// Identity (device and inode), size, and modification and change time to
// the nanosecond. Two stamps of the same path differ when the file was
// replaced, rewritten or touched in between: a rewrite that puts the old
// modification time back (touch -r) still moves the change time, which no
// program can set.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;  // since the epoch
    std::int64_t ctimeNs = 0;

    bool operator==(const FileStamp&) const = default;

    static FileStamp of(const struct stat& st);
};

// The stamp of what path names now, following symbolic links; exists is
// false when there is nothing (or nothing reachable) there.
FileStamp fileStamp(const QString& path);

// Whether the file at path is no longer the one known (another program
// wrote, replaced, removed or created it).
inline bool changedOnDisk(const QString& path, const FileStamp& known) { return fileStamp(path) != known; }

}  // namespace platform
