// Puts a file on the system clipboard as the copy commands do, and keeps it there until ended.
// Usage: clipboard_owner FILE html|rtf
#include "export/HighlighterCatalogue.h"
#include "export/commands/ExportCommands.h"
#include "export/commands/QtClipboardService.h"
#include "platform/textfile/TextFile.h"

#include <QApplication>

#include <cstdio>

namespace {

class FileDocument : public exporter::ExportDocument {
public:
    platform::LoadedText loaded;
    platform::SynHighlighter* current = nullptr;
    std::string_view text() override { return loaded.bytes.view(); }
    platform::CodePage codePage() const override { return loaded.codePage; }
    platform::SynHighlighter* highlighter() const override { return current; }
    QString displayName() const override { return QString(); }
};

class NoDialogs : public exporter::ExportAnswerer {
public:
    std::optional<QString> chooseExportFile(const QString&, const QString&) override { return std::nullopt; }
    bool choosePrinter(QPrinter&, int, int) override { return false; }
    bool printProgress(int, int) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipboard_owner FILE html|rtf\n");
        return 2;
    }
    exporter::HighlighterCatalogue catalogue;
    FileDocument document;
    const QString path = QString::fromLocal8Bit(argv[1]);
    document.loaded = platform::loadTextFile(path);
    if (const auto* row = catalogue.rowForCode(catalogue.codeForExtension(exporter::HighlighterCatalogue::extensionOf(path))))
        document.current = row->highlighter;
    NoDialogs dialogs;
    exporter::QtClipboardService clipboard;
    exporter::ExportCommands::Services services;
    services.document = &document;
    services.answerer = &dialogs;
    services.clipboard = &clipboard;
    exporter::ExportCommands commands(services);
    if (qstrcmp(argv[2], "html") == 0) commands.AlsHTMLindieZwischenablagekopieren1Click();
    else commands.AlsRTFindieZwischenablagekopieren1Click();
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
