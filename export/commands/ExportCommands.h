// The export, clipboard and print commands of the main window.
#pragma once

#include "ClipboardService.h"
#include "ExportAnswerer.h"
#include "ExportDocument.h"
#include "ExportTexts.h"
#include "PrintSettings.h"
#include "export/SynExporterHTML.h"
#include "export/SynExporterRTF.h"
#include "platform/print/SynPrintout.h"

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <memory>

class QPrinter;

namespace exporter {

// Owns the two exporters, the print engine and the printer for the run, and
// takes everything else through narrow services. Errors are thrown
// (platform::FileError for a file that cannot be written, std::runtime_error
// with the text of the language for a printer that does not print) for the
// window to show.
class ExportCommands {
public:
    struct Services {
        ExportDocument* document = nullptr;
        ExportAnswerer* answerer = nullptr;
        ClipboardService* clipboard = nullptr;
        // The print options as the settings dialog holds them now.
        std::function<PrintSettings()> printSettings;
        // The moment of a print; empty: the clock's.
        std::function<QDateTime()> now;
        QLocale locale = QLocale::system();
    };

    explicit ExportCommands(Services services);
    ~ExportCommands();
    ExportCommands(const ExportCommands&) = delete;
    ExportCommands& operator=(const ExportCommands&) = delete;

    // The texts of the language code ("DE", "US"), for the commands and the answerer.
    void applyTexts(const QString& languageCode);

    void ExportierennachRTF1Click();
    void ExportierennachHTML1Click();
    void AlsHTMLindieZwischenablagekopieren1Click();
    void AlsRTFindieZwischenablagekopieren1Click();
    void Print1Click();

    SynExporterHTML SynExporterHTML1;
    SynExporterRTF SynExporterRTF1;
    platform::SynPrintout Printout;
    // The printer the print dialog works on; it keeps the last choice. Made
    // at the first print: asking the print system for its default printer
    // can take a while.
    QPrinter& printer();
    // The name SaveDialog2 proposes: the last one chosen, with its extension.
    const QString& exportFileName() const { return exportFileName_; }

private:
    void exportToFile(SynCustomExporter& exporter, const QString& extension);
    void copyToClipboard(SynCustomExporter& exporter, bool html);
    // Sets what every export starts with: no title, the editor's highlighter
    // and code page.
    void prepare(SynCustomExporter& exporter);

    Services services_;
    ExportTexts texts_;
    QString exportFileName_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace exporter
