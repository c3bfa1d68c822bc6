// The recovery file format: a checked snapshot of a document's text followed by checked changes.
#pragma once

#include "platform/session/ProcessIdentity.h"
#include "platform/textfile/CodePage.h"
#include "platform/textfile/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace recovery {

// What is needed besides the text to show the document as the user saw it.
struct DocumentMeta {
    QString path;  // empty: a new document
    platform::CodePage codePage = platform::CodePage::Utf8;
    bool crlf = true;
    QString highlighter;
    // The file as loaded or saved last, so a save after recovery notices
    // what another program did to it meanwhile.
    platform::FileStamp stamp;

    bool operator==(const DocumentMeta&) const = default;
};

// One change of the text: the bytes [head, head + removed) of the text
// before it became inserted; newLength is the whole text's length after.
struct Delta {
    qint64 head = 0;
    qint64 removed = 0;
    qint64 newLength = 0;
    QByteArray inserted;
};

// Applies a change to a text of which only the first `known` bytes are
// held (all of them once complete). Bytes past what the change shows stay
// unknown. Returns the new number of known bytes.
qint64 applyDelta(QByteArray* text, qint64 known, const Delta& d);
// The same for the count alone, as the side that hands out changes keeps it.
qint64 knownAfter(qint64 known, const Delta& d);

struct RecordHeader {
    platform::ProcessIdentity owner;
    DocumentMeta meta;
    qint64 changedAtMs = 0;  // last change, ms since the epoch
};

// A record as read back: the header, the text with every complete change
// applied, and the time of the last one.
struct Record {
    RecordHeader header;
    QByteArray text;
    int formatVersion = 0;
};

constexpr int kFormatVersion = 1;

// The bytes of a record file holding text as its snapshot.
QByteArray encodeSnapshot(const RecordHeader& header, const QByteArray& text);
// The same without the text at its end, for a writer that sends the text as it is.
QByteArray encodeSnapshotHead(const RecordHeader& header, const QByteArray& text);
// The bytes appended for one change made at changedAtMs.
QByteArray encodeDelta(const Delta& d, qint64 changedAtMs);

enum class ParseResult { Ok, Damaged, NewerFormat };
// Reads a record file's bytes. A change cut short at the end (a crash while
// it was appended) and everything after a change that fails its check are
// left out: the text is the last state fully written.
ParseResult parseRecord(const QByteArray& bytes, Record* out);

}  // namespace recovery
