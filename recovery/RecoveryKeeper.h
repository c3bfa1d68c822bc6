// Keeps one document's recovery record current while it has unsaved changes, without making typing wait.
#pragma once

#include "RecoveryRecord.h"
#include "RecoveryStore.h"
#include "RecoveryWriter.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace recovery {

// What the keeper needs of the editor's text.
class TextSource {
public:
    virtual ~TextSource() = default;
    // Where the text changed since the last call: its first `head` and last
    // `tail` bytes are as they were then. changed is false when nothing did.
    struct ChangeSpan {
        bool changed = false;
        qint64 head = 0;
        qint64 tail = 0;
    };
    virtual ChangeSpan takeChangeSpan() = 0;
    virtual qint64 length() = 0;
    // A copy of the bytes [from, to).
    virtual QByteArray bytes(qint64 from, qint64 to) = 0;
};

// After a change the record is brought up to date once typing pauses
// (kPause) and at the latest kLongest after the first change not yet
// written. Only what changed is copied from the editor; a text not yet held
// by the writer is handed over in pieces of kPiece, one per event-loop turn,
// so neither a keystroke nor a 100 MB document stalls the window. The disk
// work is the writer's.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kPause = 300;
    static constexpr int kLongest = 1000;
    static constexpr qint64 kPiece = 1 << 20;

    RecoveryKeeper(const RecoveryStore& store, TextSource& source, std::function<DocumentMeta()> meta,
                   QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    QString file() const { return file_; }

    // The editor's change event: the document has unsaved changes.
    void textChanged();
    // Saved, loaded, cleared or given up: the record goes.
    void documentSettled();
    // A recovered text now shown: it becomes this document's record, and
    // the record it came from (held by claim) is removed once it is on disk.
    void adopt(const QByteArray& text, qint64 changedAtMs, const QString& from, Claim claim);
    // Brings the record up to date and waits until it is on disk (the end of
    // a session); false when the disk did not answer in time.
    bool flushNow(int timeoutMs = 10000);

    RecoveryWriter& writer() { return *writer_; }

signals:
    // A write failed (failure a recovery::Failure); raised once a run, in the window's thread.
    void writeFailed(const QString& file, const QString& reason, int failure);

private:
    void push(bool whole);
    void pushChange(bool whole);
    void failed(const WriteFailed& why);

    const RecoveryStore& store_;
    TextSource& source_;
    std::function<DocumentMeta()> meta_;
    QString file_;
    std::unique_ptr<RecoveryWriter> writer_;
    QTimer pause_, longest_, piece_;
    bool dirty_ = false;     // unsaved changes: the record should exist
    bool pending_ = false;   // changes not yet handed to the writer
    bool started_ = false;   // the writer holds (part of) this text
    qint64 known_ = 0;       // bytes of it the writer holds
    qint64 length_ = 0;      // the text's length at the last hand-over
    qint64 changedAtMs_ = 0;
    bool failureReported_ = false;
    bool off_ = false;       // the folder was refused: nothing is written this run
};

}  // namespace recovery
