// The German and English texts of the print command.
#include "PrintTexts.h"

#include "PrintError.h"

namespace printing {

const PrintTexts& printTexts(core::Language language) {
    static const core::PerLanguage<PrintTexts> table{{
        {
            QStringLiteral("Drucken"),
            QStringLiteral("Seite %1 von %2 gedruckt ..."),
            QStringLiteral("Abbrechen"),
            QStringLiteral("Auf dem Drucker \"%1\" kann nicht gedruckt werden."),
        },
        {
            QStringLiteral("Print"),
            QStringLiteral("%1 of %2 pages printed ..."),
            QStringLiteral("Cancel"),
            QStringLiteral("Cannot print on the printer \"%1\"."),
        },
    }};
    return core::textsIn(table, language);
}

QString PrintError::message(core::Language language) const {
    return printTexts(language).printerError.arg(printerName_);
}

}  // namespace printing
