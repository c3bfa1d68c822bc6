// The recovery writer thread: the text's copy, snapshots and appended changes.
#include "RecoveryWriter.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace recovery {

namespace {
qint64 steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// Changes appended beyond this (and beyond the text's size) make the next write a snapshot.
constexpr qint64 kMinJournal = 1 << 20;
}  // namespace

RecoveryWriter::RecoveryWriter(const RecoveryStore& store, std::function<void(const WriteFailed&)> failed)
    : store_(store), failed_(std::move(failed)), thread_([this] { run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
    for (auto& [file, fd] : stale_)
        if (fd >= 0) ::close(fd);
}

void RecoveryWriter::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_all();
}

bool RecoveryWriter::waitIdle(int timeoutMs) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return queue_.empty() && !busy_; });
}

void RecoveryWriter::run() {
    // Below the window's thread: on a busy machine typing goes first.
    ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 10);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (queue_.empty()) return;  // quitting with nothing left
        std::deque<Job> batch;
        batch.swap(queue_);
        busy_ = true;
        lock.unlock();
        for (Job& job : batch) {
            try {
                process(job);
            } catch (const std::exception&) {
                lose(WriteFailed(job.file, QString::fromLocal8Bit(std::strerror(ENOMEM)), Failure::OutOfMemory));
            }
        }
        try {
            flushAppends();
        } catch (const std::exception&) {
            lose(WriteFailed(pendingFile_, QString::fromLocal8Bit(std::strerror(ENOMEM)), Failure::OutOfMemory));
        }
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void RecoveryWriter::write(const std::function<void()>& step, const QString& file) {
    try {
        step();
    } catch (const WriteFailed& e) {
        // The file keeps its last whole state; the next write is a snapshot.
        inStep_ = false;
        failed_(e.file.isEmpty() ? WriteFailed(file, e.reason, e.failure) : e);
    }
}

void RecoveryWriter::lose(const WriteFailed& why) {
    // Whatever allocation failed (the copy, a change, the encoding), the
    // record on disk keeps its last whole state and the copy starts afresh.
    text_.clear();
    text_.squeeze();
    known_ = 0;
    inStep_ = false;
    lost_ = true;
    pendingAppend_.clear();
    pendingAppend_.squeeze();
    for (auto& [file, fd] : pendingCleanup_) stale_.emplace_back(file, fd);
    pendingCleanup_.clear();
    failed_(why);
}

void RecoveryWriter::removeStale() {
    for (auto& [file, fd] : stale_) {
        if (!file.isEmpty() && file != onDisk_) write([&] { store_.remove(file); }, file);
        if (fd >= 0) ::close(fd);
    }
    stale_.clear();
}

void RecoveryWriter::flushAppends() {
    if (!pendingAppend_.isEmpty()) {
        const QByteArray bytes = std::move(pendingAppend_);
        pendingAppend_.clear();
        write([&] {
            store_.append(pendingFile_, bytes);
            bytesWritten += bytes.size();
            appended_ += bytes.size();
            lastSyncNs = steadyNs();
        }, pendingFile_);
    }
    // Cleanup waits for a record that is whole on disk, or for the text to be saved.
    for (auto& entry : pendingCleanup_) stale_.push_back(entry);
    pendingCleanup_.clear();
    if (inStep_) removeStale();
}

void RecoveryWriter::process(Job& job) {
    if (job.kind == Job::Drop) {
        flushAppends();
        const QString file = onDisk_.isEmpty() ? job.file : onDisk_;
        write([&] { store_.remove(file); }, file);
        onDisk_.clear();
        // Saved or given up: what the text was recovered from is stale too.
        removeStale();
        lost_ = false;
        inStep_ = false;
        text_.clear();
        text_.squeeze();
        known_ = 0;
        if (job.closeAfter >= 0) ::close(job.closeAfter);
        return;
    }
    // The cleanup is taken first: it must not be lost with a copy that finds no memory.
    if (!job.removeAfter.isEmpty() || job.closeAfter >= 0) pendingCleanup_.emplace_back(job.removeAfter, job.closeAfter);
    if (job.restart) {
        // Room for the whole text at once: growing a copy of 100 MB piece by
        // piece would move it again and again.
        lost_ = false;
        text_.clear();
        text_.squeeze();
        known_ = 0;
        text_.reserve(job.length + (1 << 20));
    } else if (lost_) {
        return;  // the copy is gone until the keeper hands the text over again
    }
    if (job.delta) known_ = applyDelta(&text_, known_, *job.delta);
    if (!job.chunk.isEmpty() && job.chunkAt == known_) {
        text_.append(job.chunk);
        known_ += job.chunk.size();
    }
    if (known_ != job.length) return;  // the copy is not whole yet
    const bool snapshot = !inStep_ || job.restart || onDisk_ != job.file ||
                          !(written_.meta == job.header.meta) || appended_ > std::max<qint64>(kMinJournal, known_);
    if (snapshot) {
        pendingAppend_.clear();
        write([&] {
            store_.writeSnapshot(job.file, job.header, text_);
            bytesWritten += text_.size();
            lastSyncNs = steadyNs();
            onDisk_ = job.file;
            written_ = job.header;
            appended_ = 0;
            inStep_ = true;
        }, job.file);
        return;
    }
    if (job.delta) {
        pendingFile_ = onDisk_;
        pendingAppend_.append(encodeDelta(*job.delta, job.header.changedAtMs));
    }
}

}  // namespace recovery
