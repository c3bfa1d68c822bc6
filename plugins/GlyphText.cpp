// Decoding glyph text into pixels, and the pixels a button shows.
#include "GlyphText.h"

#include "ConvertError.h"
#include "IntegerText.h"

namespace plugins {

namespace {

// Turns glyph text into a bitmap and the bitmap into ARGB pixels. glyphHeader scans to the first
// "$" for the two sizes; GlyphFromText calls it first, allocates from the checked sizes, then
// walks the body with a column and row cursor. glyphPixels resolves the set colours through the
// caller's function and leaves the key colour transparent.
constexpr char16_t kWidthEnd = u'\u00A7';  // "§"
constexpr char16_t kHeaderEnd = u'$';

[[noreturn]] void badHeader(const QString& text, qsizetype headerEnd) {
    throw ConvertError(ConvertError::Kind::PictureSize, text.left(headerEnd));
}

}  // namespace

GlyphHeader glyphHeader(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    qsizetype numberStart = 0;
    bool haveWidth = false;
    qint32 width = 0;
    qint32 height = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == kWidthEnd) {
            // A further "§" before the "$" overwrites the width: "5§7§9$" gives width 7 and height
            // 9.
            width = StrToInt(QStringView(text).mid(numberStart, i - numberStart));
            haveWidth = true;
            numberStart = i + 1;
        } else if (c == kHeaderEnd) {
            // The first "$" ends the header, so a hexadecimal size has to be written with "x" or
            // "0x".
            height = StrToInt(QStringView(text).mid(numberStart, i - numberStart));
            break;
        }
    }
    if (i == n || !haveWidth) badHeader(text, i == n ? n : i + 1);
    if (width < 1 || width > kMaxGlyphSide || height < 1 || height > kMaxGlyphSide) badHeader(text, i + 1);
    return {width, height, i + 1};
}

void GlyphFromText(const QString& text, GlyphBitmap& Bitmap) {
    const GlyphHeader header = glyphHeader(text);
    const int width = header.width;
    const int height = header.height;
    Bitmap.Height = height;
    Bitmap.Width = width;
    Bitmap.colors.assign(std::size_t(width) * std::size_t(height), 0);
    Bitmap.set.assign(std::size_t(width) * std::size_t(height), false);

    qsizetype x = 0;
    qsizetype y = 0;
    qsizetype numberStart = header.bodyStart;
    const auto setPixel = [&](qsizetype end) {
        // An empty number leaves its pixel unset while the cursor still moves: ",,5," sets only
        // row 2. A number outside the picture is still converted, so a malformed one throws there
        // too.
        if (end == numberStart) return;
        const qint32 value = StrToInt(QStringView(text).mid(numberStart, end - numberStart));
        if (x < width && y < height) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            Bitmap.colors[at] = value;
            Bitmap.set[at] = true;
        }
    };
    const qsizetype n = text.size();
    for (qsizetype i = numberStart; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',') {
            setPixel(i);
            ++y;
            numberStart = i + 1;
        } else if (c == u'|') {
            setPixel(i);
            y = 0;
            ++x;
            numberStart = i + 1;
        }
    }
}

std::uint32_t rgbOf(std::int32_t color) {
    const std::uint32_t c = std::uint32_t(color);
    // Swaps the outer bytes and drops the top one: 0x332211 becomes 0x112233.
    return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

std::vector<std::uint32_t> glyphPixels(const GlyphBitmap& bitmap, const ColorResolver& resolve) {
    std::vector<std::uint32_t> out(bitmap.colors.size(), 0);
    // With no pixels, Height may be 0, and the key lookup below would index row -1.
    if (out.empty()) return out;
    const int bottom = bitmap.Height - 1;
    const bool keyed = bitmap.isSet(0, bottom);
    const std::uint32_t key = keyed ? resolve(bitmap.color(0, bottom)) & 0xFFFFFFu : 0;
    for (std::size_t at = 0; at < out.size(); ++at) {
        if (!bitmap.set[at]) continue;
        const std::uint32_t rgb = resolve(bitmap.colors[at]) & 0xFFFFFFu;
        // Compared after resolving, so different values that give the same RGB all vanish. An
        // unset corner means no key, which keeps black pixels opaque.
        if (keyed && rgb == key) continue;
        out[at] = 0xFF000000u | rgb;
    }
    return out;
}

}  // namespace plugins
