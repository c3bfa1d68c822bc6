// Names as bytes in a QString and back, losslessly, and the form they are shown in.
#include "FileName.h"

#include "CodePage.h"

#include <QStringList>

namespace platform {

namespace {

// Converts names between bytes and QString. fileNameOf asks validSequence, position by position,
// which bytes are UTF-8 and escapes the others by adding this base; fileNameBytes subtracts it
// again. readableFileName goes back to bytes through fileNameBytes to decode a part for display,
// so its result no longer leads to the file.
constexpr char16_t kEscapeBase = 0xDC00;

// The range starts at 0x80 because a byte below that is valid UTF-8 by itself and is never
// escaped.
bool isEscape(QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; }

// Length of the valid UTF-8 sequence at p (at most n bytes), or 0.
int validSequence(const unsigned char* p, qsizetype n, char32_t& cp) {
    const unsigned char b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    int len = 0;
    char32_t min = 0;
    // C0 and C1 could only begin overlong forms. For C3 A9, cp starts as 3 and the loop makes it
    // (3 << 6) | 0x29 = 0xE9.
    if (b >= 0xC2 && b <= 0xDF) len = 2, cp = b & 0x1F, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) len = 3, cp = b & 0x0F, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) len = 4, cp = b & 0x07, min = 0x10000;
    else return 0;
    if (n < len) return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are not UTF-8.
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return len;
}

}  // namespace

QByteArray fileNameBytes(const QString& name) {
    bool escaped = false;
    for (const QChar c : name) escaped = escaped || c.isLowSurrogate() || c.isHighSurrogate();
    if (!escaped) return name.toUtf8();
    QByteArray out;
    out.reserve(name.size() * 3);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A pair is taken whole, since its low half can look like an escape: U+1F480 is D83D DC80,
        // and DC80 alone would become the byte 0x80.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            out += QString(name.mid(i, 2)).toUtf8();
            ++i;
        } else if (isEscape(c)) {
            out += char(c.unicode() - kEscapeBase);
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out;
}

QString fileNameOf(const QByteArray& bytes) {
    if (isValidUtf8(bytes.constData(), std::size_t(bytes.size()))) return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t cp = 0;
        if (const int len = validSequence(p + i, bytes.size() - i, cp)) {
            out += QString::fromUcs4(&cp, 1);
            i += len;
        } else {
            // Only one byte is used up, so the next gets its own check: E9 74 becomes U+DCE9, then
            // "t".
            out += QChar(char16_t(kEscapeBase + p[i]));
            ++i;
        }
    }
    return out;
}

QString readableFileName(const QString& name) {
    bool escaped = false;
    for (const QChar c : name) escaped = escaped || isEscape(c);
    if (!escaped) return name;
    QStringList parts = name.split(QLatin1Char('/'));
    for (QString& part : parts) {
        const QByteArray bytes = fileNameBytes(part);
        if (!isValidUtf8(bytes.constData(), std::size_t(bytes.size()))) part = decode1252(bytes);
    }
    return parts.join(QLatin1Char('/'));
}

}  // namespace platform
