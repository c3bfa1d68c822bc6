// Whole-process print of a file to PDF through the print command: time to the page count, print time, memory.
// Usage: print_big_file FILE OUT.pdf
#include "highlight/HighlighterCatalogue.h"
#include "tests/export/ScriptedExportAnswerer.h"
#include "print/PrintCommand.h"
#include "platform/textfile/TextFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>

#include <cstdio>

namespace {

// Prints one file to PDF through the real print command and reports times and memory on standard
// output. main loads the text into a document, hands it to PrintCommand together with an Answerer,
// and starts the clock just before print. The command calls back into the Answerer, which sets the
// PDF output, notes when the page count was known and logs progress from there. Memory figures
// come from the Linux process status, with -1 for a field that cannot be read.
long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // From "VmRSS:  2048 kB" the field name is cut off, the rest trimmed to "2048 kB", and the
    // first word gives 2048.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

class Answerer : public printing::PrintAnswerer {
public:
    QString pdf;
    QElapsedTimer* clock = nullptr;
    qint64 dialogAt = 0;
    bool choosePrinter(QPrinter& printer, int, int maxPage) override {
        dialogAt = clock->elapsed();
        std::printf("page count %d known after %lld ms\n", maxPage, dialogAt);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    bool printProgress(int done, int total) override {
        // With 1200 pages, lines appear at 500, 1000 and 1200.
        if (done % 500 == 0 || done == total)
            std::printf("  %5d of %d pages, %lld ms, resident %ld MB\n", done, total, clock->elapsed() - dialogAt,
                        statusKb("VmRSS:") / 1024);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plug-in when QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: print_big_file FILE OUT.pdf\n");
        return 2;
    }
    highlight::HighlighterCatalogue catalogue;
    FakeDocument document;
    {
        // The QByteArray takes its own copy, and the block frees the loaded text before printing
        // starts.
        platform::LoadedText loaded = platform::loadTextFile(QString::fromLocal8Bit(argv[1]));
        document.bytes = QByteArray(loaded.bytes.data(), qsizetype(loaded.bytes.size()));
        document.page = loaded.codePage;
    }
    document.name = QStringLiteral("big.c");
    document.current = &catalogue.cpp;
    QElapsedTimer clock;
    Answerer answerer;
    answerer.pdf = QString::fromLocal8Bit(argv[2]);
    answerer.clock = &clock;
    printing::PrintCommand::Services services;
    services.document = &document;
    services.answerer = &answerer;
    printing::PrintCommand command(services);
    clock.start();
    command.print();
    std::printf("printed in %lld ms; peak resident %ld MB\n", clock.elapsed() - answerer.dialogAt,
                statusKb("VmHWM:") / 1024);
    return 0;
}
