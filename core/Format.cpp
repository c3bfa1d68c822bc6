// Formatting helpers shared by the texts of every feature.
#include "Format.h"

namespace core {

QString formatS(const QString& format, const QString& arg) {
    QString out = format;
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    if (at >= 0) out.replace(at, 2, arg);
    return out;
}

}  // namespace core
