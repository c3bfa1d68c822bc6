// The export and clipboard commands of the main window.
#pragma once

#include "ClipboardService.h"
#include "ExportAnswerer.h"
#include "HtmlExporter.h"
#include "RtfExporter.h"
#include "highlight/HighlightedDocument.h"

namespace exporter {

// Owns the two exporters and takes everything else through narrow services.
// A file that cannot be written throws platform::FileError for the window to show.
class ExportCommands {
public:
    struct Services {
        highlight::HighlightedDocument* document = nullptr;
        ExportAnswerer* answerer = nullptr;
        ClipboardService* clipboard = nullptr;
    };

    explicit ExportCommands(Services services);
    ExportCommands(const ExportCommands&) = delete;
    ExportCommands& operator=(const ExportCommands&) = delete;

    void exportRtf();
    void exportHtml();
    void copyHtml();
    void copyRtf();

    HtmlExporter htmlExporter;
    RtfExporter rtfExporter;
    // The name SaveDialog2 proposes: the last one chosen, with its extension.
    const QString& exportFileName() const { return exportFileName_; }

private:
    void exportToFile(Exporter& exporter, const QString& extension);
    void copyToClipboard(Exporter& exporter, bool html);
    // Sets what every export starts with: no title, the editor's highlighter
    // and code page.
    void prepare(Exporter& exporter);

    Services services_;
    QString exportFileName_;
};

}  // namespace exporter
