// The export and clipboard commands of the main window.
#pragma once

#include "ClipboardService.h"
#include "ExportAnswerer.h"
#include "HtmlExporter.h"
#include "RtfExporter.h"
#include "core/InterfaceLanguage.h"
#include "core/Prompter.h"
#include "highlight/HighlightedDocument.h"

namespace exporter {

// Owns the two exporters and takes everything else through narrow services.
// A file that cannot be written throws platform::FileError for the window to show;
// an existing file is replaced only after the user says Yes.
class ExportCommands {
public:
    struct Services {
        highlight::HighlightedDocument* document = nullptr;
        ExportAnswerer* answerer = nullptr;
        ClipboardService* clipboard = nullptr;
        // Asks before an export replaces an existing file.
        core::Prompter* prompter = nullptr;
        const core::InterfaceLanguage* language = nullptr;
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
    // The last name written to (or chosen for an export that gave nothing),
    // with its extension.
    const QString& exportFileName() const { return exportFileName_; }

private:
    // The name SaveDialog2 proposes to an exporter: the last one, its
    // extension of either exporter giving way to that exporter's own.
    QString proposedName(const Exporter& exporter, const QString& extension) const;
    void exportToFile(Exporter& exporter, const QString& extension);
    void copyToClipboard(Exporter& exporter, bool html);
    // Sets what every export starts with: no title, the editor's highlighter
    // and code page.
    void prepare(Exporter& exporter);

    Services services_;
    QString exportFileName_;
};

}  // namespace exporter
