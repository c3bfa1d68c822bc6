// quillmark-export: the editor's HTML and RTF export without a window.
#include "export/HtmlExporter.h"
#include "export/RtfExporter.h"
#include "highlight/HighlighterCatalogue.h"
#include "platform/session/OwnFolders.h"
#include "platform/textfile/Fd.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/SafeFileWriter.h"
#include "platform/textfile/TextFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char* kUsage =
    "Usage: quillmark-export [--format html|rtf] [--highlighter CODE] [--codepage auto|utf-8|1252] [-o OUT] [--] FILE\n"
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
    "  --version              show the program's version\n"
    "  --                     ends the options: what follows is FILE, even when it begins with -\n"
    "\n"
    "A file without highlighter, without lines or of one empty line gives no output.\n"
    "FILE may be a FIFO. It is read whole, and it may hold at most a quarter of the memory this\n"
    "process may use (the machine's memory, or less under a ulimit); longer or endless input\n"
    "(/dev/zero) is refused. OUT, when it exists and is a FIFO or a device, is written into,\n"
    "and so is an open descriptor named as /dev/stdout, /dev/fd/N or /proc/self/fd/N, as it\n"
    "stands (appending where it appends); a regular file is replaced only once the output is\n"
    "complete. An option may be given once. OUT may not be empty, nor be FILE itself\n"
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

// The open descriptor of this process that a name such as /dev/stdout,
// /dev/fd/1 or /proc/self/fd/1 stands for, through links too; -1 for any
// other name. Such a name must not be opened anew: for a pipe or a socket
// that fails, and for a file it would replace what the caller set up.
int descriptorNamed(const QString& path) {
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    const QByteArray ownFolders[] = {"/proc/" + pid + "/fd",
                                     "/proc/" + pid + "/task/" + QByteArray::number(qint64(::syscall(SYS_gettid))) + "/fd"};
    QByteArray p = platform::fileNameBytes(path);
    for (int hop = 0; hop < 40 && !p.isEmpty(); ++hop) {
        const qsizetype slash = p.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : p.left(slash);
        const QByteArray name = p.mid(slash + 1);
        char real[PATH_MAX];
        if (name.isEmpty() || !::realpath(folder.constData(), real)) return -1;
        const QByteArray realFolder(real);
        if (std::find(std::begin(ownFolders), std::end(ownFolders), realFolder) != std::end(ownFolders)) {
            bool ok = false;
            const int fd = name.toInt(&ok);
            return ok && fd >= 0 && ::fcntl(fd, F_GETFD) != -1 ? fd : -1;
        }
        char target[PATH_MAX];
        const QByteArray link = (realFolder == "/" ? QByteArray() : realFolder) + '/' + name;
        const ssize_t n = ::readlink(link.constData(), target, sizeof target);
        if (n < 0) return -1;  // not a link: an ordinary name
        const QByteArray to(target, qsizetype(n));
        p = to.startsWith('/') ? to : realFolder + '/' + to;
    }
    return -1;
}

// What the command line asks for.
struct Request {
    QString format = QStringLiteral("html"), code, codepage = QStringLiteral("auto"), out, file;
    bool codeGiven = false;
};

// args: the program's name, then its arguments. A status returned ends the program at once
// (help, version or a usage error); else the request is filled in.
std::optional<int> parseArguments(const QStringList& args, Request& request) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("html|rtf"));
    const QCommandLineOption highlighter(QStringLiteral("highlighter"), {}, QStringLiteral("CODE"));
    const QCommandLineOption codepage(QStringLiteral("codepage"), {}, QStringLiteral("auto|utf-8|1252"));
    const QCommandLineOption out(QStringLiteral("o"), {}, QStringLiteral("OUT"));
    const QCommandLineOption* const all[] = {&help, &version, &format, &highlighter, &codepage, &out};
    parser.addOptions({help, version, format, highlighter, codepage, out});
    if (!parser.parse(args)) {
        // Qt's own texts differ from the ones this program has always given; those stay.
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            const QString typed = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            return fail(2, QStringLiteral("unknown option %1 (see --help)").arg(typed));
        }
        // A value can only be missing at the very end: the last option found lacks it.
        static const std::pair<const char*, const char*> needs[] = {
            {"format", "--format needs html or rtf"},
            {"highlighter", "--highlighter needs a code"},
            {"codepage", "--codepage needs auto, utf-8 or 1252"},
            {"o", "-o needs a file name"},
        };
        const QStringList found = parser.optionNames();
        if (!found.isEmpty() && parser.values(found.last()).size() < found.count(found.last())) {
            for (const auto& [name, text] : needs)
                if (found.last() == QLatin1String(name)) return fail(2, QString::fromLatin1(text));
        }
        return fail(2, parser.errorText());  // a value given to --help or --version
    }
    // Given twice, one of the two would be dropped without a word.
    const QStringList found = parser.optionNames();
    for (const QCommandLineOption* option : all) {
        const QStringList names = option->names();
        const auto given = std::count_if(found.cbegin(), found.cend(), [&](const QString& name) { return names.contains(name); });
        if (given > 1) {
            const QString& name = names.last();
            return fail(2, QStringLiteral("%1%2 given more than once")
                               .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        }
    }
    // An empty name is no file; standard output is the default, not a name.
    if (parser.isSet(out) && parser.value(out).isEmpty()) return fail(2, QStringLiteral("-o needs a file name"));
    if (parser.isSet(version)) {
        std::fputs("quillmark-export " QUILLMARK_VERSION "\n", stdout);
        return 0;
    }
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    QStringList files = parser.positionalArguments();
    // Empty arguments ahead of the file (an unset variable in a script) name none, as they always did.
    while (!files.isEmpty() && files.first().isEmpty()) files.removeFirst();
    if (files.isEmpty()) return fail(2, QStringLiteral("no FILE given (see --help)"));
    if (files.size() > 1)
        return fail(2, QStringLiteral("only one FILE, got %1 and %2").arg(shown(files[0]), shown(files[1])));

    request.file = files.first();
    if (parser.isSet(format)) request.format = parser.value(format);
    if (parser.isSet(codepage)) request.codepage = parser.value(codepage);
    request.codeGiven = parser.isSet(highlighter);
    request.code = parser.value(highlighter);
    request.out = parser.value(out);
    return std::nullopt;
}

int run(int argc, char** argv) {
    // Root with a user's environment keeps its copies of old contents to its own cache.
    QStringList given, used;
    for (const platform::ForeignFolder& f : platform::keepToOwnFolders()) {
        given << f.given;
        used << (f.used.isEmpty() ? QStringLiteral("-") : f.used);
    }
    if (!given.isEmpty())
        std::fprintf(stderr, "quillmark-export: folders of another user are left alone: %s; this user's own are used instead: %s\n",
                     qPrintable(given.join(QStringLiteral(", "))), qPrintable(used.join(QStringLiteral(", "))));
    QCoreApplication app(argc, argv);
    // As bytes: a name that is not UTF-8 still names its file (Qt's arguments() would not).
    QStringList args{QStringLiteral("quillmark-export")};
    for (int i = 1; i < argc; ++i) args << platform::fileNameOf(QByteArray(argv[i]));
    Request request;
    if (const std::optional<int> status = parseArguments(args, request)) return *status;
    const QString format = request.format.toLower();
    const QString &code = request.code, &codepage = request.codepage, &out = request.out, &file = request.file;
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
    if (request.codeGiven) {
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
    // A name of one of our descriptors (/dev/stdout) is written into as the
    // descriptor stands, appending where it appends.
    const int outDescriptor = out.isEmpty() ? -1 : descriptorNamed(out);
    platform::SafeFileWriter outFile(outDescriptor >= 0 ? QString() : out, {.waitForReader = true});
    struct WriteFailed {
        QString reason;
    };
    const exporter::Exporter::Sink sink = [&](std::string_view bytes) {
        if (out.isEmpty()) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) throw WriteFailed();
            return;
        }
        if (outDescriptor >= 0) {
            if (!platform::writeAll(outDescriptor, bytes.data(), bytes.size())) throw WriteFailed{QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))};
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
    if (outDescriptor >= 0) return 0;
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
