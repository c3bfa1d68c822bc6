// Reading the editor's command line through Qt's parser, with texts of our own in each language.
#include "CommandLine.h"

#include <QCommandLineParser>

#include <cstdio>

namespace core {

namespace {

const PerLanguage<CommandLineTexts> kTexts = {{
    {
        QStringLiteral("Aufruf: quillmark [OPTIONEN] [--] [DATEI ...]"),
        QStringLiteral("Quillmark, ein Editor für Quelltexte und Webseiten. Öffnet die erste DATEI;\n"
                       "jede weitere wird in einem Meldungsfenster genannt."),
        QStringLiteral("zeigt diese Hilfe"),
        QStringLiteral("zeigt die Version des Programms"),
        QStringLiteral("beendet die Optionen: danach darf eine DATEI mit - beginnen"),
        QStringLiteral("unbekannte Option %1"),
        QStringLiteral("Eine Datei, deren Name mit - beginnt, wird nach -- genannt: quillmark -- %1"),
        QStringLiteral("leerer Dateiname: ein leeres Argument nennt keine Datei"),
        QStringLiteral("Ordner eines anderen Benutzers bleiben unberührt: %1; stattdessen werden die eigenen "
                       "verwendet: %2"),
    },
    {
        QStringLiteral("Usage: quillmark [OPTIONS] [--] [FILE ...]"),
        QStringLiteral("Quillmark, an editor for source code and web pages. Opens the first FILE;\n"
                       "each further one is named in a message box."),
        QStringLiteral("show this help"),
        QStringLiteral("show the program's version"),
        QStringLiteral("ends the options: a FILE may then begin with -"),
        QStringLiteral("unknown option %1"),
        QStringLiteral("A file whose name begins with - is named after --: quillmark -- %1"),
        QStringLiteral("empty file name: an empty argument names no file"),
        QStringLiteral("folders of another user are left alone: %1; this user's own are used instead: %2"),
    },
}};

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{QStringLiteral("version")};
    Parser() {
        // "-abc" is one unknown option, not three, so a hint can name it as typed.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version});
    }
    bool parse(const QStringList& args) { return parser.parse(QStringList{QStringLiteral("quillmark")} + args); }
};

// The standard options Qt's application objects and its X11 platform read
// from the command line, and whether the next argument is the value.
struct ToolkitOption {
    const char* name;
    bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"session", true},
    {"display", true}, {"geometry", true}, {"title", true}, {"icon", true}, {"name", true},
    {"style", true}, {"stylesheet", true}, {"reverse", false}, {"widgetcount", false},
    {"testability", false}, {"sync", false}, {"nograb", false}, {"dograb", false},
};
// Given as "-option=value" in one argument.
constexpr const char* kToolkitJoinedOptions[] = {"style", "stylesheet", "qmljsdebugger"};

// The toolkit option an argument is ("-platform" or "--platform"), if any;
// joined: it carries its value after "=".
const ToolkitOption* toolkitOption(const QString& arg, bool& joined) {
    joined = false;
    if (arg.size() < 2 || arg[0] != QLatin1Char('-')) return nullptr;
    const QString bare = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
    static constexpr ToolkitOption kJoined{"", false};
    for (const char* name : kToolkitJoinedOptions)
        if (bare.startsWith(QLatin1String(name) + QLatin1Char('='))) {
            joined = true;
            return &kJoined;
        }
    for (const ToolkitOption& option : kToolkitOptions)
        if (bare == QLatin1String(option.name)) return &option;
    return nullptr;
}

// The first argument before "--" that the parser refuses on its own.
QString refusedArgument(const QStringList& args) {
    for (const QString& arg : args) {
        if (arg == QLatin1String("--")) break;
        if (arg.size() > 1 && arg.startsWith(QLatin1Char('-')) && !Parser().parse({arg})) return arg;
    }
    return QString();
}

}  // namespace

const CommandLineTexts& commandLineTexts(Language language) { return textsIn(kTexts, language); }

StartArguments parseStartArguments(const QStringList& given, Language language) {
    const CommandLineTexts& t = commandLineTexts(language);
    StartArguments out;
    // Qt's options go to Qt; only they, and only before "--": a file name is
    // never read as one (after "--" a file may be called "-platform").
    QStringList args;
    for (qsizetype i = 0; i < given.size(); ++i) {
        bool joined = false;
        if (given[i] == QLatin1String("--")) {
            args += given.mid(i);
            break;
        }
        if (const ToolkitOption* option = toolkitOption(given[i], joined)) {
            out.toolkitOptions << given[i];
            if (option->takesValue && !joined && i + 1 < given.size()) out.toolkitOptions << given[++i];
            continue;
        }
        args << given[i];
    }
    Parser p;
    if (!p.parse(args)) {
        out.exitStatus = 2;
        const QString typed = refusedArgument(args);
        if (!p.parser.unknownOptionNames().isEmpty() && !typed.isEmpty())
            out.error = t.unknownOption.arg(typed) + QLatin1Char('\n') + t.fileHint.arg(typed);
        else
            out.error = p.parser.errorText();  // a value given to --help or --version
        return out;
    }
    if (p.parser.isSet(p.version)) {
        out.exitStatus = 0;
        out.output = QStringLiteral("quillmark " QUILLMARK_VERSION);
    } else if (p.parser.isSet(p.help)) {
        out.exitStatus = 0;
        const auto row = [](const char* option, const QString& text) {
            return QStringLiteral("  %1%2\n").arg(QLatin1String(option), -16).arg(text);
        };
        out.output = t.usage + QStringLiteral("\n\n") + t.description + QStringLiteral("\n\n") +
                     row("-h, --help", t.helpOption) + row("--version", t.versionOption) + row("--", t.endOption);
        out.output.chop(1);
    } else if (p.parser.positionalArguments().contains(QString())) {
        // An empty argument (an unset variable in a script) would give a
        // message naming no file.
        out.exitStatus = 2;
        out.error = t.emptyFileName;
    } else {
        out.files = p.parser.positionalArguments();
    }
    return out;
}

QString foreignFoldersNotice(const QList<platform::ForeignFolder>& folders, Language language) {
    if (folders.isEmpty()) return QString();
    QStringList given, used;
    for (const platform::ForeignFolder& f : folders) {
        given << f.given;
        // An unset runtime folder is one Qt makes for this user (and names itself).
        used << (f.used.isEmpty() ? QStringLiteral("-") : f.used);
    }
    return commandLineTexts(language).foreignFolders.arg(given.join(QStringLiteral(", ")), used.join(QStringLiteral(", ")));
}

int tellAndExit(const StartArguments& start) {
    if (!start.output.isEmpty()) std::fprintf(stdout, "%s\n", start.output.toLocal8Bit().constData());
    if (!start.error.isEmpty()) std::fprintf(stderr, "quillmark: %s\n", start.error.toLocal8Bit().constData());
    return start.exitStatus.value_or(0);
}

}  // namespace core
