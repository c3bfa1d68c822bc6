// The editor's command line: files as given, "--" ending the options, help, version and mistyped options.
#include "core/CommandLine.h"
#include "platform/textfile/FileName.h"

#include <gtest/gtest.h>

using core::Language;

namespace {

// The arguments come without the program name, and the files keep the order in which they were
// given.
TEST(CommandLine, ArgumentsNameTheFilesToOpen) {
    // The name goes through fileNameOf so that its E9 byte survives in the QString; the parser has
    // to hand it on unchanged.
    const QString notUtf8 = platform::fileNameOf(QByteArray("caf\xE9.txt"));
    // Only the first "--" ends the options and is dropped. In a.c -- --help -- the later "--" is a
    // file name like --help before it. A single "-" counts as a file, not as an option.
    const struct {
        QStringList args, files;
    } cases[] = {
        {{}, {}},
        {{"a.c", "b.h"}, {"a.c", "b.h"}},
        {{"--", "-x"}, {"-x"}},
        {{"a.c", "--", "--help", "--"}, {"a.c", "--help", "--"}},
        {{"-"}, {"-"}},
        {{notUtf8}, {notUtf8}},
    };
    for (const auto& c : cases) {
        const core::StartArguments start = core::parseStartArguments(c.args, Language::English);
        EXPECT_FALSE(start.exitStatus) << c.args.join(' ').toStdString();
        EXPECT_EQ(start.files, c.files) << c.args.join(' ').toStdString();
    }
}

TEST(CommandLine, HelpAndVersionEndTheProgramWithTheirText) {
    // The file named before --version does not keep the version text from being produced.
    const core::StartArguments version = core::parseStartArguments({"a.c", "--version"}, Language::English);
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.output, QStringLiteral("quillmark " QUILLMARK_VERSION));
    for (const Language language : {Language::German, Language::English})
        for (const char* option : {"-h", "--help"}) {
            const core::StartArguments help = core::parseStartArguments({option}, language);
            EXPECT_EQ(help.exitStatus, 0);
            // Only the beginning is compared, so whatever follows the usage text may change
            // without touching this test.
            EXPECT_TRUE(help.output.startsWith(core::commandLineTexts(language).usage)) << help.output.toStdString();
            EXPECT_TRUE(help.error.isEmpty());
        }
}

TEST(CommandLine, AnUnknownOptionIsRefusedWithHowToNameSuchAFile) {
    // The whole argument is reported as typed: -abc is one unknown option, not the three letters
    // a, b and c.
    for (const char* typed : {"-x", "-abc", "--open"}) {
        const core::StartArguments start = core::parseStartArguments({"a.c", typed}, Language::English);
        EXPECT_EQ(start.exitStatus, 2);
        // One bad option drops the whole list, even the valid a.c that came before it.
        EXPECT_TRUE(start.files.isEmpty());
        // Both %1 places are filled by the single arg call, so -x gives "unknown option -x" and,
        // on the second line, "quillmark -- -x".
        EXPECT_EQ(start.error, QStringLiteral("unknown option %1\nA file whose name begins with - is named after --: "
                                              "quillmark -- %1")
                                   .arg(typed));
    }
    // --version takes no value, so with =2 attached it is refused as an error instead of printing
    // the version.
    const core::StartArguments valued = core::parseStartArguments({"--version=2"}, Language::English);
    EXPECT_EQ(valued.exitStatus, 2);
    EXPECT_FALSE(valued.error.isEmpty());
}

// Qt's standard options before "--" go to Qt with their values; after "--"
// they are file names like any other, and Qt never sees them.
TEST(CommandLine, QtOptionsBeforeTheEndOfOptionsGoToQtOnly) {
    // An option with a value takes the next argument along, so offscreen does not end up among the
    // files; -stylesheet=x.qss carries its value itself and --reverse has none. In -platform
    // offscreen -- -style b.c the first two go to Qt, "--" is dropped, and -style and b.c are
    // files. Words without a dash, such as platform, are files even if they spell an option.
    const struct {
        QStringList args, toolkit, files;
    } cases[] = {
        {{"-platform", "offscreen", "a.c"}, {"-platform", "offscreen"}, {"a.c"}},
        {{"a.c", "--reverse", "-style", "fusion", "-stylesheet=x.qss"}, {"--reverse", "-style", "fusion", "-stylesheet=x.qss"}, {"a.c"}},
        {{"-display", ":1", "-qwindowgeometry", "300x200", "-platformtheme", "gtk3"},
         {"-display", ":1", "-qwindowgeometry", "300x200", "-platformtheme", "gtk3"}, {}},
        {{"--", "-platform", "nonesuch"}, {}, {"-platform", "nonesuch"}},
        {{"--", "-reverse"}, {}, {"-reverse"}},
        {{"a.c", "--", "-platformpluginpath", "/tmp", "x"}, {}, {"a.c", "-platformpluginpath", "/tmp", "x"}},
        {{"-platform", "offscreen", "--", "-style", "b.c"}, {"-platform", "offscreen"}, {"-style", "b.c"}},
        {{"platform", "reverse"}, {}, {"platform", "reverse"}},
    };
    for (const auto& c : cases) {
        const core::StartArguments start = core::parseStartArguments(c.args, Language::English);
        // The joined arguments serve only as the failure message, to tell which row went wrong.
        const std::string line = c.args.join(' ').toStdString();
        EXPECT_FALSE(start.exitStatus) << line << ": " << start.error.toStdString();
        EXPECT_EQ(start.toolkitOptions, c.toolkit) << line;
        EXPECT_EQ(start.files, c.files) << line;
    }
    // The parser has to step over -platform and its value to reach --version behind them.
    const core::StartArguments version = core::parseStartArguments({"-platform", "offscreen", "--version"}, Language::English);
    EXPECT_EQ(version.exitStatus, 0) << "Qt's options are no unknown options";
    EXPECT_TRUE(version.error.isEmpty());
}

// An empty argument names no file: refused with a message that says so,
// rather than a box naming nothing.
TEST(CommandLine, AnEmptyFileNameIsRefusedAsSuch) {
    for (const Language language : {Language::German, Language::English})
        for (const QStringList& args : {QStringList{""}, {"a.c", ""}, {"--", ""}}) {
            const core::StartArguments start = core::parseStartArguments(args, language);
            EXPECT_EQ(start.exitStatus, 2);
            EXPECT_TRUE(start.files.isEmpty());
            EXPECT_EQ(start.error, core::commandLineTexts(language).emptyFileName);
        }
    // The loop compares the error with the same text table the parser may draw on, so the English
    // wording is spelled out here once to pin it down.
    EXPECT_EQ(core::commandLineTexts(Language::English).emptyFileName,
              QStringLiteral("empty file name: an empty argument names no file"));
}

// Start-up says in one line which folders of another user it left alone and what it uses instead.
TEST(CommandLine, ForeignFoldersAreNamedInOneLine) {
    // With no foreign folders the notice is empty, which lets a caller tell that there is nothing
    // to say.
    EXPECT_TRUE(core::foreignFoldersNotice({}, Language::English).isEmpty());
    // Each entry holds the variable, the foreign folder and the user's own replacement. The second
    // has no replacement, which the notice shows as "-".
    const QList<platform::ForeignFolder> folders{{"XDG_CONFIG_HOME", "/home/u/.config", "/root/.config"},
                                                 {"XDG_RUNTIME_DIR", "/run/user/1000", ""}};
    // Both lists keep the order of the entries, so the second folder named, /run/user/1000,
    // belongs to the second replacement, "-". Dropping empty replacements would break this
    // pairing. The variable names do not appear in the text.
    EXPECT_EQ(core::foreignFoldersNotice(folders, Language::English),
              QStringLiteral("folders of another user are left alone: /home/u/.config, /run/user/1000; this user's own "
                             "are used instead: /root/.config, -"));
    // For German only the single-line form is checked, not the wording.
    EXPECT_FALSE(core::foreignFoldersNotice(folders, Language::German).contains('\n'));
}

}  // namespace
