// The thread that writes one document's recovery record, so typing never waits for the disk.
#pragma once

#include "RecoveryRecord.h"
#include "RecoveryStore.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace recovery {

// Keeps a copy of the document's text, built from the pieces and changes it
// is handed, and the record on disk in step with it: a snapshot once the copy
// is whole (and again when the header changed, a write failed, or the
// changes appended outgrow the snapshot), otherwise the changes appended and
// synced. Jobs run in the order posted; all waiting jobs are written with
// one sync.
class RecoveryWriter {
public:
    struct Job {
        enum Kind { Update, Drop } kind = Update;
        QString file;
        // Update: the copy starts again from nothing (a new text).
        bool restart = false;
        std::optional<Delta> delta;
        qint64 chunkAt = 0;  // a further piece of the text from chunkAt
        QByteArray chunk;
        qint64 length = 0;   // the whole text's length now
        RecordHeader header;
        // Once this job's text is on disk: this file is removed and this
        // descriptor (a claim on it) closed.
        QString removeAfter;
        int closeAfter = -1;
    };

    // failed runs on the writer's thread with what failed and why; the
    // writer goes on with the next job (a copy it lost for want of memory
    // is built again from the next restart).
    RecoveryWriter(const RecoveryStore& store, std::function<void(const WriteFailed&)> failed);
    // Writes what is still queued, then ends the thread.
    ~RecoveryWriter();

    void post(Job job);
    // Waits until every job posted so far is written; false on timeout.
    bool waitIdle(int timeoutMs);

    // For measurements: bytes written and the steady-clock time (ns) of the last sync.
    std::atomic<qint64> bytesWritten{0};
    std::atomic<qint64> lastSyncNs{0};

private:
    void run();
    void process(Job& job);
    void flushAppends();
    void write(const std::function<void()>& step, const QString& file);
    // No exception leaves the thread: the copy is dropped and the failure told.
    void lose(const WriteFailed& why);
    void removeStale();

    const RecoveryStore& store_;
    std::function<void(const WriteFailed&)> failed_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool quit_ = false;

    // Writer thread only.
    QByteArray text_;
    qint64 known_ = 0;
    QString onDisk_;          // the record file written, empty when none
    RecordHeader written_;    // its header
    bool inStep_ = false;     // the file holds exactly text_ (after pendingAppend_)
    qint64 appended_ = 0;
    QByteArray pendingAppend_;
    QString pendingFile_;
    std::vector<std::pair<QString, int>> pendingCleanup_;
    // Records this text was recovered from whose removal waits for a whole
    // record of it, or for the text to be saved (Drop); their claims held.
    std::vector<std::pair<QString, int>> stale_;
    bool lost_ = false;       // the copy was given up; jobs wait for a restart

    std::thread thread_;
};

}  // namespace recovery
