// The German and English texts of the export commands.
#include "ExportTexts.h"

namespace exporter {

const ExportTexts& exportTexts(core::Language language) {
    static const core::PerLanguage<ExportTexts> table{{
        {
            QStringLiteral("Datei \"%s\" existiert schon !\r\n\r\nDatei überschreiben ?"),
        },
        {
            QStringLiteral("File \"%s\" already  exists!\r\n\r\nOverwrite file ?"),
        },
    }};
    return core::textsIn(table, language);
}

}  // namespace exporter
