// Glyph pixels to a QImage, with system colours from the application's palette.
#include "GlyphImage.h"

#include "platform/palette/PaletteColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstring>

namespace plugins {

namespace {

// The palette role nearest to each system colour index that the shared
// resolver does not know; unknown indexes are black.
QColor systemColorFallback(int index) {
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0: return pal.color(QPalette::Midlight);                          // scroll bar
    case 1: case 12: case 16: return pal.color(QPalette::Dark);            // desktop, workspace, 3D shadow
    case 2: case 27: case 29: return pal.color(QPalette::Highlight);       // active caption, menu highlight
    case 3: case 28: return pal.color(QPalette::Inactive, QPalette::Highlight);
    case 4: case 30: return pal.color(QPalette::Window);                   // menu, menu bar
    case 6: case 21: return pal.color(QPalette::Shadow);                   // frame, dark 3D shadow
    case 7: return pal.color(QPalette::WindowText);                        // menu text
    case 9: return pal.color(QPalette::HighlightedText);                   // caption text
    case 10: case 11: return pal.color(QPalette::Button);                  // borders
    case 18: case 19: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);                            // 3D highlight
    case 22: return pal.color(QPalette::Midlight);                         // 3D light
    case 23: return pal.color(QPalette::ToolTipText);                      // info text
    case 24: return pal.color(QPalette::ToolTipBase);                      // info background
    case 26: return pal.color(QPalette::Link);                             // hot light
    default: return QColor(Qt::black);
    }
}

}  // namespace

std::uint32_t resolveGlyphColor(std::int32_t color) {
    if (color >= 0) return rgbOf(color);
    const int index = color & 0xFF;
    const QColor c = platform::resolveColor(platform::clSystemColor | index, systemColorFallback(index));
    return c.rgb() & 0xFFFFFFu;
}

QImage glyphImage(const GlyphBitmap& bitmap) {
    QImage image(bitmap.Width, bitmap.Height, QImage::Format_ARGB32);
    const std::vector<std::uint32_t> pixels = glyphPixels(bitmap, resolveGlyphColor);
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + std::size_t(y) * std::size_t(bitmap.Width),
                    std::size_t(bitmap.Width) * sizeof(std::uint32_t));
    return image;
}

}  // namespace plugins
