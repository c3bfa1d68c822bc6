// Hands the editor's changes to the recovery writer at the right moments.
#include "RecoveryKeeper.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

namespace recovery {

namespace {
// Gathers the editor's changes on timers and turns them into jobs for the recovery writer, which
// keeps its own copy of the text. textChanged starts the timers, their timeouts run push and
// pushChange, and documentSettled and adopt reset the cycle. started_, known_ and length_ mirror
// what the writer has been handed, so they must change in step with the jobs posted. Failures
// return through failed, which makes the copy start again or turns the keeper off. nextSerial
// gives each keeper in the process its own number for its record file.
std::atomic<int> nextSerial{1};
}

RecoveryKeeper::RecoveryKeeper(const RecoveryStore& store, TextSource& source, std::function<DocumentMeta()> meta,
                               QObject* parent)
    : QObject(parent), store_(store), source_(source), meta_(std::move(meta)), file_(store.recordFile(nextSerial++)) {
    writer_ = std::make_unique<RecoveryWriter>(store_, [this](const WriteFailed& why) {
        // Queued, so failed() runs from the keeper's own event loop, whichever thread the writer
        // calls from.
        QMetaObject::invokeMethod(this, [this, why] { failed(why); }, Qt::QueuedConnection);
    });
    pause_.setSingleShot(true);
    pause_.setInterval(kPause);
    longest_.setSingleShot(true);
    longest_.setInterval(kLongest);
    piece_.setSingleShot(true);
    piece_.setInterval(0);
    for (QTimer* t : {&pause_, &longest_, &piece_}) connect(t, &QTimer::timeout, this, [this] { push(false); });
}

RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::failed(const WriteFailed& why) {
    switch (why.failure) {
    case Failure::OutOfMemory:
        // The writer gave its copy up: the next change hands the text over afresh.
        started_ = false;
        piece_.stop();
        break;
    case Failure::FolderNotOurs:
    case Failure::FolderOpen:
    case Failure::FolderLink:
        off_ = true;
        pause_.stop();
        longest_.stop();
        piece_.stop();
        break;
    case Failure::System: break;
    }
    // The state above is updated for every failure; only the signal is limited to one.
    if (failureReported_) return;
    failureReported_ = true;
    emit writeFailed(why.file, why.reason, int(why.failure));
}

void RecoveryKeeper::textChanged() {
    if (off_ || store_.refused()) return;
    dirty_ = true;
    pending_ = true;
    changedAtMs_ = QDateTime::currentMSecsSinceEpoch();
    pause_.start();
    // pause_ restarts with each change, longest_ does not: with a key every 100 ms pause_ keeps
    // being put off, and longest_ pushes after 1000 ms.
    if (!longest_.isActive()) longest_.start();
}

void RecoveryKeeper::push(bool whole) {
    if (!dirty_ || off_) return;
    try {
        pushChange(whole);
    } catch (const std::bad_alloc&) {
        // No room for the bytes to hand over: the writer starts its copy again next time.
        started_ = false;
        pending_ = true;
        piece_.stop();
        failed(WriteFailed(file_, QString::fromLocal8Bit(std::strerror(ENOMEM)), Failure::OutOfMemory));
    }
}

void RecoveryKeeper::pushChange(bool whole) {
    RecoveryWriter::Job job;
    job.file = file_;
    // Taken even when a restart makes it useless, because the next span is measured from this
    // call.
    TextSource::ChangeSpan span = source_.takeChangeSpan();
    const qint64 length = source_.length();
    // A span that does not fit the text last handed over (the text was
    // replaced without a word): the writer starts its copy again.
    if (span.changed ? span.head + span.tail > std::min(length_, length) : length != length_) started_ = false;
    if (!started_) {
        // The writer copies this text from nothing: what changed before is in it.
        job.restart = true;
        started_ = true;
        known_ = 0;
        length_ = length;
    } else if (span.changed) {
        // length_ is still the old length here. If 10 of 100 bytes are replaced at 40 by 3, head
        // is 40, tail 50 and length 93: removed is 100 - 40 - 50 = 10, and bytes 40 to 43 are
        // inserted.
        Delta d{span.head, length_ - span.head - span.tail, length, source_.bytes(span.head, length - span.tail)};
        known_ = knownAfter(known_, d);
        length_ = length;
        job.delta = std::move(d);
    }
    if (known_ < length_) {
        const qint64 end = whole ? length_ : std::min(length_, known_ + kPiece);
        // The position counts in the text as it is after the delta of the same job.
        job.chunkAt = known_;
        job.chunk = source_.bytes(known_, end);
        known_ = end;
    }
    job.length = length_;
    job.header = {platform::ProcessIdentity::self(), meta_(), changedAtMs_};
    writer_->post(std::move(job));
    pending_ = false;
    pause_.stop();
    longest_.stop();
    if (known_ < length_) piece_.start();
}

void RecoveryKeeper::documentSettled() {
    pause_.stop();
    longest_.stop();
    piece_.stop();
    // dirty_ counts too: after a memory failure started_ is false, though a record may already
    // exist.
    const bool had = started_ || dirty_;
    dirty_ = pending_ = started_ = false;
    if (!had) return;
    RecoveryWriter::Job job;
    job.kind = RecoveryWriter::Job::Drop;
    job.file = file_;
    writer_->post(std::move(job));
}

void RecoveryKeeper::adopt(const QByteArray& text, qint64 changedAtMs, const QString& from, Claim claim) {
    documentSettled();
    // The span left from showing the text is thrown away, so the next one is measured from the
    // adopted text.
    source_.takeChangeSpan();
    dirty_ = true;
    started_ = true;
    known_ = length_ = text.size();
    changedAtMs_ = changedAtMs;
    RecoveryWriter::Job job;
    job.file = file_;
    job.restart = true;
    job.chunk = text;
    job.length = length_;
    job.header = {platform::ProcessIdentity::self(), meta_(), changedAtMs_};
    job.removeAfter = from;
    // The job takes over what the claim held, so the old record is not let go when this method
    // returns.
    job.closeAfter = claim.release();
    writer_->post(std::move(job));
}

bool RecoveryKeeper::flushNow(int timeoutMs) {
    // Pushes for a change not handed over, for pieces still missing, or for a copy given up after
    // a memory failure; otherwise only the wait remains.
    if (dirty_ && (pending_ || known_ < length_ || !started_)) push(true);
    piece_.stop();
    return writer_->waitIdle(timeoutMs);
}

}  // namespace recovery
