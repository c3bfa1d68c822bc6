// Texts of the print command, per language.
#include "ExportTexts.h"

namespace exporter {

// Builds both text sets at the first call and returns a reference to one of them, valid until the
// program ends. "US" or "us" picks English, an empty code German. The strings follow the field
// order of ExportTexts.
const ExportTexts& exportTexts(const QString& languageCode) {
    static const ExportTexts german{
        QStringLiteral("Drucken"),
        QStringLiteral("Seite %1 von %2 gedruckt ..."),
        QStringLiteral("Abbrechen"),
        QStringLiteral("Auf dem Drucker \"%1\" kann nicht gedruckt werden."),
    };
    static const ExportTexts english{
        QStringLiteral("Print"),
        QStringLiteral("%1 of %2 pages printed ..."),
        QStringLiteral("Cancel"),
        QStringLiteral("Cannot print on the printer \"%1\"."),
    };
    return languageCode.compare(QLatin1String("US"), Qt::CaseInsensitive) == 0 ? english : german;
}

}  // namespace exporter
