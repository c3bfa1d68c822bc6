// Texts of the print command, per language.
#pragma once

#include <QString>

namespace exporter {

struct ExportTexts {
    QString progressTitle;   // caption of the progress box
    QString progressText;    // %1 pages printed, %2 pages in all
    QString cancel;
    QString printerError;    // %1 the printer's name
};

// The texts of a language code ("DE", "US"); German for any other code.
const ExportTexts& exportTexts(const QString& languageCode);

}  // namespace exporter
