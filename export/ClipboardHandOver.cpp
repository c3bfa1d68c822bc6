#include "ClipboardHandOver.h"

#include "SynCustomExporter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPalette>

namespace exporter {

void CopyToClipboardAsText(const QByteArray& bytes, platform::CodePage codePage) {
    QGuiApplication::clipboard()->setText(codePage == platform::CodePage::Utf8 ? QString::fromUtf8(bytes)
                                                                             : platform::decode1252(bytes));
}

namespace {
TColor paletteColor(TColor role) {
    const QPalette pal = QGuiApplication::palette();
    QColor c;
    switch (role & 0xFF) {
    case 5: c = pal.color(QPalette::Base); break;
    case 8: c = pal.color(QPalette::Text); break;
    case 13: c = pal.color(QPalette::Highlight); break;
    case 14: c = pal.color(QPalette::HighlightedText); break;
    case 15: c = pal.color(QPalette::Button); break;
    case 17: c = pal.color(QPalette::PlaceholderText); break;
    default: c = pal.color(QPalette::WindowText); break;
    }
    return platform::rgbColor(c.red(), c.green(), c.blue());
}
}  // namespace

void useApplicationPalette() { setSystemColorResolver(paletteColor); }

}  // namespace exporter
