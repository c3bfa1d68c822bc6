// Glyph text: a button's picture written as numbers, column by column, and its decoding into pixels.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace plugins {

// Each side of a glyph is 1 to kMaxGlyphSide pixels: larger headers are
// errors, never bitmaps of gigabytes.
inline constexpr int kMaxGlyphSide = 256;

// A glyph's pixels: colour values as written (red in the low byte; negative:
// a system colour, its index in the low byte), and whether the body set them.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::int32_t> colors;  // row by row: y * Width + x
    std::vector<bool> set;

    bool isSet(int x, int y) const { return set[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
    std::int32_t color(int x, int y) const { return colors[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
};

// The picture size a glyph's header "W§H$" gives, and where its body starts.
struct GlyphHeader {
    int width = 0;
    int height = 0;
    qsizetype bodyStart = 0;
};

// Reads the header alone, with GlyphFromText's errors for a bad one, so the
// size can be checked before any pixel is allocated.
GlyphHeader glyphHeader(const QString& text);

// Decodes "W§H$" and the body in one pass over the text: "," sets the pixel
// of the number before it (when there is one) and moves down, "|" does the
// same and moves to the top of the next column; values outside the picture
// are ignored, and text after the last separator is ignored. A number that
// does not follow StrToInt's syntax throws ConvertError(NotAnInteger). A
// header without "§" before its "$", or without "$", or with a side outside
// 1..kMaxGlyphSide, throws ConvertError(PictureSize) naming the header.
void GlyphFromText(const QString& text, GlyphBitmap& Bitmap);

// Turns a colour value into RGB (0xRRGGBB).
using ColorResolver = std::function<std::uint32_t(std::int32_t color)>;

// The picture as a button shows it, ARGB row by row: unset pixels and every
// pixel of the bottom-left pixel's colour are transparent (0).
std::vector<std::uint32_t> glyphPixels(const GlyphBitmap& bitmap, const ColorResolver& resolve);

// RGB of a colour value that is not a system colour (red in the low byte).
std::uint32_t rgbOf(std::int32_t color);

}  // namespace plugins
