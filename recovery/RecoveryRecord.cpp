// Encoding and checked decoding of recovery files.
#include "RecoveryRecord.h"

#include "platform/textfile/FileName.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace recovery {

namespace {

// Turns a recovery record into bytes and back. A record is a snapshot, made of a fixed start, a
// JSON header with its checksum and the text, followed by delta blocks for later changes.
// encodeSnapshot and encodeDelta build these parts, and parseRecord checks them and replays the
// deltas. knownAfter and applyDelta settle how a change acts on a copy that may hold only the
// beginning of the text. The layout is written and read by hand-counted offsets, so encoder and
// parser must be changed together.
constexpr char kMagic[8] = {'Q', 'M', 'R', 'E', 'C', 'O', 'V', '\n'};
constexpr quint32 kDeltaMagic = 0x314A4D51;  // "QMJ1"
constexpr qsizetype kDeltaFixed = 4 * 8;     // head, removed, newLength, changedAt

quint32 crcOf(const char* data, qsizetype len) {
    return quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(data), z_size_t(len)));
}

void putU32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putI64(QByteArray& out, qint64 v) {
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}
quint32 getU32(const char* p) { return qFromLittleEndian<quint32>(p); }
qint64 getI64(const char* p) { return qFromLittleEndian<qint64>(p); }

// 64-bit numbers are stored as strings because a JSON number held as a double is exact only up to
// 2^53, which a time in nanoseconds exceeds.
QJsonObject headerJson(const RecordHeader& h, const QByteArray& text) {
    const DocumentMeta& m = h.meta;
    QJsonObject stamp{{"exists", m.stamp.exists},
                      {"device", QString::number(m.stamp.device)},
                      {"inode", QString::number(m.stamp.inode)},
                      {"size", QString::number(m.stamp.size)},
                      {"mtimeNs", QString::number(m.stamp.mtimeNs)},
                      {"ctimeNs", QString::number(m.stamp.ctimeNs)}};
    return {
        {"pid", QString::number(h.owner.pid)},
        {"startTime", QString::number(h.owner.startTime)},
        {"bootId", QString::fromLatin1(h.owner.bootId)},
        // File names are bytes; base64 keeps them whatever they hold.
        {"path", QString::fromLatin1(platform::fileNameBytes(m.path).toBase64())},
        {"codePage", m.codePage == platform::CodePage::Windows1252 ? "Windows-1252" : "UTF-8"},
        {"crlf", m.crlf},
        {"highlighter", m.highlighter},
        {"stamp", stamp},
        {"changedAt", QString::number(h.changedAtMs)},
        {"textLength", QString::number(text.size())},
        {"textChecksum", QString::number(crcOf(text.constData(), text.size()))},
    };
}

}  // namespace

namespace {
// A change starting right where the known bytes end adds to them only when
// they are the whole text (an append at its end); otherwise the bytes it
// goes before are still unknown, and so is where it belongs.
bool beyondKnown(qint64 known, const Delta& d) {
    // The right side is the text's length before the change. Appending 2 bytes to a fully known
    // text of 10 gives 12 - 2 + 0 = 10, so it is accepted; inserting 2 at 10 when 10 of 20 bytes
    // are known gives 20, so it is not.
    const bool whole = known == d.newLength - d.inserted.size() + d.removed;
    return d.head > known || (d.head == known && !whole);
}
}  // namespace

// With 100 bytes known, replacing 10 bytes at 20 by 3 leaves 93 known. Replacing 30 at 90 by 5
// runs past the known part and leaves 95. A change at 150 leaves 100, since the bytes there have
// yet to be fetched and will then be in their new form.
qint64 knownAfter(qint64 known, const Delta& d) {
    if (beyondKnown(known, d)) return known;
    if (d.head + d.removed <= known) return known - d.removed + d.inserted.size();
    return d.head + d.inserted.size();
}

// Does to the bytes what knownAfter does to the count. When text holds exactly known bytes, both
// return the same number, so a change to one needs the same change in the other.
qint64 applyDelta(QByteArray* text, qint64 known, const Delta& d) {
    if (beyondKnown(known, d)) return known;
    if (d.head + d.removed <= known) {
        text->replace(d.head, d.removed, d.inserted);
        return known - d.removed + d.inserted.size();
    }
    // The removal reaches past the known bytes, so everything held after head is part of what was
    // removed and can be cut off.
    text->truncate(d.head);
    text->append(d.inserted);
    return text->size();
}

// text is needed only for its length and checksum, so a caller can write it after the head without
// joining the two in memory.
QByteArray encodeSnapshotHead(const RecordHeader& header, const QByteArray& text) {
    const QByteArray json = QJsonDocument(headerJson(header, text)).toJson(QJsonDocument::Compact);
    QByteArray out;
    out.reserve(json.size() + 24);
    out.append(kMagic, sizeof kMagic);
    putU32(out, kFormatVersion);
    putU32(out, quint32(json.size()));
    out.append(json);
    // Covers everything written so far, including the version and the JSON length, not just the
    // JSON.
    putU32(out, crcOf(out.constData(), out.size()));
    return out;
}

QByteArray encodeSnapshot(const RecordHeader& header, const QByteArray& text) {
    return encodeSnapshotHead(header, text) + text;
}

QByteArray encodeDelta(const Delta& d, qint64 changedAtMs) {
    QByteArray payload;
    payload.reserve(kDeltaFixed + d.inserted.size());
    putI64(payload, d.head);
    putI64(payload, d.removed);
    putI64(payload, d.newLength);
    putI64(payload, changedAtMs);
    payload.append(d.inserted);
    QByteArray out;
    // The 12 bytes are magic, payload size and checksum, 4 each. Five inserted bytes make a
    // payload of 37 and a block of 49.
    out.reserve(payload.size() + 12);
    putU32(out, kDeltaMagic);
    putU32(out, quint32(payload.size()));
    out.append(payload);
    putU32(out, crcOf(payload.constData(), payload.size()));
    return out;
}

// out is written only when the result is Ok. Lengths read from the bytes are compared with what is
// left before they are used to reach further.
ParseResult parseRecord(const QByteArray& bytes, Record* out) {
    const char* p = bytes.constData();
    const qsizetype size = bytes.size();
    // 20 is the size with empty JSON: 8 bytes of magic, then version, JSON length and checksum at
    // 4 each.
    if (size < 20 || std::memcmp(p, kMagic, sizeof kMagic) != 0) return ParseResult::Damaged;
    const quint32 version = getU32(p + 8);
    // Judged before the checksum, so a record of a later format is reported as newer and not as
    // damaged, even if its header is laid out differently.
    if (version > quint32(kFormatVersion)) return ParseResult::NewerFormat;
    if (version != quint32(kFormatVersion)) return ParseResult::Damaged;
    const qsizetype jsonLen = getU32(p + 12);
    if (jsonLen > size - 20) return ParseResult::Damaged;
    const qsizetype headerEnd = 16 + jsonLen;
    if (crcOf(p, headerEnd) != getU32(p + headerEnd)) return ParseResult::Damaged;
    // fromRawData does not copy; the array is used only within this statement, while bytes is
    // still there.
    const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromRawData(p + 16, jsonLen)).object();
    const qint64 textLen = j.value("textLength").toString().toLongLong();
    const qsizetype textStart = headerEnd + 4;
    if (j.isEmpty() || textLen < 0 || textLen > size - textStart) return ParseResult::Damaged;
    // A damaged snapshot text fails the whole record, unlike a damaged delta, because the deltas
    // have nothing to build on without it.
    if (QString::number(crcOf(p + textStart, textLen)) != j.value("textChecksum").toString())
        return ParseResult::Damaged;

    Record r;
    r.formatVersion = int(version);
    RecordHeader& h = r.header;
    h.owner.pid = j.value("pid").toString().toLongLong();
    h.owner.startTime = j.value("startTime").toString().toULongLong();
    h.owner.bootId = j.value("bootId").toString().toLatin1();
    h.meta.path = platform::fileNameOf(QByteArray::fromBase64(j.value("path").toString().toLatin1()));
    h.meta.codePage = j.value("codePage").toString() == QLatin1String("Windows-1252") ? platform::CodePage::Windows1252
                                                                                      : platform::CodePage::Utf8;
    // A header without this entry is read as CRLF.
    h.meta.crlf = j.value("crlf").toBool(true);
    h.meta.highlighter = j.value("highlighter").toString();
    const QJsonObject stamp = j.value("stamp").toObject();
    h.meta.stamp.exists = stamp.value("exists").toBool();
    h.meta.stamp.device = stamp.value("device").toString().toULongLong();
    h.meta.stamp.inode = stamp.value("inode").toString().toULongLong();
    h.meta.stamp.size = stamp.value("size").toString().toLongLong();
    h.meta.stamp.mtimeNs = stamp.value("mtimeNs").toString().toLongLong();
    h.meta.stamp.ctimeNs = stamp.value("ctimeNs").toString().toLongLong();
    h.changedAtMs = j.value("changedAt").toString().toLongLong();
    r.text = QByteArray(p + textStart, textLen);

    // The changes appended since, each checked on its own; the first that is
    // cut short or fails its check ends the record.
    qsizetype at = textStart + textLen;
    while (size - at >= 12 && getU32(p + at) == kDeltaMagic) {
        const qsizetype len = getU32(p + at + 4);
        if (len < kDeltaFixed || len > size - at - 12) break;
        const char* payload = p + at + 8;
        if (crcOf(payload, len) != getU32(payload + len)) break;
        Delta d{getI64(payload), getI64(payload + 8), getI64(payload + 16),
                QByteArray(payload + kDeltaFixed, len - kDeltaFixed)};
        // A block can pass its checksum and still not fit this text. For a text of 10 bytes,
        // removing 2 and inserting 3 must state a new length of 11; otherwise replay ends here.
        if (d.head < 0 || d.removed < 0 || d.head + d.removed > r.text.size() ||
            r.text.size() - d.removed + d.inserted.size() != d.newLength)
            break;
        // The whole text is known at this point, so after the checks above the delta is applied as
        // a plain replacement.
        applyDelta(&r.text, r.text.size(), d);
        // The time moves on with each change applied; the other header fields stay as the snapshot
        // gave them.
        h.changedAtMs = getI64(payload + 24);
        at += 12 + len;
    }
    *out = std::move(r);
    return ParseResult::Ok;
}

}  // namespace recovery
