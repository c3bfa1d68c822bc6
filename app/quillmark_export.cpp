// quillmark-export: the editor's HTML and RTF export without a window.
#include "export/HtmlExporter.h"
#include "export/RtfExporter.h"
#include "highlight/HighlighterCatalogue.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/SafeFileWriter.h"
#include "platform/textfile/TextFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

const char* kUsage =
    "Usage: quillmark-export [--format html|rtf] [--highlighter CODE] [--codepage auto|utf-8|1252] [-o OUT] FILE\n"
    "\n"
    "Writes FILE with syntax highlighting as an HTML page (default) or an RTF document,\n"
    "exactly as the editor's export does, to OUT or to standard output.\n"
    "\n"
    "  --format html|rtf      the output format (default html)\n"
    "  --highlighter CODE     HTML, XML, CSS, JS, VBS, PHP, PERL, SQL, C, PAS, VB, JAVA, BAT, INI or ASM\n"
    "                         (any letter case); default: chosen by the file name's extension\n"
    "  --codepage auto|utf-8|1252\n"
    "                         how the file's bytes are read; auto (default) takes UTF-8 when\n"
    "                         they are valid UTF-8, else Windows-1252\n"
    "  -o OUT                 write to OUT instead of standard output\n"
    "  -h, --help             show this text\n"
    "\n"
    "A file without highlighter, without lines or of one empty line gives no output.\n"
    "FILE may be a FIFO. It is read whole, and it may hold at most a quarter of the memory this\n"
    "process may use (the machine's memory, or less under a ulimit); longer or endless input\n"
    "(/dev/zero) is refused. OUT, when it exists and is a FIFO or a device, is written into;\n"
    "a regular file is replaced only once the output is complete. OUT may not be FILE itself\n"
    "(nor a link to it). File names are taken as the bytes they are, UTF-8 or not.\n"
    "Exit status: 0 on success (also when there is nothing to write), 2 for a usage error,\n"
    "1 when FILE cannot be read or is too large, OUT is FILE, OUT cannot be written, or memory\n"
    "ran out.\n";

int fail(int status, const QString& message) {
    std::fprintf(stderr, "quillmark-export: %s\n", qPrintable(message));
    return status;
}

// A file name in a message.
QString shown(const QString& name) { return platform::readableFileName(name); }

// The system's reason after a file error, if it gave one.
QString because(const platform::FileError& e) {
    return e.systemError() ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e.systemError())) : QString();
}

// Whether both names reach the same file (through links too).
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    return ::stat(platform::fileNameBytes(a).constData(), &sa) == 0 &&
           ::stat(platform::fileNameBytes(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // As bytes: a name that is not UTF-8 still names its file.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << platform::fileNameOf(QByteArray(argv[i]));

    QString format = QStringLiteral("html"), code, codepage = QStringLiteral("auto"), out, file;
    bool codeGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& target) {
            if (i + 1 >= args.size()) return false;
            target = args[++i];
            return true;
        };
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == QLatin1String("--format")) {
            if (!value(format)) return fail(2, QStringLiteral("--format needs html or rtf"));
        } else if (a == QLatin1String("--highlighter")) {
            if (!value(code)) return fail(2, QStringLiteral("--highlighter needs a code"));
            codeGiven = true;
        } else if (a == QLatin1String("--codepage")) {
            if (!value(codepage)) return fail(2, QStringLiteral("--codepage needs auto, utf-8 or 1252"));
        } else if (a == QLatin1String("-o")) {
            if (!value(out)) return fail(2, QStringLiteral("-o needs a file name"));
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return fail(2, QStringLiteral("unknown option %1 (see --help)").arg(a));
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return fail(2, QStringLiteral("only one FILE, got %1 and %2").arg(shown(file), shown(a)));
        }
    }
    if (file.isEmpty()) return fail(2, QStringLiteral("no FILE given (see --help)"));
    format = format.toLower();
    if (format != QLatin1String("html") && format != QLatin1String("rtf"))
        return fail(2, QStringLiteral("unknown format %1: use html or rtf").arg(format));
    const QString cp = codepage.toLower();
    if (cp != QLatin1String("auto") && cp != QLatin1String("utf-8") && cp != QLatin1String("1252"))
        return fail(2, QStringLiteral("unknown code page %1: use auto, utf-8 or 1252").arg(codepage));
    // Written over its own input, the source would be gone for its export.
    if (!out.isEmpty() && sameFile(file, out))
        return fail(1, QStringLiteral("%1 is the input file %2; choose another output").arg(shown(out), shown(file)));

    highlight::HighlighterCatalogue catalogue;
    const highlight::HighlighterCatalogue::Row* row = nullptr;
    if (codeGiven) {
        row = catalogue.rowForCode(code);
        if (!row) return fail(2, QStringLiteral("unknown highlighter %1").arg(code));
    } else {
        row = catalogue.rowForCode(catalogue.codeForExtension(highlight::HighlighterCatalogue::extensionOf(file)));
    }

    platform::LoadedText text;
    try {
        text = platform::loadTextFile(file, platform::inputLimit());
    } catch (const platform::FileTooLarge& e) {
        return fail(1, QStringLiteral("%1 is too large (more than %2 MB)").arg(shown(file)).arg(e.limit() >> 20));
    } catch (const platform::FileError& e) {
        return fail(1, QStringLiteral("cannot read %1%2").arg(shown(file), because(e)));
    }

    std::unique_ptr<exporter::Exporter> exporter;
    if (format == QLatin1String("html")) exporter = std::make_unique<exporter::HtmlExporter>();
    else exporter = std::make_unique<exporter::RtfExporter>();
    exporter->codePage = cp == QLatin1String("utf-8")  ? platform::CodePage::Utf8
                         : cp == QLatin1String("1252") ? platform::CodePage::Windows1252
                                                       : text.codePage;
    exporter->setHighlighter(row ? row->highlighter : nullptr);

    // Written as it is made, the way the editor saves: a file given with -o
    // appears only once it is complete, a FIFO or device is written into.
    // Opened with the first bytes, so that nothing to write touches no file.
    platform::SafeFileWriter outFile(out, {.waitForReader = true});
    struct WriteFailed {
        QString reason;
    };
    const exporter::Exporter::Sink sink = [&](std::string_view bytes) {
        if (out.isEmpty()) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) throw WriteFailed();
            return;
        }
        try {
            outFile.write(bytes.data(), bytes.size());
        } catch (const platform::FileError& e) {
            throw WriteFailed{because(e)};
        }
    };
    const QString writeError = out.isEmpty() ? QStringLiteral("cannot write to standard output")
                                             : QStringLiteral("cannot write %1").arg(shown(out));
    try {
        if (!exporter->ExportText(text.bytes.view(), sink)) {
            std::fprintf(stderr, "quillmark-export: nothing to write (%s)\n",
                         !row ? "no highlighter for this file; choose one with --highlighter" : "the file has no text");
            return 0;
        }
    } catch (const WriteFailed& e) {
        return fail(1, writeError + e.reason);
    }
    if (out.isEmpty()) return std::fflush(stdout) != 0 ? fail(1, writeError) : 0;
    try {
        outFile.commit();
    } catch (const platform::FileError& e) {
        return fail(1, writeError + because(e));
    }
    return 0;
}

}  // namespace

// Whatever gives way (memory above all) ends with one line and status 1, never an abort;
// what was begun at OUT is taken back on the way out.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("quillmark-export: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmark-export: %s\n", e.what());
    }
    return 1;
}
