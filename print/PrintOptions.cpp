// Joining and splitting of the stored header and footer lines.
#include "PrintOptions.h"

namespace printing {

QString joinLines(const QStringList& lines) { return lines.join(QLatin1Char('|')); }

QStringList splitLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('|'));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace printing
