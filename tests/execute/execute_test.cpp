// Execute settings, placeholders, the output buffer and the run commands, with real programs.
#include "ExecuteFakes.h"
#include "ProcessGroups.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/ErrorTexts.h"
#include "core/Launcher.h"
#include "core/Paths.h"
#include "core/InterfaceLanguage.h"
#include "execute/ExecuteCommands.h"
#include "execute/ExecuteSettings.h"
#include "execute/OutputBuffer.h"
#include "execute/Placeholders.h"
#include "platform/ini/IniFile.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using execute::ExecuteCommands;
using execute::ExecuteSettings;
using execute::ExpandExecutePlaceholders;
using execute::OutputBuffer;

namespace {

// ---- placeholders ------------------------------------------------------------

TEST(Placeholders, ExpandEveryOccurrenceByTheNameAndFolderRules) {
    // The three strings are read as UTF-8. An empty file stands for a document without a name.
    struct Case {
        const char* file;
        const char* command;
        const char* expanded;
    };
    // Only the part after the last dot of the name is cut, so "archive.tar.gz" gives "archive.tar"
    // and ".htaccess" gives nothing. A dot in the folder does not count: "/a.d/b" keeps "b". The
    // folder loses its closing slash except at the root, where "/" stays. Placeholders ending in
    // _W and _D give the same text, and one that is unknown or written in other letter case is
    // left as it stands.
    const Case cases[] = {
        {"/work/index.php", "php %FULLFILENAME_W%", "php /work/index.php"},
        {"/work/archive.tar.gz", "%FILENAME_W%|%FILENAME_P_W%|%FILEPATH_W%", "archive.tar.gz|archive.tar|/work"},
        {"/src/Makefile", "%FILENAME_P_W%", "Makefile"},
        {"/site/.htaccess", "[%FILENAME_P_W%]", "[]"},
        {"/a.txt", "%FILEPATH_W%", "/"},
        {"/a.d/b", "%FILENAME_P_W% in %FILEPATH_D%", "b in /a.d"},
        {"/w/a b.pl", "%FULLFILENAME_D%|%FILENAME_D%|%FILENAME_P_D%|%FILEPATH_D%", "/w/a b.pl|a b.pl|a b|/w"},
        {"/w/x.pl", "%fullfilename_w% %FullFileName_W%", "%fullfilename_w% %FullFileName_W%"},
        {"/w/x.pl", "%FILENAME_W%%FILENAME_W% 100% %UNKNOWN% %", "x.plx.pl 100% %UNKNOWN% %"},
        {"", "run %FULLFILENAME_W%|%FILENAME_W%|%FILENAME_P_W%|%FILEPATH_W%|%FILEPATH_D%", "run ||||"},
        // A name that looks like a placeholder is not expanded a second time.
        {"/w/%FILEPATH_W%.txt", "%FULLFILENAME_W%", "/w/%FILEPATH_W%.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandExecutePlaceholders(QString::fromUtf8(c.command), QString::fromUtf8(c.file)),
                  QString::fromUtf8(c.expanded))
            << c.command << " on " << c.file;
}

TEST(Placeholders, ACommandSplitsBeforeExpandingSoANameIsNeverTakenApart) {
    // The name holds what a shell or a splitter would act on: blanks, quotes, a variable, a
    // semicolon, backquotes, a star and a line feed.
    const QString name = QStringLiteral("/my dir/a \"b\" $x;`y`*\nz.pl");
    // The command is cut into words first and each word is then expanded. The other way round,
    // "/my dir/a" would end at its blank and the name would become several arguments. Text around
    // a placeholder stays in its word, so "%FILEPATH_W%/out" gives the single argument "/my
    // dir/out".
    EXPECT_EQ(execute::expandCommandLine(QStringLiteral("perl -w %FULLFILENAME_W% \"%FILENAME_W%\" -o %FILEPATH_W%/out"),
                                         name),
              (QStringList{"perl", "-w", name, "a \"b\" $x;`y`*\nz.pl", "-o", "/my dir/out"}));
    // A command of blanks gives an empty list, with no empty program name in it.
    EXPECT_TRUE(execute::expandCommandLine(QStringLiteral("   "), name).isEmpty());
}

// ---- execute.ini ---------------------------------------------------------------

TEST(ExecuteSettings, DefaultsTruthRuleAndStoreOrder) {
    TempDir dir;
    // The object is made before the file exists and stays the same while the file is rewritten
    // below, so its answers must come from the file as it is at each call.
    ExecuteSettings ini(dir.path("execute.ini"));
    // Nothing there: the dialog's defaults tick both boxes, a run takes both as false.
    EXPECT_EQ(ini.command("PHP"), QString());
    // The last argument is the answer for an absent key. The two callers differ in it, true for
    // the dialog and false for a run, so it cannot be a constant inside flag().
    EXPECT_TRUE(ini.flag("PHP", "save", true));
    EXPECT_FALSE(ini.flag("PHP", "dos", false));

    // Only the word "true" counts, in any letter case and with blanks around it. Other values,
    // "yes" and "1" among them, are false.
    const struct {
        const char* value;
        bool truth;
    } values[] = {{"true", true}, {"TRUE", true}, {"tRuE", true}, {"  true  ", true}, {"yes", false},
                  {"1", false},   {"", false},    {"truex", false}};
    for (const auto& v : values) {
        dir.write("execute.ini", QByteArray("[perl]\ncommand=perl x\nsave=") + v.value + "\n");
        // Asked with both defaults, because a key that is present must decide alone. Even the
        // empty value is a false and does not fall back to the default. The section "[perl]" is
        // found under "PERL" as well.
        EXPECT_EQ(ini.flag("PERL", "save", true), v.truth) << v.value;
        EXPECT_EQ(ini.flag("PERL", "save", false), v.truth) << v.value;
    }
    // A section with only its command: ticked in the dialog, false for a run.
    dir.write("execute.ini", "[PERL]\ncommand=perl %FULLFILENAME_W%\n");
    EXPECT_TRUE(ini.flag("PERL", "dos", true));
    EXPECT_FALSE(ini.flag("PERL", "dos", false));

    // PHP is stored first but ends up second in the file: the PERL section was already there and
    // keeps its place, and a new section goes to the end.
    ini.store("PHP", "php \"%FULLFILENAME_W%\"", false, true);
    // An empty command is written as an empty value, which removes the old command and keeps the
    // key.
    ini.store("PERL", "", true, false);
    EXPECT_EQ(dir.read("execute.ini"), QByteArray("[PERL]\ncommand=\nsave=true\ndos=false\n"
                                                  "[PHP]\ncommand=php \"%FULLFILENAME_W%\"\nsave=false\ndos=true\n"));
    // A pasted line break would end the value and turn the rest into lines of their own.
    ini.store("PHP", "a\r\nb\nc", true, true);
    // A carriage return with its line feed becomes one blank and not two, so three lines give "a b
    // c".
    EXPECT_EQ(ini.command("PHP"), QStringLiteral("a b c"));
}

TEST(ExecuteSettings, AFileThatCannotBeWrittenThrowsAndWritesNothing) {
    TempDir dir;
    // With a regular file in the place of the folder, neither the folder nor the ini can be
    // created, whatever rights the user running the test has.
    dir.write("blocker", "a file where the folder should be");
    ExecuteSettings ini(dir.path("blocker/execute.ini"));
    EXPECT_THROW(ini.store("PHP", "php", true, true), platform::IniWriteError);
    EXPECT_FALSE(QFile::exists(dir.path("blocker/execute.ini")));
}

TEST(ExecuteSettings, OnlyARegularFileOfBoundedSizeIsReadAndTheRefusalNamesIt) {
    TempDir dir;
    const QString fifo = dir.path("fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.path("zero.ini");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString huge = dir.path("huge.ini");
    dir.write("huge.ini", "[perl]\ncommand=perl\n");
    // Growing the file pads it after a valid section, so the text at its start stays readable and
    // nothing but the size, one byte over the bound, can be the reason for the refusal.
    ASSERT_TRUE(QFile::resize(huge, platform::IniFile::kMaxFileBytes + 1));
    QDir().mkpath(dir.path("folder.ini"));
    const struct {
        QString path;
        const char* reason;  // a part of the English message's second line
    } cases[] = {{fifo, "pipes (FIFOs)"}, {zero, "pipes (FIFOs) or devices"}, {huge, "larger than 1 MB"},
                 {dir.path("folder.ini"), ""}};
    for (const auto& c : cases) {
        // A read that succeeds is reported without leaving the loop, so the remaining paths are
        // still tried.
        try {
            ExecuteSettings(c.path).command("PERL");
            ADD_FAILURE() << "read " << c.path.toStdString();
        } catch (const platform::FileError& e) {
            EXPECT_EQ(e.path(), c.path);
            const QString text = core::errorText(e, core::Language::English);
            EXPECT_TRUE(text.startsWith("Cannot open file " + c.path)) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
        }
        // Writing reads first: the same refusal, and the file stays what it was.
        EXPECT_THROW(ExecuteSettings(c.path).store("PERL", "perl", true, true), platform::FileError);
    }
    // A refused store() must not have cut or rewritten the file.
    EXPECT_EQ(QFileInfo(huge).size(), platform::IniFile::kMaxFileBytes + 1);
    // At the bound it is still read; absent or unreadable gives the defaults, as before.
    ASSERT_TRUE(QFile::resize(huge, platform::IniFile::kMaxFileBytes));
    // The same file, shortened by one byte, is read again and gives the command from its first
    // lines: the bound itself is allowed.
    EXPECT_EQ(ExecuteSettings(huge).command("PERL"), QStringLiteral("perl"));
    EXPECT_EQ(ExecuteSettings(dir.path("absent.ini")).command("PERL"), QString());
}

// ---- program data beside the program ---------------------------------------------

TEST(ProgramData, TheProgramFolderWhileItIsOursAloneElseThePerUserFolder) {
    // The folder "prog" is newly made by the user running the test, so it counts as the program's
    // own and the file goes beside the program.
    TempDir dir;
    QDir().mkpath(dir.path("prog"));
    EXPECT_EQ(core::programDataFile(dir.path("prog"), "/home/u/.config", "execute.ini"), dir.path("prog/execute.ini"));
    // A folder that does not exist is not created for this. The per-user base is taken, with a
    // "Quillmark" folder below it.
    EXPECT_EQ(core::programDataFile(dir.path("missing"), "/home/u/.config", "execute.ini"),
              QStringLiteral("/home/u/.config/Quillmark/execute.ini"));
    QDir().mkpath(dir.path("shared"));
    // Each digit sets read, write and execute for one class of users, so others may write here too
    // and the folder is no longer ours alone.
    QFile::setPermissions(dir.path("shared"), QFile::Permissions(0x7777));
    EXPECT_EQ(core::programDataFile(dir.path("shared"), "/home/u/.cache", "sourcetmp.html"),
              QStringLiteral("/home/u/.cache/Quillmark/sourcetmp.html"));
    // Installed there: the package's folder, even for root, who may write in it.
    EXPECT_EQ(core::programDataFile(dir.path("prog"), "/home/u/.config", "execute.ini", dir.path("prog/")),
              QStringLiteral("/home/u/.config/Quillmark/execute.ini"));
    // This holds only while the tests run from a folder that passes the rule above.
    EXPECT_EQ(core::executeIniPath(), core::programFolder() + "/execute.ini");  // a build tree is writable
    EXPECT_EQ(core::sourceTmpPath(), core::programFolder() + "/sourcetmp.html");
}

// ---- the output buffer -----------------------------------------------------------

TEST(OutputBuffer, KeepsTheNewestLinesWithinItsBound) {
    OutputBuffer b;
    // Five lines more than the bound: "0" to "4" fall out at the front, which leaves "5" as the
    // oldest.
    for (qsizetype i = 0; i < OutputBuffer::kMaxLines + 5; ++i) b.append(QString::number(i));
    EXPECT_EQ(qsizetype(b.lines().size()), OutputBuffer::kMaxLines);
    EXPECT_EQ(b.droppedLines(), 5);
    EXPECT_EQ(b.lines().front(), QStringLiteral("5"));

    b.clear();
    // Two halves fill the character bound exactly, so the single "y" after them is what pushes out
    // the first half.
    const QString half(OutputBuffer::kMaxChars / 2, QLatin1Char('x'));
    b.append(half);
    b.append(half);
    b.append(QStringLiteral("y"));
    // The count is 1 and not 6, because clear() also forgets the five lines dropped before.
    EXPECT_EQ(b.droppedLines(), 1);
    // A single line beyond the bound still stays: it is the newest.
    b.append(QString(OutputBuffer::kMaxChars + 1, QLatin1Char('z')));
    // The oversized line drove out the remaining half and the "y". The newest line is exempt from
    // the bound, or a long line would leave nothing to show.
    EXPECT_EQ(b.lines().size(), 1u);

    b.clear();
    b.append(QStringLiteral("ä<br>"));
    b.setPartial(QStringLiteral("half"));
    // The source holds finished lines only, as UTF-8, each ended by a carriage return and a line
    // feed. The partial text set above is not in it.
    EXPECT_EQ(b.sourceBytes(), QByteArray("\xc3\xa4<br>\r\n"));
    b.append(QStringLiteral("runs on <\\br>"));
    b.append(QStringLiteral("a<br>b"));
    b.setPartial(QStringLiteral("half"));
    // A break tag at the end of a line becomes a line feed, as after "ä". A line that does not end
    // in one is joined to the next by a blank, as the two after it are, and a break tag inside a
    // line stays. Unlike the source, the page also shows the partial text.
    EXPECT_EQ(b.html(), QStringLiteral("ä\nruns on <\\br> a<br>b half"));
    b.append(QStringLiteral("half done<br>"));
    // The finished line replaces the unfinished start that was shown for it; otherwise "half"
    // would appear twice.
    EXPECT_EQ(b.partial(), QString());
}

// ---- the commands ----------------------------------------------------------------

struct Commands : ::testing::Test {
    TempDir dir;
    ScriptedDocument document;
    RecordingPane pane;
    RecordingSettingsDialog dialog;
    RecordingLauncher launcher;
    core::InterfaceLanguage language;
    RecordingMenu menu;
    // Declared last, so it is destroyed first, while the document, pane, launcher and menu it
    // points to still exist.
    std::unique_ptr<ExecuteCommands> commands;

    void SetUp() override {
        // The "cache" folder is not made here: showing the source has to create it. The menu is
        // handed over already at construction, which sets the state of the items before the first
        // report of a change.
        commands = std::make_unique<ExecuteCommands>(execute::ExecuteServices{
            &document, &pane, &dialog, &launcher, dir.path("execute.ini"), dir.path("cache/sourcetmp.html"),
            "/opt/quillmark/bin/quillmark", &language, &menu});
    }
    void configure(const QString& code, const QString& command, const char* save, const char* dos) {
        platform::IniFile ini(dir.path("execute.ini"));
        ini.writeString(code, "command", command);
        // A null leaves the key alone and does not remove it, so a value written by an earlier
        // configure() for the same section stays in force.
        if (save) ini.writeString(code, "save", save);
        if (dos) ini.writeString(code, "dos", dos);
    }
    QString script(const QString& name, const QByteArray& text) {
        const QString path = dir.write(name, text);
        // Without the owner's execute permission the script could not be started by its path
        // alone.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Runs the event loop until the runner is done and the last render is out.
    void waitRun(int ms = 20000) {
        QElapsedTimer t;
        t.start();
        // The second condition makes the loop last two render intervals even if the program has
        // already ended or never started.
        while ((commands->runner().isRunning() || t.elapsed() < 2 * ExecuteCommands::kRenderIntervalMs) &&
               t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(500);
        }
        QCoreApplication::processEvents();
        // The last output may have set a render timer that has not fired yet. Sleeping past its
        // interval and handling events once more brings that page out before a test looks at it.
        QThread::msleep(2 * ExecuteCommands::kRenderIntervalMs);
        QCoreApplication::processEvents();
    }
    // The finished lines as stored, each with its break tag; a line still being written is not
    // among them.
    QStringList buffer() const { return {commands->output().lines().begin(), commands->output().lines().end()}; }
    // The lines of the note box above the output.
    QStringList notes() const {
        // The note box is recognised by the opening of its font tag. A page without it has no
        // notes, which gives an empty list and not a list with an empty text.
        const QString open = QStringLiteral("color=\"#000000\">");
        const qsizetype at = pane.page.indexOf(open);
        if (at < 0) return {};
        const qsizetype from = at + open.size();
        // The box's text runs to the closing font tag, and its break tags separate the notes.
        return pane.page.mid(from, pane.page.indexOf(QStringLiteral("</font>"), from) - from).split(QStringLiteral("<br>"));
    }
};

TEST_F(Commands, WithoutAHighlighterCodeNothingRunsAndTheKeySaysSoInTheStatusBar) {
    // A command is stored under the empty name on purpose: what stops the run must be the missing
    // code and not a missing command.
    configure("", "echo hi", "true", "true");
    EXPECT_FALSE(menu.enabled) << "a document without a highlighter starts with the items disabled";
    // As the items are disabled, the fake menu passes the key to the handler for disabled items,
    // and run() is never reached.
    menu.pressKey([&] { commands->run(); });
    // Called directly, past the disabled item, it must still open nothing.
    commands->editRunSettings();
    EXPECT_TRUE(dialog.openings.empty());
    EXPECT_TRUE(pane.calls.isEmpty());
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(document.saves, 0);
    EXPECT_EQ(menu.notes, QStringList{"Ohne Highlighter ist kein Befehl zum Ausführen eingestellt."});
    // The handler is already installed, so it has to look up the language when the key is pressed
    // and not when it was set.
    language.set(core::Language::English);
    menu.pressKey([&] { commands->run(); });
    EXPECT_EQ(menu.notes.back(), QStringLiteral("No command to execute is set for a document without a highlighter."));
}

TEST_F(Commands, TheItemsFollowTheDocumentSoTheKeyDoesWhatTheItemWould) {
    // Only PERL has a command, yet PHP enables the items below as well: a highlighter code is
    // enough, and a missing command is dealt with when the run is asked for.
    configure("PERL", "sh -c 'echo perl run'", nullptr, "true");
    // Each step is what the window reports: a load, a highlighter chosen, New.
    const struct {
        const char* code;
        bool enabled;
    } steps[] = {{"PERL", true}, {"", false}, {"PHP", true}, {"", false}, {"PERL", true}};
    for (const auto& step : steps) {
        document.code = step.code;
        commands->documentChanged();
        EXPECT_EQ(menu.enabled, step.enabled) << step.code;
    }
    // Enabled by the document, not by a menu's opening: the key runs the command.
    menu.pressKey([&] { commands->run(); });
    waitRun();
    EXPECT_EQ(buffer(), QStringList{"perl run<br>"});
    // The settings dialog's closing is a change too (its OK may have written a command).
    document.code = "";
    commands->documentChanged();
    document.code = "C";
    // No documentChanged() reports the new code, so the items can only be enabled again by
    // editRunSettings() itself, after the dialog has closed.
    commands->editRunSettings();
    EXPECT_TRUE(menu.enabled);
}

TEST_F(Commands, LoadingAnotherFileClearsTheOldRunsOutputAndWhatItStillWrites) {
    // The second between the two lines leaves time to change the document in the middle of the
    // run. The exit status 4 would give a note if the run still counted.
    const QString slow = script("slow.sh", "#!/bin/sh\necho first\nsleep 1\necho late\nexit 4\n");
    configure("BAT", slow, nullptr, "true");
    document.code = "BAT";
    document.fileName = dir.path("one.bat");
    commands->run();
    // Waits for the first line for at least two seconds if need be; the ASSERT below then stops
    // the test if it has not come.
    for (int i = 0; i < 400 && buffer().isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    ASSERT_EQ(buffer(), QStringList{"first<br>"});
    // Saved again or given another highlighter under the same name: the output stays.
    commands->documentChanged();
    EXPECT_EQ(buffer(), QStringList{"first<br>"});
    // Another file is loaded while the run still collects.
    document.fileName = dir.path("two.pl");
    document.code = "PERL";
    // The file name is what tells another document from the same one: with the name unchanged the
    // buffer stayed, with a new one it is emptied at once, before the program has ended.
    commands->documentChanged();
    EXPECT_TRUE(buffer().isEmpty());
    EXPECT_FALSE(pane.page.contains("first"));
    // The old program is given time to write its second line and to end, so that the checks below
    // would catch either one.
    waitRun();
    EXPECT_TRUE(buffer().isEmpty()) << "the old run's later lines are not shown";
    EXPECT_FALSE(pane.page.contains("late"));
    EXPECT_TRUE(notes().isEmpty()) << "nor how it ended";
    // New: the document has no name any more.
    document = {};
    document.code = "BAT";
    document.fileName = dir.path("one.bat");
    commands->run();
    waitRun();
    // The same script run to its end with its document unchanged does give both lines, so the
    // empty buffer above came from the change of file.
    ASSERT_EQ(buffer(), (QStringList{"first<br>", "late<br>"}));
    // Losing the name counts as a change of document too, even though the highlighter code is
    // still the same.
    document.fileName.clear();
    commands->documentChanged();
    EXPECT_TRUE(buffer().isEmpty());
    EXPECT_TRUE(notes().isEmpty());
}

TEST_F(Commands, ACommandWithAZeroByteIsRefusedWithAMessageNamingCodeAndFile) {
    // The length has to be given, because a plain literal would end at the zero byte. It is 7
    // bytes for the section, 27 for the command line with its zero byte and 9 for the last line:
    // 43.
    const QString ini = dir.write("execute.ini", QByteArray("[perl]\ncommand=echo safe\0rm -rf x\ndos=true\n", 43));
    document.code = "PERL";
    document.fileName = dir.path("a.pl");
    try {
        commands->run();
        ADD_FAILURE() << "the command ran";
    } catch (const execute::CommandWithZeroByte& e) {
        // The exception is worded in both languages after it was caught, so it carries the code
        // and the path and not a finished message.
        EXPECT_EQ(e.message(core::Language::German),
                  "Der Befehl für \"PERL\" in " + ini +
                      " enthält ein Null-Byte; ein Programm kann es nicht erhalten, daher wird nichts ausgeführt.");
        EXPECT_EQ(e.message(core::Language::English),
                  "The command for \"PERL\" in " + ini +
                      " contains a zero byte, which no program can be given, so nothing is run.");
    }
    EXPECT_FALSE(commands->runner().isRunning());
    // The refusal comes before the pane is opened, so the output of an earlier run would not be
    // lost to it.
    EXPECT_TRUE(pane.calls.isEmpty());
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(Commands, TheSettingsDialogOpensWithItsCaptionAndWithoutACommandInsteadOfARun) {
    // The code is in small letters. The caption shows it in capitals, while the dialog is handed
    // the code as the document gives it.
    document.code = "php";
    commands->editRunSettings();
    // The section exists but its command is empty, which leads run() to the dialog. Although
    // "save" is true, the document is not saved, since nothing is going to run.
    configure("PHP", "", "true", "true");
    commands->run();
    ASSERT_EQ(dialog.openings.size(), 2u);
    for (const auto& o : dialog.openings) {
        EXPECT_EQ(o.caption, QStringLiteral("Einstellungen für \"PHP\""));
        EXPECT_EQ(o.iniPath, dir.path("execute.ini"));
        EXPECT_EQ(o.code, QStringLiteral("php"));
    }
    language.set(core::Language::English);
    commands->editRunSettings();
    EXPECT_EQ(dialog.openings.back().caption, QStringLiteral("Config's for \"PHP\""));
    EXPECT_EQ(document.saves, 0);
    EXPECT_TRUE(pane.calls.isEmpty());
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(Commands, SaveComesFirstAndTheRunUsesTheNameAndSectionAfterIt) {
    // "save" without "dos": a detached start of the expanded command.
    configure("PERL", "editor %FULLFILENAME_W% %FILEPATH_W%", "TRUE", nullptr);
    configure("PHP", "unused", "true", "false");
    document.code = "PERL";
    document.onSave = [&] {
        // Save As under a new name; the code the name gives has its own "dos".
        document.fileName = "/w/new name.php";
        document.code = "PHP";
        return true;
    };
    // The program is "editor", so the command read from PERL before the save is kept, although the
    // code is PHP afterwards. The placeholders are filled in after the save and give "/w/new
    // name.php" and "/w".
    commands->run();
    EXPECT_EQ(document.saves, 1);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program, QStringLiteral("editor"));
    EXPECT_EQ(launcher.started[0].args, (QStringList{"/w/new name.php", "/w"}));
    // The test counts on "/w" not existing: the start then falls back to the current folder.
    EXPECT_EQ(launcher.started[0].workDir, QDir::currentPath());
    EXPECT_TRUE(pane.calls.isEmpty());  // the pane and its buffer are not touched

    // A cancelled Save As leaves no file to run on: nothing starts, captured or detached.
    for (const char* dos : {"false", "true"}) {
        configure("PERL", "editor %FULLFILENAME_W% %FILEPATH_W%", "TRUE", dos);
        launcher.started.clear();
        // The reset also brings back the default save step, which reports a cancelled Save As, and
        // sets the count of saves to zero, so one save is expected in each round.
        document = {};
        document.code = "PERL";
        commands->run();
        EXPECT_EQ(document.saves, 1);
        EXPECT_TRUE(launcher.started.empty()) << dos;
        EXPECT_FALSE(commands->runner().isRunning()) << dos;
        EXPECT_TRUE(pane.calls.isEmpty()) << dos;
    }
    // Without "save" the unnamed document runs, each placeholder an empty argument.
    configure("PERL", "editor %FULLFILENAME_W% %FILEPATH_W%", "false", "false");
    commands->run();
    ASSERT_EQ(launcher.started.size(), 1u);
    // The two placeholders give two empty arguments. Dropping them would shift the positions of
    // the arguments after them.
    EXPECT_EQ(launcher.started[0].args, (QStringList{"", ""}));
    configure("PERL", "editor %FULLFILENAME_W% %FILEPATH_W%", "TRUE", nullptr);

    // A save that fails ends the command there: nothing starts.
    launcher.started.clear();
    // The return type has to be written out: a lambda that only throws would return void and could
    // not be stored as a step that returns bool.
    document.onSave = []() -> bool { throw platform::FileError(platform::FileError::Kind::Create, "/w/x.pl"); };
    // run() lets the error through to its caller, where it can be shown, and does not take it for
    // a cancelled save.
    EXPECT_THROW(commands->run(), platform::FileError);
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(Commands, ACapturedRunOpensThePaneAndShowsEachLineWithItsBreak) {
    // The backslashes are halved twice, by C++ and by Python, so the fourth line is printed with
    // one. The flush keeps the order, because the bytes after it bypass Python's text layer.
    const QString py = script("three.py",
                              "import sys\n"
                              "print('one')\nprint('<b>two')\nprint('three<br>')\nprint('four<\\\\br>')\n"
                              "sys.stdout.flush()\n"
                              "sys.stdout.buffer.write(b'utf8 \\xc3\\xa4\\ncp1252 \\xe4 \\x80\\nlast')\n");
    configure("PERL", "python3 %FULLFILENAME_W%", nullptr, "true");
    document.code = "PERL";
    document.fileName = py;
    commands->run();
    EXPECT_EQ(document.saves, 0);
    // This is already so when run() returns, before the event loop has turned again: the pane is
    // folded, then opened, with events handled after each step, and then a first page is shown.
    EXPECT_EQ(pane.calls.mid(0, 5), (QStringList{"minimize", "events", "restore", "events", "page"}));
    waitRun();
    // A break tag is added to a line unless it ends in one already, and the form with the
    // backslash counts as one. Bytes that are valid UTF-8 are read as such; otherwise the line is
    // taken as cp1252, where e4 is "ä" and 80 is "€". The "last" without a line feed still becomes
    // a line when the program ends.
    EXPECT_EQ(buffer(), (QStringList{"one<br>", "<b>two<br>", "three<br>", "four<\\br>", "utf8 ä<br>",
                                     "cp1252 ä €<br>", "last<br>"}));
    EXPECT_TRUE(pane.page.endsWith("<body>one\n<b>two\nthree\nfour<\\br> utf8 ä\ncp1252 ä €\nlast\n"))
        << pane.page.toStdString();
    EXPECT_EQ(notes(), QStringList{}) << "a program that ended well gets no note";
    EXPECT_FALSE(pane.page.contains("<table")) << pane.page.toStdString();
}

TEST_F(Commands, ARunThatEndsByItselfGetsOneNoteOutsideTheBufferWithItsExitInTheInterfaceLanguage) {
    // The signal's name comes from the system, so the expected note takes it from there as well
    // and does not depend on the locale.
    const QString killed = QString::fromLocal8Bit(::strsignal(SIGKILL));
    // An empty note means that none is expected: status 0 is the one ending that passes without a
    // word. In the third case the shell kills itself, so the run ends by a signal and has no exit
    // status.
    const struct {
        const char* command;
        QString line, german, english;
    } cases[] = {
        {"sh -c 'echo fine'", "fine", "", ""},
        {"sh -c 'echo failed; exit 3'", "failed", "Das Programm endete mit dem Status 3.",
         "The program ended with status 3."},
        {"sh -c 'echo dying; kill -KILL $$'", "dying", "Das Programm wurde durch das Signal 9 (" + killed + ") beendet.",
         "The program was ended by signal 9 (" + killed + ")."},
    };
    document.code = "BAT";
    for (const auto& c : cases) {
        configure("BAT", c.command, nullptr, "true");
        language.set(core::Language::German);
        commands->run();
        waitRun();
        EXPECT_EQ(buffer(), QStringList{c.line + "<br>"}) << c.command;
        EXPECT_EQ(notes(), c.german.isEmpty() ? QStringList() : QStringList{c.german}) << c.command;
        // The run is over by now. The change of language alone must show the note anew in English,
        // without running the program again.
        language.set(core::Language::English);
        waitRun();
        EXPECT_EQ(notes(), c.english.isEmpty() ? QStringList() : QStringList{c.english}) << c.command;
        commands->showOutputSource();
        // The source is the one line and its line end, so the note on how the program ended is not
        // in it.
        EXPECT_EQ(dir.read("cache/sourcetmp.html"), (c.line + "<br>\r\n").toUtf8()) << c.command;
    }
}

TEST_F(Commands, ANameWithShellCharactersReachesTheProgramAsData) {
    // Printing each argument in Python's quoted form keeps a line feed inside a name on one output
    // line, so one line stands for one argument.
    const QString echo = script("args.py", "import sys\nfor a in sys.argv[1:]: print(repr(a))\n");
    // Only the folder has to exist, since the program starts in it. The file itself is never
    // opened.
    QDir().mkpath(dir.path("odd $dir; `x`"));
    const QString name = dir.path("odd $dir; `x`/it's \"a\" *;\nfile.pl");
    configure("PERL", "python3 " + echo + " %FULLFILENAME_W% \"%FILENAME_P_W%\" %FILEPATH_D%", nullptr, "true");
    document.code = "PERL";
    document.fileName = name;
    commands->run();
    waitRun();
    // Builds what Python prints for such a text. The backslashes are doubled first; done later,
    // those added for the quotes and the line feed would be doubled too.
    const auto repr = [](QString s) {
        return "'" + s.replace("\\", "\\\\").replace("'", "\\'").replace("\n", "\\n") + "'<br>";
    };
    EXPECT_EQ(buffer(), (QStringList{repr(name), repr("it's \"a\" *;\nfile"), repr(dir.path("odd $dir; `x`"))}));
}

TEST_F(Commands, ANewRunReplacesARunStillGoingAlsoWhenItsProgramCannotStart) {
    // With exec the shell turns into the sleep, so the old program would go on for a minute if the
    // new run did not end it.
    const QString slow = script("slow.sh", "#!/bin/sh\necho old\nexec sleep 60\n");
    configure("BAT", slow, nullptr, "true");
    document.code = "BAT";
    commands->run();
    for (int i = 0; i < 400 && buffer().isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    ASSERT_EQ(buffer(), QStringList{"old<br>"});
    // The path is not quoted, so it is split at its blanks. The program asked for is the part up
    // to "no", which does not exist.
    configure("BAT", dir.path("no such program") + " x", nullptr, "true");
    commands->run();
    waitRun();
    // The old run must have ended although the new program never started; otherwise its later
    // lines would land in the output of the new run.
    EXPECT_FALSE(commands->runner().isRunning());
    EXPECT_TRUE(buffer().isEmpty());
    EXPECT_FALSE(pane.page.contains("old"));
}

TEST_F(Commands, AProgramThatCannotStartIsNamedInOneLineThatSaysWhyInTheInterfaceLanguage) {
    QDir().mkpath(dir.path("a folder"));
    // The opening quote is here and the closing one in each case below, so that a blank in the
    // file's name does not split the command.
    const QString quoted = "'" + dir.path() + "/";  // the scratch folder, in single quotes
    // script() makes the file executable, so the start gets past the permission check and fails on
    // the file's contents, which the system reports as ENOEXEC.
    script("no format", "neither a script nor a program\n");
    dir.write("plain.sh", "#!/bin/sh\necho hi\n");  // no execute permission
    // "café" in Latin-1, in a folder that is not there: the document itself is the program.
    const QString latin1 = platform::fileNameOf(QFile::encodeName(dir.path("gone/caf")) + "\xe9");
    // For this reason the message takes the system's own text, so it is the same in both
    // languages.
    const QString noFormat = QString::fromLocal8Bit(std::strerror(ENOEXEC));
    const struct {
        QString command, document, program;
        QString german, english;  // after "Das Programm "<program>" kann nicht gestartet werden: ", resp. English
    } cases[] = {
        {"quillmark-no-such-program x", "", "quillmark-no-such-program", "Es wurde nicht gefunden.",
         "it was not found."},
        {"%FULLFILENAME_W%", latin1, dir.path("gone/café"), "Es wurde nicht gefunden.", "it was not found."},
        {quoted + "plain.sh'", "", dir.path("plain.sh"), "Es ist nicht ausführbar.", "it is not executable."},
        {quoted + "a folder' x", "", dir.path("a folder"), "Es ist nicht ausführbar.", "it is not executable."},
        {quoted + "no format'", "", dir.path("no format"), noFormat, noFormat},
    };
    document.code = "BAT";
    for (const auto& c : cases) {
        configure("BAT", c.command, nullptr, "true");
        document.fileName = c.document;
        language.set(core::Language::German);
        commands->run();
        waitRun();
        EXPECT_TRUE(buffer().isEmpty());
        const QString german = "Das Programm \"" + c.program + "\" kann nicht gestartet werden: " + c.german;
        // The page is HTML, so the quotes and other special characters of the line are escaped
        // there, and the expected text has to be escaped alike.
        EXPECT_TRUE(pane.page.contains(german.toHtmlEscaped())) << pane.page.toStdString();
        language.set(core::Language::English);
        waitRun();
        const QString english = "The program \"" + c.program + "\" cannot be started: " + c.english;
        EXPECT_TRUE(pane.page.contains(english.toHtmlEscaped())) << pane.page.toStdString();
        // Not one break tag in the page means that the message stands alone, with neither a second
        // note nor a line of output.
        EXPECT_EQ(pane.page.count("<br>"), 0) << "one line: " << pane.page.toStdString();
    }
    // A command that names no program (an unsaved document as the program).
    configure("BAT", "%FULLFILENAME_W%", nullptr, "true");
    // Without a file name the placeholder gives an empty program name. The language is still
    // English from the last round of the loop.
    document.fileName.clear();
    commands->run();
    waitRun();
    EXPECT_TRUE(pane.page.contains("The command names no program.")) << pane.page.toStdString();
}

TEST_F(Commands, AFolderThatCannotBeEnteredIsNamedInsteadOfTheProgram) {
    if (::geteuid() == 0) GTEST_SKIP() << "root enters any folder";
    QDir().mkpath(dir.path("locked"));
    configure("BAT", "sh -c true", nullptr, "true");
    document.code = "BAT";
    document.fileName = dir.path("locked/run.bat");
    // Without the execute permission a folder can be listed but not entered, so the start fails on
    // the way to the working folder and not at "sh".
    QFile::setPermissions(dir.path("locked"), QFile::ReadOwner | QFile::WriteOwner);
    commands->run();
    waitRun();
    // Given back before the checks, so that the scratch folder can be removed whatever their
    // result.
    QFile::setPermissions(dir.path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString line = "Das Programm \"sh\" kann nicht gestartet werden: Der Ordner \"" + dir.path("locked") +
                         "\" kann nicht betreten werden.";
    EXPECT_TRUE(pane.page.contains(line.toHtmlEscaped())) << pane.page.toStdString();
}

TEST_F(Commands, AFloodIsRenderedInFewPagesAndBoundedWithANoteOutsideTheBuffer) {
    const qsizetype total = OutputBuffer::kMaxLines + 2500;
    const QString py = script("flood.py", "import sys\nfor i in range(" + QByteArray::number(total) +
                                              "): sys.stdout.write('line %d\\n' % i)\n");
    configure("PERL", "python3 " + py, nullptr, "true");
    document.code = "PERL";
    commands->run();
    waitRun();
    EXPECT_EQ(commands->output().droppedLines(), 2500);
    EXPECT_EQ(buffer().last(), QStringLiteral("line %1<br>").arg(total - 1));
    // Thousands of lines in fewer than 200 pages: rendering waits for an interval and then shows
    // what has gathered. A page for each line would keep the window busy with old states.
    EXPECT_LT(pane.pages, 200) << "renders are coalesced, not one per line";
    EXPECT_TRUE(pane.page.contains("Nur die letzten 10000 Zeilen der Ausgabe werden behalten; 2500 frühere Zeilen"));
    EXPECT_TRUE(pane.page.endsWith(QStringLiteral("line %1\n").arg(total - 1)));

    // Show source writes the buffer exactly, without the note, and opens it in a new instance.
    commands->showOutputSource();
    const QByteArray source = dir.read("cache/sourcetmp.html");
    EXPECT_TRUE(source.startsWith("line 2500<br>\r\nline 2501<br>\r\n"));
    EXPECT_TRUE(source.endsWith(QStringLiteral("line %1<br>\r\n").arg(total - 1).toUtf8()));
    EXPECT_FALSE(source.contains("Zeilen"));
    ASSERT_EQ(launcher.started.size(), 1u);
    // The program started is the path given in the services, so the source opens in another
    // instance of the editor itself.
    EXPECT_EQ(launcher.started[0].program, QStringLiteral("/opt/quillmark/bin/quillmark"));
    EXPECT_EQ(launcher.started[0].args, QStringList{dir.path("cache/sourcetmp.html")});
}

TEST_F(Commands, ShowSourceThatCannotWriteThrowsAndStartsNothing) {
    // The file takes the place of the folder that showing the source would create, so writing
    // fails.
    dir.write("cache", "a file where the folder should be");
    EXPECT_THROW(commands->showOutputSource(), platform::FileError);
    // The write comes before the start; otherwise a new instance would open a file that is not
    // there.
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(Commands, CollectionStopsAfterFiveSecondsAndThePaneSaysSoUntilTheStopCommandEndsTheProgram) {
    // The script leaves its process number in a file for the checks below, starts a child of its
    // own and writes a line each half second without end.
    const QString sh = script("ticker.sh", "#!/bin/sh\necho $$ > " + QFile::encodeName(dir.path("pid")) +
                                               "\nsleep 1001 &\nwhile :; do echo tick; sleep 0.5; done\n");
    configure("BAT", sh, nullptr, "true");
    document.code = "BAT";
    language.set(core::Language::English);
    // Setting the language changes the menu caption at once, with no run needed.
    EXPECT_EQ(pane.stopCaption, QStringLiteral("Stop program"));
    QElapsedTimer t;
    t.start();
    commands->run();
    // This returns although the script never ends: once collection has stopped, the runner no
    // longer counts as running.
    waitRun();
    // The lower bound leaves the timer a tenth of a second of play; the upper one allows for a
    // slow machine and for the waits in waitRun().
    EXPECT_GE(t.elapsed(), 4900);
    EXPECT_LT(t.elapsed(), 8000);
    // Five seconds at two lines a second make about ten, with two either way for timing.
    EXPECT_GE(buffer().size(), 8);
    EXPECT_LE(buffer().size(), 12);
    EXPECT_EQ(notes(), QStringList{"Output was collected for the first 5 seconds only; the program goes on running unseen."});
    commands->showOutputSource();
    EXPECT_FALSE(dir.read("cache/sourcetmp.html").contains("collected"));

    // Unseen, it goes on with its child, until the pane's stop command ends them all.
    const pid_t group = pid_t(dir.read("pid").trimmed().toInt());
    // At least the shell and its long sleep; the short sleep between two ticks may be there as a
    // third.
    EXPECT_GE(groupMembers(group).size(), 2u);
    commands->stopProgram();
    EXPECT_TRUE(groupGone(group));
    waitRun();
    // The first half of the note stays, because the output is still incomplete. Only what it says
    // about the program changes.
    EXPECT_EQ(notes(), QStringList{"Output was collected for the first 5 seconds only; the program was stopped afterwards."});
    language.set(core::Language::German);
    EXPECT_EQ(pane.stopCaption, QStringLiteral("Programm beenden"));
    EXPECT_TRUE(pane.page.contains("danach wurde das Programm beendet.")) << pane.page.toStdString();
}

TEST_F(Commands, TheStopCommandAndClosingTheWindowEndTheRunWithItsWholeGroup) {
    // Three processes make up the group: the shell, "yes" and the sleep. The final wait keeps the
    // shell alive, and "up" is written only after the process number is stored and both children
    // are started.
    const QString sh = script("group.sh", "#!/bin/sh\necho $$ > " + QFile::encodeName(dir.path("pid")) +
                                              "\nyes > /dev/null &\nsleep 1001 &\necho up\nwait\n");
    configure("BAT", sh, nullptr, "true");
    document.code = "BAT";
    // Both ways run through the same steps. Closing has no note to check, as the window that would
    // show it is going away.
    const struct {
        const char* way;
        void (ExecuteCommands::*command)();
        const char* note;
    } ways[] = {
        {"stop command", &ExecuteCommands::stopProgram, "Das Programm wurde beendet."},
        {"window closes", &ExecuteCommands::closing, nullptr},
    };
    for (const auto& way : ways) {
        // Without this the second round could read the number of the group that was ended in the
        // first.
        QFile::remove(dir.path("pid"));
        commands->run();
        // Once "up" has arrived, the file with the process number is complete and the three
        // processes exist, so they can be counted.
        for (int i = 0; i < 400 && buffer().isEmpty(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(5);
        }
        ASSERT_EQ(buffer(), QStringList{"up<br>"}) << way.way;
        const pid_t group = pid_t(dir.read("pid").trimmed().toInt());
        EXPECT_EQ(groupMembers(group).size(), 3u) << way.way;
        QElapsedTimer t;
        t.start();
        (commands.get()->*way.command)();
        EXPECT_LT(t.elapsed(), 1500) << way.way;
        // Ending only the shell would leave "yes" and the sleep running with nobody to stop them.
        EXPECT_TRUE(groupGone(group)) << way.way;
        EXPECT_FALSE(commands->runner().hasProgramLeft()) << way.way;
        waitRun();
        if (way.note) {
            EXPECT_EQ(notes(), QStringList{way.note}) << way.way;
        }
    }
    // With nothing going, the stop command changes nothing.
    const int pages = pane.pages;
    commands->stopProgram();
    waitRun();
    // No new page either: the note on how the last run ended stays as it was.
    EXPECT_EQ(pane.pages, pages);
}

TEST_F(Commands, ADetachedRunStaysIndependentOfTheWindow) {
    // Starts as the window's launcher does.
    struct Detaching : core::Launcher {
        // The other tests use a launcher that only records. This one really starts the program, so
        // that its life after the window can be observed.
        void startDetached(const QString& program, const QStringList& args, const QString& workDir) override {
            QProcess::startDetached(program, args, workDir);
        }
        void openWithDefaultHandler(const QString&) override {}
    } system;
    // Replaces the commands that SetUp() made, so that they use the local launcher.
    commands = std::make_unique<ExecuteCommands>(execute::ExecuteServices{
        &document, &pane, &dialog, &system, dir.path("execute.ini"), dir.path("cache/sourcetmp.html"), "quillmark",
        &language});
    // The file name is relative, so it lands in the scratch folder only if the program starts in
    // the document's folder. With exec the sleep keeps the shell's process number, and the number
    // in the file stays the right one.
    configure("BAT", "sh -c 'echo $$ > detached.pid; exec sleep 1001'", nullptr, "false");
    document.code = "BAT";
    document.fileName = dir.path("run.bat");
    commands->run();
    for (int i = 0; i < 300 && !QFile::exists(dir.path("detached.pid")); ++i) QThread::msleep(10);
    // The shell creates the file before it writes the number into it, so a short wait follows its
    // appearance.
    QThread::msleep(50);
    const pid_t pid = pid_t(dir.read("detached.pid").trimmed().toInt());
    ASSERT_GT(pid, 0);
    commands->closing();
    // Destroyed here and not with the fixture, for two reasons: the launcher it points to lives
    // only in this test, and the destructor too must leave the detached program alone.
    commands.reset();
    // Gives a signal, if one had been sent, the time to take effect before the program is looked
    // for.
    QThread::msleep(100);
    const std::vector<pid_t> running = groupMembers(::getpgid(pid));
    EXPECT_NE(std::find(running.begin(), running.end(), pid), running.end()) << "the detached program runs on";
    ::kill(pid, SIGKILL);
}

TEST_F(Commands, ProgramsRunInTheDocumentsFolderWithTheShellsQuoting) {
    QDir().mkpath(dir.path("sub dir"));
    // The apostrophe and the blank in the name would upset the quoting if the name were pasted
    // into the command as text.
    const QString file = dir.write("sub dir/it's here.pl", "contents\n");
    // Single quotes group the script; its argument is the name relative to the folder.
    configure("PERL", "sh -c 'pwd; i=0; while [ $i -lt 2 ]; do cat \"$1\"; i=$((i+1)); done' sh %FILENAME_W%", nullptr,
              "true");
    document.code = "PERL";
    document.fileName = file;
    commands->run();
    waitRun();
    // The folder is compared with links resolved, since the scratch folder may be reached through
    // one. The file's line comes twice from the loop in the script, which shows that its
    // semicolons and variables reached the shell untouched.
    EXPECT_EQ(buffer(), (QStringList{QDir(dir.path("sub dir")).canonicalPath() + "<br>", "contents<br>", "contents<br>"}));

    // Detached runs start there as well; an unsaved document, or one whose folder is gone, where we are.
    configure("PERL", "prog %FILENAME_W%", nullptr, "false");
    const struct {
        QString fileName, folder;
    } cases[] = {
        {file, dir.path("sub dir")},
        {QString(), QDir::currentPath()},
        {dir.path("gone/x.pl"), QDir::currentPath()},
    };
    // The list of starts is emptied in each round, so entry 0 belongs to the case at hand.
    for (const auto& c : cases) {
        launcher.started.clear();
        document.fileName = c.fileName;
        commands->run();
        ASSERT_EQ(launcher.started.size(), 1u);
        EXPECT_EQ(launcher.started[0].workDir, c.folder) << c.fileName.toStdString();
    }
}

TEST_F(Commands, TheSplitterEventsFoldAndUnfold) {
    commands->paneFolded();
    commands->paneOpened();
    // Folding or opening by the splitter only sets the pane's state: no events are handled and no
    // page is shown, unlike at the start of a run.
    EXPECT_EQ(pane.calls, (QStringList{"minimize", "restore"}));
}

}  // namespace
