// Code pages: the UTF-8 check (whole or in pieces) and Windows-1252 through our own table.
#include "CodePage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

const char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t charOf1252(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? k1252High[b - 0x80] : char16_t(b); }

// The byte of a character in Windows-1252, or -1.
int byteOf1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int k = 0; k < 32; ++k)
        if (k1252High[k] == c) return 0x80 + k;
    return -1;
}

bool eightAscii(const unsigned char* s) {
    std::uint64_t w;
    std::memcpy(&w, s, 8);
    return !(w & 0x8080808080808080ULL);
}

// Copies ASCII from s + i to d, eight bytes at a time, while there is some.
void copyAscii(const unsigned char* s, std::size_t& i, std::size_t len, char*& d) {
    while (i + 8 <= len && eightAscii(s + i)) {
        std::memcpy(d, s + i, 8);
        d += 8;
        i += 8;
    }
}

// The length of the valid UTF-8 at the start of s. When it is shorter than
// len, cut tells whether the sequence there only runs past the end (it may
// go on in the next piece) rather than being invalid.
std::size_t validPrefix(const unsigned char* s, std::size_t len, bool& cut, bool& nonAscii) {
    std::size_t i = 0;
    cut = false;
    while (i < len) {
        // Plain ASCII runs dominate source files; skip them eight bytes at a time.
        while (i + 8 <= len && eightAscii(s + i)) i += 8;
        if (i >= len) break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        nonAscii = true;
        std::size_t n;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return i;
        }
        if (i + n >= len) {
            // Cut by the end: only what is there can tell it invalid already.
            cut = true;
            for (std::size_t k = i + 1; k < len; ++k) cut = cut && (s[k] & 0xC0) == 0x80;
            return i;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return i;
        i += n + 1;
    }
    return len;
}

std::size_t sequenceLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

// The UTF-8 form of each Windows-1252 byte: its length, then its bytes.
struct Utf8Table {
    std::array<std::array<unsigned char, 4>, 256> forms{};
    Utf8Table() {
        for (int b = 0; b < 256; ++b) {
            const char16_t c = charOf1252(static_cast<unsigned char>(b));
            auto& f = forms[std::size_t(b)];
            if (c < 0x80) {
                f = {1, static_cast<unsigned char>(c), 0, 0};
            } else if (c < 0x800) {
                f = {2, static_cast<unsigned char>(0xC0 | (c >> 6)), static_cast<unsigned char>(0x80 | (c & 0x3F)), 0};
            } else {
                f = {3, static_cast<unsigned char>(0xE0 | (c >> 12)), static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)),
                     static_cast<unsigned char>(0x80 | (c & 0x3F))};
            }
        }
    }
};

}  // namespace

bool isValidUtf8(const char* data, std::size_t len) {
    bool cut = false, nonAscii = false;
    return validPrefix(reinterpret_cast<const unsigned char*>(data), len, cut, nonAscii) == len;
}

CodePage detectCodePage(const char* data, std::size_t len) {
    return isValidUtf8(data, len) ? CodePage::Utf8 : CodePage::Windows1252;
}

bool Utf8Validator::feed(const char* data, std::size_t len) {
    if (!valid_) return false;
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    bool cut = false;
    if (pendingLen_ > 0) {
        const std::size_t need = sequenceLength(pending_[0]);
        while (pendingLen_ < need && i < len) pending_[pendingLen_++] = s[i++];
        if (pendingLen_ < need) return true;
        if (validPrefix(pending_, need, cut, nonAscii_) != need) return valid_ = false;
        pendingLen_ = 0;
    }
    const std::size_t stop = i + validPrefix(s + i, len - i, cut, nonAscii_);
    if (stop == len) return true;
    if (!cut) return valid_ = false;
    pendingLen_ = len - stop;
    std::memcpy(pending_, s + stop, pendingLen_);
    return true;
}

QString decode1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) d[i] = QChar(charOf1252(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray encode1252(const QString& text, char replacement) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const int b = byteOf1252(qc.unicode());
        out.append(b >= 0 ? char(b) : replacement);
    }
    return out;
}

std::size_t asciiLength(const char* data, std::size_t len) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i + 8 <= len && eightAscii(s + i)) i += 8;
    while (i < len && s[i] < 0x80) ++i;
    return i;
}

std::size_t utf8Of1252(const char* data, std::size_t len, char* out) {
    static const Utf8Table table;
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    char* d = out;
    std::size_t i = 0;
    while (i < len) {
        copyAscii(s, i, len, d);
        if (i >= len) break;
        const auto& f = table.forms[s[i++]];
        std::memcpy(d, f.data() + 1, 3);  // room for 3 bytes a byte is guaranteed
        d += f[0];
    }
    return std::size_t(d - out);
}

std::size_t win1252OfUtf8(const char* utf8, std::size_t len, char* out, std::size_t& consumed) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    char* d = out;
    std::size_t i = 0;
    while (i < len) {
        copyAscii(s, i, len, d);
        if (i >= len) break;
        if (s[i] < 0x80) {
            *d++ = char(s[i++]);
            continue;
        }
        // One character: it must be valid UTF-8 and have a byte of its own.
        bool cut = false, nonAscii = false;
        const std::size_t n = sequenceLength(s[i]);
        if (s[i] < 0xC2 || i + n > len || validPrefix(s + i, n, cut, nonAscii) != n) break;
        char32_t c = s[i] & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (s[i + k] & 0x3F);
        const int b = byteOf1252(c);
        if (b < 0) break;
        *d++ = char(b);
        i += n;
    }
    consumed = i;
    return std::size_t(d - out);
}

bool fitsWindows1252(const char* utf8, std::size_t len) {
    char scratch[4096];
    for (std::size_t at = 0; at < len;) {
        const std::size_t take = std::min(len - at, sizeof scratch);
        std::size_t consumed = 0;
        win1252OfUtf8(utf8 + at, take, scratch, consumed);
        // A character cut at the end of the slice is looked at again whole.
        if (consumed < take && (consumed == 0 || at + take == len)) return false;
        at += consumed;
    }
    return true;
}

}  // namespace platform
