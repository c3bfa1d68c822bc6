// The one way files are written: never destroying the old contents, never replacing what is not ours.
#pragma once

#include "FileError.h"
#include "FileStamp.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

namespace platform {

// Replaces a file's contents so that a crash, a full disk or a refusal at
// any point leaves either the old contents or the new ones:
// - a regular file gets a temporary file beside it, synced and renamed over
//   it, with the old permission bits, owner and group;
// - where a rename would break or change something (several hard links, a
//   folder we may not write, a sticky folder, an owner or group the new file
//   could not keep) the file is rewritten in place, after a complete, synced
//   copy of its old bytes has been put on disk (see oldCopiesOf); the copy
//   goes when the save succeeds and stays when it was torn;
// - a FIFO or device is written into, never replaced (a socket cannot be
//   written and is an error);
// - a symbolic link is followed to the file it names (a dangling one creates
//   it); a folder, a link loop or a read-only file is refused.
// Every failure throws FileError(Create) with the path as given.
class SafeFileWriter {
public:
    struct Options {
        // A FIFO without a reader: wait for one (as a shell redirection
        // does) instead of failing at once.
        bool waitForReader = false;
    };

    explicit SafeFileWriter(const QString& path);
    SafeFileWriter(const QString& path, Options options);
    // Without commit(): the target stays as it was (or is put back).
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    void open();
    bool isOpen() const;
    void write(const char* data, std::size_t len);
    // Syncs and puts the new contents in place; the stamp of the file written.
    FileStamp commit();

private:
    struct State;
    std::unique_ptr<State> d;
};

// Copies of old contents left behind by in-place saves that did not finish
// (the program died or the machine went down mid-write), for the file at
// path: beside it, or in $XDG_CACHE_HOME/Quillmark/old-copies when its
// folder could not take one. Usually empty.
QStringList oldCopiesOf(const QString& path);

}  // namespace platform
