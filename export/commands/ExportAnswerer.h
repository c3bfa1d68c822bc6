// The dialogs of the export and print commands; tests answer through their own.
#pragma once

#include "ExportTexts.h"

#include <QString>

#include <optional>

class QPrinter;

namespace exporter {

class ExportAnswerer {
public:
    virtual ~ExportAnswerer() = default;

    // SaveDialog2: offers the filter (description, "|", patterns separated by
    // ";") and proposes the name; nullopt when cancelled. An existing file is
    // not questioned.
    virtual std::optional<QString> chooseExportFile(const QString& filter, const QString& proposedName) = 0;

    // dlgFilePrint for printer, with the pages minPage to maxPage: the answer
    // is left in printer (printer or PDF file, copies, page range if one was
    // chosen). False when cancelled.
    virtual bool choosePrinter(QPrinter& printer, int minPage, int maxPage) = 0;

    // Called before each printed page with the pages done and the pages of
    // the job, and with done equal to total when the job ends; false
    // cancels the print.
    virtual bool printProgress(int done, int total) = 0;

    // The texts of the language the program shows.
    virtual void applyTexts(const ExportTexts& texts) { (void)texts; }
};

}  // namespace exporter
