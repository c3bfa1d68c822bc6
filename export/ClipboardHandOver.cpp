// Export results on the clipboard, and the palette that resolves system colours in exports.
#include "ClipboardHandOver.h"

#include "Exporter.h"
#include "platform/palette/PaletteColor.h"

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
    // The same roles as the editor shows.
    const QColor c = platform::resolveColor(role, QGuiApplication::palette().color(QPalette::WindowText));
    return platform::rgbColor(c.red(), c.green(), c.blue());
}
}  // namespace

void useApplicationPalette() { setSystemColorResolver(paletteColor); }

}  // namespace exporter
