// The editor's command line: help, version, the end of the options, and the files to open.
#pragma once

#include "Language.h"
#include "platform/session/OwnFolders.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace core {

// --help and the messages of a mistyped command line; "%1" as noted.
struct CommandLineTexts {
    QString usage;        // the synopsis, before the description
    QString description;  // what the program does with its files
    QString helpOption;
    QString versionOption;
    QString endOption;
    QString unknownOption;  // %1 the option as typed
    QString fileHint;       // %1 the option as typed: how to name a file that begins with "-"
    QString emptyFileName;  // an argument that is empty where a file is named
    // Start-up found per-user folders of another user (root with a user's
    // environment): %1 those left alone, %2 the ones used instead.
    QString foreignFolders;
};

const CommandLineTexts& commandLineTexts(Language language);

struct StartArguments {
    QStringList files;  // in the order given; the first opens
    // Qt's own standard options found before "--" ("-platform offscreen",
    // "-reverse", "-style fusion"), with their values: for the application
    // object alone, which gets nothing else to read as its options.
    QStringList toolkitOptions;
    // Set when the program ends at once: help or version on standard output,
    // a mistyped command line on standard error.
    std::optional<int> exitStatus;
    QString output;
    QString error;
};

// args: the arguments after the program's name, as core::argumentsOf gives
// them (file names that are not UTF-8 pass through unchanged). Texts are in
// language. Needs no application object, so --help and --version work without
// a display.
StartArguments parseStartArguments(const QStringList& args, Language language);

// The one line start-up says when it left per-user folders of another user
// alone (see platform::keepToOwnFolders); empty when there were none.
QString foreignFoldersNotice(const QList<platform::ForeignFolder>& folders, Language language);

// Prints what parseStartArguments said and gives the exit status.
int tellAndExit(const StartArguments& start);

}  // namespace core
