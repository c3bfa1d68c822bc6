// System colour roles resolved through the application's palette.
#include "PaletteColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

// Maps a stored colour to a drawable one: clNone and unlisted system roles give the fallback, and
// the listed roles are looked up in the application palette on each call, so a palette change
// shows at the next call.
QColor resolveColor(TColor color, const QColor& fallback) {
    if (color == clNone) return fallback;
    if (isSystemColor(color)) {
        const QPalette pal = QGuiApplication::palette();
        switch (color & 0xFF) {
        case 5: return pal.color(QPalette::Base);               // clWindow
        case 8: return pal.color(QPalette::Text);               // clWindowText
        case 13: return pal.color(QPalette::Highlight);         // clHighlight
        case 14: return pal.color(QPalette::HighlightedText);   // clHighlightText
        case 15: return pal.color(QPalette::Button);            // clBtnFace
        case 17: return pal.color(QPalette::PlaceholderText);   // clGrayText
        default: return fallback;
        }
    }
    // Red is the low byte: clNavy, 0x800000, becomes QColor(0, 0, 128).
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace platform
