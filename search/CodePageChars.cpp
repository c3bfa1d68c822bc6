// Character decoding, case folding and word characters for the search.
#include "CodePageChars.h"

#include <QChar>
#include <QHash>


namespace search {

// Reads single characters out of UTF-8 bytes in either direction and answers case and word
// questions about code points, with tables that give the same answers per Windows-1252 byte.
// Reading backward picks a likely start and lets the forward decoder confirm it, so one set of
// rules decides what is valid. Case variants come from inverting the folding over a range of code
// points. The tables are built at first use and only read afterwards.
Utf8Char decodeUtf8(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = *p;
    if (b < 0x80) return {b, 1, true};
    int len;
    char32_t code;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) { len = 2; code = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; code = b & 0x0F; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; code = b & 0x07; min = 0x10000; }
    else return {b, 1, false};
    // A sequence cut off by end counts as an invalid byte of length 1, so a caller steps one byte
    // and looks at the rest afresh.
    if (end - p < len) return {b, 1, false};
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return {b, 1, false};
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF are refused: E0 80 80 yields 0, below
    // min 0x800. E2 82 AC passes, building up 2, 0x82 and then 0x20AC.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {b, 1, false};
    return {code, len, true};
}

const unsigned char* previousUtf8Start(const unsigned char* begin, const unsigned char* p) {
    // p must lie after begin, because the byte before it is read. For 61 E2 82 the walk stops at
    // E2, which lacks a third byte, so the answer is the 82 alone.
    const unsigned char* q = p - 1;
    while (q > begin && p - q < 4 && (*q & 0xC0) == 0x80) --q;
    const Utf8Char c = decodeUtf8(q, p);
    // Stray continuation bytes are characters of their own.
    return c.valid && q + c.length == p ? q : p - 1;
}

int utf8Length(char32_t code) { return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4; }

unsigned char utf8LeadByte(char32_t code) {
    switch (utf8Length(code)) {
    case 1: return static_cast<unsigned char>(code);
    case 2: return static_cast<unsigned char>(0xC0 | (code >> 6));
    case 3: return static_cast<unsigned char>(0xE0 | (code >> 12));
    default: return static_cast<unsigned char>(0xF0 | (code >> 18));
    }
}

char32_t foldCase(char32_t code) { return code < 0x80 ? (code >= 'A' && code <= 'Z' ? code + 32 : code) : QChar::toCaseFolded(code); }

namespace {

// Folded code point -> the other code points that fold to it. Cased
// characters end well below U+20000.
const QHash<char32_t, QList<char32_t>>& foldSources() {
    static const QHash<char32_t, QList<char32_t>> table = [] {
        QHash<char32_t, QList<char32_t>> t;
        for (char32_t c = 0; c < 0x20000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const char32_t f = QChar::toCaseFolded(c);
            // Characters that fold to themselves are left out; caseVariants adds the folded form
            // itself. The entry for 'k' holds 'K' and the Kelvin sign U+212A.
            if (f != c) t[f].append(c);
        }
        return t;
    }();
    return table;
}

}  // namespace

QList<char32_t> caseVariants(char32_t code) {
    const char32_t f = foldCase(code);
    QList<char32_t> out{f};
    out += foldSources().value(f);
    return out;
}

bool isWordChar(char32_t code) {
    if (code < 0x80) return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == '_';
    return QChar::isLetterOrNumber(code) || QChar::isMark(code);
}

const std::array<char32_t, 256>& windows1252Chars() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b) all[b] = char(b);
        const QString text = platform::decode1252(all);
        // Relies on the decoder giving exactly one UTF-16 unit per byte, so that index and byte
        // value agree.
        for (int b = 0; b < 256; ++b) t[size_t(b)] = text.at(b).unicode();
        return t;
    }();
    return table;
}

const std::array<char32_t, 256>& windows1252Folded() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        for (size_t b = 0; b < 256; ++b) t[b] = foldCase(windows1252Chars()[b]);
        return t;
    }();
    return table;
}

const std::array<bool, 256>& windows1252WordChars() {
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (size_t b = 0; b < 256; ++b) t[b] = isWordChar(windows1252Chars()[b]);
        return t;
    }();
    return table;
}

}  // namespace search
