// Puts a file on the system clipboard as the copy commands do, and keeps it there until ended.
// Usage: clipboard_owner FILE html|rtf
#include "ScriptedExportAnswerer.h"
#include "highlight/HighlighterCatalogue.h"
#include "export/ExportCommands.h"
#include "export/QtClipboardService.h"
#include "platform/textfile/TextFile.h"

#include <QApplication>

#include <cstdio>

// Loads the file into a fake document, picks a highlighter by its extension, runs one copy command
// against the real clipboard service and then stays in the event loop. Where the clipboard's owner
// has to serve the data itself, the content would go with the process. A second argument other
// than html copies RTF.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipboard_owner FILE html|rtf\n");
        return 2;
    }
    highlight::HighlighterCatalogue catalogue;
    FakeDocument document;
    const QString path = QString::fromLocal8Bit(argv[1]);
    platform::LoadedText loaded = platform::loadTextFile(path);
    document.bytes = QByteArray(loaded.bytes.data(), qsizetype(loaded.bytes.size()));
    document.page = loaded.codePage;
    if (const auto* row = catalogue.rowForCode(catalogue.codeForExtension(highlight::HighlighterCatalogue::extensionOf(path))))
        document.current = row->highlighter;
    ScriptedExportAnswerer dialogs;  // no dialog is shown
    exporter::QtClipboardService clipboard;
    exporter::ExportCommands::Services services;
    services.document = &document;
    services.answerer = &dialogs;
    services.clipboard = &clipboard;
    exporter::ExportCommands commands(services);
    if (qstrcmp(argv[2], "html") == 0) commands.copyHtml();
    else commands.copyRtf();
    std::printf("ready\n");
    // Flushed because a piped stdout is buffered and exec() does not return until the end, so a
    // waiting parent would not see the line.
    std::fflush(stdout);
    return QApplication::exec();
}
