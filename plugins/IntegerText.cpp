// Whole numbers as plug-in files write them.
#include "IntegerText.h"

#include "ConvertError.h"

#include <cstdint>

namespace plugins {

namespace {

// Parses a number in one pass from left to right: blanks, sign, prefix, then digits gathered in an
// unsigned 32-bit value that becomes signed at the end. StrToInt turns hexDigit's -1 into the same
// exception as its other failures.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

qint32 StrToInt(QStringView text) {
    const auto fail = [&]() -> qint32 { throw ConvertError(ConvertError::Kind::NotAnInteger, text.toString()); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Text that ends before a digit, such as "", "-" or "0x", is an error, not 0.
    if (i == n) return fail();

    std::uint32_t value = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int d = hexDigit(text[i].unicode());
            // Above 0x0FFFFFFF the top four bits are in use and the shift would lose them; leading
            // zeros do no harm.
            if (d < 0 || value > 0x0FFFFFFFu) return fail();
            value = value << 4 | std::uint32_t(d);
        }
        // All 32 bits are the number's: "$FFFFFFFF" is -1, "-$FF" is -255.
        return qint32(negative ? 0u - value : value);
    }
    const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return fail();
        const std::uint32_t d = c - u'0';
        // Tests before multiplying, so nothing wraps: at 214748364 a last digit 8 fails for a
        // positive number but passes for a negative one.
        if (value > (limit - d) / 10) return fail();
        value = value * 10 + d;
    }
    return qint32(negative ? 0u - value : value);
}

}  // namespace plugins
