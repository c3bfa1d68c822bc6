// A glyph as the picture of a plug-in button, system colours resolved through the application's palette.
#pragma once

#include "GlyphText.h"

#include <QImage>

namespace plugins {

// RGB (0xRRGGBB) of a glyph colour value: red in the low byte, or, for a
// negative value, the system colour whose index is in the low byte, taken
// from the application's palette.
std::uint32_t resolveGlyphColor(std::int32_t color);

// Unset pixels and the bottom-left pixel's colour are transparent.
QImage glyphImage(const GlyphBitmap& bitmap);

}  // namespace plugins
