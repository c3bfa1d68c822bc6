// The recovery folder: writing records safely, finding those whose process is gone, setting bad files aside.
#pragma once

#include "RecoveryRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace recovery {

// Why recovery could not write.
enum class Failure {
    System,         // the system's reason says it
    OutOfMemory,    // no room for the text's copy
    FolderNotOurs,  // the folder belongs to another user: recovery is off for the run
    FolderOpen,     // others may write into the folder: off for the run
    FolderLink,     // the folder is a symbolic link: off for the run
};

// A write that failed: what and why, in the system's words.
class WriteFailed : public std::runtime_error {
public:
    WriteFailed(const QString& file, const QString& reason, Failure failure = Failure::System)
        : std::runtime_error(reason.toStdString()), file(file), reason(reason), failure(failure) {}
    QString file;
    QString reason;
    Failure failure;
};

// A record left by a process that is gone.
struct Orphan {
    QString file;
    RecordHeader header;
    qint64 textLength = 0;
};

// Holds a record while this instance asks about it: another instance that
// starts meanwhile passes it by. Released when destroyed.
class Claim {
public:
    Claim() = default;
    explicit Claim(int fd) : fd_(fd) {}
    Claim(Claim&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Claim& operator=(Claim&& o) noexcept;
    ~Claim();
    bool held() const { return fd_ >= 0; }
    // Gives up the descriptor (to keep the record held until it is closed).
    int release();

private:
    int fd_ = -1;
};

// One folder of records, 0700, each file 0600: unsaved text is private.
// Records are named after the process that keeps them; nothing outside the
// folder is ever written, and a bad file is moved into "set-aside" beside
// them, never over another file.
//
// The folder is used only when it is no link, belongs to this user and no
// one else may write into it; every file in it is reached relative to the
// folder as checked, never through a link. A folder refused once stays
// refused for the run, and nothing in it is created, moved or changed.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder) : folder_(std::move(folder)) {}
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;
    // $XDG_STATE_HOME/Quillmark/recovery, $XDG_STATE_HOME defaulting to ~/.local/state.
    static QString defaultFolder();
    QString folder() const { return folder_; }

    // The file of this process's record number serial.
    QString recordFile(int serial) const;

    // Writing; each throws WriteFailed.
    // Replaces the record by a snapshot: written beside it, synced, renamed
    // over it, the folder synced. A crash leaves the old record or the new.
    void writeSnapshot(const QString& file, const RecordHeader& header, const QByteArray& text) const;
    // Appends changes to the record and syncs them. A crash halfway leaves
    // a change the reader leaves out.
    void append(const QString& file, const QByteArray& encodedDeltas) const;
    // Removes a record (nothing there is fine).
    void remove(const QString& file) const;

    struct Scan {
        QList<Orphan> orphans;   // newest change first
        QStringList setAside;    // where bad files went, reported once
        QStringList notMoved;    // bad files that could not be moved, with why
        // The folder was refused (its failure and why); nothing was looked at.
        std::optional<WriteFailed> refused;
    };
    // Finds records whose process is gone; damaged, oversized and foreign
    // files go to set-aside; leftovers of snapshots cut short by a crash are
    // removed. Records of running processes and of newer program versions
    // are left alone.
    Scan scan() const;

    // Whether the folder was refused this run.
    bool refused() const { return refused_.load(); }
    // The largest record read: what the editor can hold (platform::inputLimit).
    static qint64 largestRecord();
    // For tests: a smaller limit than largestRecord.
    void setLargestRecordForTests(qint64 bytes) { largest_ = bytes; }

    // Takes a record for this instance; not held when another instance holds
    // it or it is gone.
    Claim claim(const QString& file) const;
    // Reads a whole record; nullopt (and why) when it is gone or damaged.
    std::optional<Record> read(const QString& file, QString* why = nullptr) const;

private:
    // The folder, checked (see the class); with create, made first where it
    // is missing. -1 without create when it is not there. Throws WriteFailed,
    // and remembers a refusal for the run.
    int openFolder(bool create) const;
    [[noreturn]] void refuse(Failure failure, const QString& why) const;
    // The name of file inside the folder; empty when file is elsewhere.
    QString nameIn(const QString& file) const;
    QString setAside(int folderFd, const QString& name, QString* why) const;

    QString folder_;
    qint64 largest_ = 0;  // 0: largestRecord()
    mutable std::atomic<bool> refused_{false};
    mutable std::mutex refusalMutex_;
    mutable std::optional<WriteFailed> refusal_;
};

}  // namespace recovery
