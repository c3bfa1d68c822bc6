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

StartArguments parseStartArguments(const QStringList& args, Language language) {
    const CommandLineTexts& t = commandLineTexts(language);
    StartArguments out;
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
    } else {
        out.files = p.parser.positionalArguments();
    }
    return out;
}

int tellAndExit(const StartArguments& start) {
    if (!start.output.isEmpty()) std::fprintf(stdout, "%s\n", start.output.toLocal8Bit().constData());
    if (!start.error.isEmpty()) std::fprintf(stderr, "quillmark: %s\n", start.error.toLocal8Bit().constData());
    return start.exitStatus.value_or(0);
}

}  // namespace core
