// The main window's lifecycle and document commands, driven as a user would.
#include "WindowFixture.h"
#include "tests/search/ScriptedSearchAnswerer.h"
#include "core/Accelerators.h"
#include "core/DesktopIdentity.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/QtTranslations.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/TextFile.h"
#include "platform/widgets/StatusPanels.h"
#include "app/MainWindow.h"
#include "tools/ToolDialogs.h"
#include "search/ConfirmReplaceDialog.h"
#include "tools/AboutBox.h"
#include "preview/HtmlView.h"
#include "platform/registry/RegFileStore.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QSet>
#include <QRegularExpression>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using core::Prompter;
using app::MainWindow;
using Answer = core::Prompter::Answer;

namespace {

// With no language setting the captions come out in German, so the bulk of the expected texts in
// these tests are German. The second half starts again with "US" stored and shows that the
// language decides both halves of the caption: "Unbekannt - Quillmark" becomes "Unknown - Editor".
TEST_F(WindowFixture, StartsEmptyWithTheCaptionOfTheLanguage) {
    start();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unbekannt - Quillmark"));
    EXPECT_EQ(form->editor()->textLength(), 0);
    EXPECT_FALSE(form->document().modified);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_NE(setting("LastWorkDir"), QStringLiteral("<no key>")) << "the first run creates the key";

    // The first window goes before the setting is changed, so the second start meets the stored
    // language as a fresh run would.
    form.reset();
    setSetting("Language", "US");
    start();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unknown - Editor"));
}

// The title the desktop shows: Qt appends a display name given to the
// application to every window title that does not already end with it.
QString titleShown(const QWidget& window) {
    const QString title = window.windowTitle();
    const QString name = QGuiApplication::applicationDisplayName();
    if (name == QCoreApplication::applicationName() || title.endsWith(name)) return title;
    return title + QStringLiteral(" \u2014 ") + name;
}

TEST_F(WindowFixture, EveryDialogShowsExactlyItsOwnTitle) {
    start({dir.path("page.html")});
    prompter.shown.clear();  // the open error of the missing file
    search::ConfirmReplaceDialog confirm(form.get());
    search::ConfirmRequest request;
    request.language = core::Language::English;
    request.searchText = QStringLiteral("x");
    // The request carries its own language, English here, while the window runs in German. The
    // expected titles below therefore mix the two languages on purpose.
    confirm.PrepareConfirmation(request);
    tools::AboutBox about(form.get());
    const std::pair<const QWidget*, QString> windows[] = {
        {form.get(), QStringLiteral("page.html - Quillmark")},
        {settingsDialog, QStringLiteral("Einstellungen")},
        {&confirm, QStringLiteral("Confirm replace")},
        {&about, QStringLiteral("Info")},
    };
    // For the titles to come out equal, either no separate display name may be set or each title
    // must already end with it. The three dialog titles do not end with the program's name, so
    // they are the ones that catch an unwanted suffix.
    for (const auto& [window, title] : windows) EXPECT_EQ(titleShown(*window), title);
}

TEST_F(WindowFixture, WindowAndDialogsShowTheProgramsIconAndNameTheirDesktopEntry) {
    core::useDesktopIdentity();
    start();
    // The casts give both pointers the one type the initializer list needs, since the window and
    // the settings dialog are of different classes.
    for (const QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(settingsDialog)}) {
        const QIcon icon = window->windowIcon();
        ASSERT_FALSE(icon.isNull()) << window->objectName().toStdString();
        // A QIcon may hand back a pixmap smaller than the size asked for, but does not enlarge a
        // smaller bitmap. Getting exactly 256 by 256 therefore shows that the icon has an image
        // for that size and not just the small ones.
        for (const int size : {16, 32, 256}) EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size)) << size;
    }
    EXPECT_EQ(QGuiApplication::desktopFileName(), core::applicationId());
}

// Settings that cannot be written: errors are shown, the window still gets its texts.
TEST_F(WindowFixture, UnwritableSettingsLeaveAUsableWindow) {
    // Only the writing calls are replaced; reads still go to the base class and its file under
    // "ro", a folder this test does not create. Startup thus finds nothing stored and fails as
    // soon as it tries to write.
    struct ReadOnly : platform::RegFileStore {
        using RegFileStore::RegFileStore;
        [[noreturn]] static void fail() {
            // This error names no file path, so the user sees the short "Konnte Daten für 'x'
            // nicht setzen". The store in UnwritableSettingsNeverBlockAFileCommand adds a path and
            // a reason and gets the longer box about the settings file instead.
            throw platform::RegistryError(platform::RegistryError::Kind::WriteFailed, QStringLiteral("x"));
        }
        void createKey(const QString&) override { fail(); }
        void setValue(const QString&, const platform::RegValue&) override { fail(); }
        void updateKey(const QString&, const std::function<void(std::vector<platform::RegValue>&)>&) override {
            fail();
        }
    } readOnly(dir.path("ro/registry.reg"));
    // The window is built by hand here because it must be given the local store. Showing it and
    // running the event loop matters as much as building it: the caption gets its words only once
    // the window is shown, as the next test pins down.
    form = std::make_unique<MainWindow>(app::AppServices{&readOnly, &prompter, &launcher}, QStringList{});
    form->show();
    QApplication::processEvents();
    EXPECT_FALSE(prompter.kinds().isEmpty());
    // How many writes startup attempts is left open; what counts is that each box shown carries
    // this text and that nothing else, such as a question, comes up.
    for (const auto& shown : prompter.shown) EXPECT_EQ(shown.text, QStringLiteral("Konnte Daten für 'x' nicht setzen"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unbekannt - Quillmark"));
    form->document().modified = false;
    prompter.shown.clear();
    // The window belongs to the fixture and would outlive this test body, while the store it
    // points to is a local variable. It has to go first.
    form.reset();
}

TEST_F(WindowFixture, CaptionHasNoWordsBeforeTheWindowIsShown) {
    form = std::make_unique<MainWindow>(app::AppServices{&store, &prompter, &launcher}, QStringList{});
    // Both halves of the caption are still empty at this point, which leaves the bare separator.
    // The window is constructed but not shown, and no words of either language may be in it yet.
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" - "));
}

TEST_F(WindowFixture, StartWithAFileLoadsItUnderItsLongName) {
    QDir().mkpath(dir.path("docs"));
    dir.write("docs/readme.txt", "hello\r\nworld");
    const QString old = QDir::currentPath();
    // The current folder belongs to the whole process. It is changed only around the start, so
    // that the relative argument has something to resolve against, and put back at once so that
    // later tests are not affected.
    QDir::setCurrent(dir.path("docs"));
    // From inside "docs" this goes up one folder and back down into "docs". The document must end
    // up with the plain absolute path, without the "./.." detour, and that path also supplies the
    // folder stored in LastWorkDir.
    start({"./../docs/readme.txt"});
    QDir::setCurrent(old);
    EXPECT_EQ(form->document().fileName, dir.path("docs/readme.txt"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("readme.txt - Quillmark"));
    // Loading neither converts the CR LF nor adds a break after "world". A missing final break is
    // added to the file by saving, and not to the text by loading.
    EXPECT_EQ(editorText(), QByteArray("hello\r\nworld"));
    EXPECT_FALSE(form->document().modified);
    EXPECT_EQ(setting("LastWorkDir"), dir.path("docs"));
}

TEST_F(WindowFixture, StartWithAMissingFileShowsOneErrorAndKeepsTheName) {
    const QString missing = dir.path("new file.txt");
    // The name is kept although nothing could be read, so the later save needs no dialog and
    // creates the file. Until then the disk stays untouched, which the check for the missing file
    // pins down.
    start({missing});
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    EXPECT_EQ(prompter.shown[0].text, "Datei " + missing + " kann nicht geöffnet werden\r\nNo such file or directory");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("new file.txt - Quillmark"));
    EXPECT_EQ(form->editor()->textLength(), 0);
    EXPECT_FALSE(QFile::exists(missing));

    type("x");
    form->save();
    // The text is the single character "x"; saving ends the last line with a break, so two bytes
    // reach the disk.
    EXPECT_EQ(dir.read(missing), QByteArray("x\n"));
}

// Further arguments are named in one plain box, a line each, however many there are.
TEST_F(WindowFixture, FurtherArgumentsGetOnePlainBox) {
    dir.write("a.txt", "A\n");
    start({dir.path("a.txt"), "second"});
    ASSERT_EQ(prompter.kinds(), QStringList{"plain"});
    EXPECT_EQ(prompter.shown[0].text, core::programFile() + " second");
    EXPECT_EQ(form->document().fileName, dir.path("a.txt"));

    QStringList args{dir.path("a.txt")}, lines;
    // The first argument is the file to open and the 40 others are surplus. The box lists 25 of
    // them and sums up the remaining 15 as "(+15)", so it has 26 lines however many more are
    // given.
    for (int i = 1; i <= 40; ++i) {
        args << QStringLiteral("file %1").arg(i);
        if (i <= 25) lines << core::programFile() + QStringLiteral(" file %1").arg(i);
    }
    lines << QStringLiteral("\u2026 (+15)");
    prompter.shown.clear();
    start(args);
    ASSERT_EQ(prompter.kinds(), QStringList{"plain"});
    EXPECT_EQ(prompter.shown[0].text, lines.join('\n'));
}

TEST_F(WindowFixture, TypingMarksTheDocumentChanged) {
    dir.write("a.txt", "A\n");
    start({dir.path("a.txt")});
    EXPECT_FALSE(form->document().modified);
    type("b");
    EXPECT_TRUE(form->document().modified);
}

// The changed mark stays until the next load, clear or save, whatever undo
// and redo do: undone back to the text as loaded or saved, the document and
// the status bar still say "changed", and giving it up asks.
TEST_F(WindowFixture, UndoBackToTheSavedTextKeepsTheChangedMark) {
    // Panel 1 of the status bar shows "Verändert" while the document is changed and is empty
    // otherwise. It is checked together with the document's flag because the two could drift
    // apart.
    const auto panel = [&] { return form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(1); };
    const auto undo = [&] {
        form->undo();
        // Running the event loop lets whatever the undo has queued finish before the panel is
        // read.
        QApplication::processEvents();
    };
    const auto redo = [&] {
        form->redo();
        QApplication::processEvents();
    };
    const auto expectChanged = [&](const char* why) {
        EXPECT_TRUE(form->document().modified) << why;
        EXPECT_EQ(panel(), QStringLiteral("Verändert")) << why;
    };
    const QString file = dir.write("a.txt", "A\n");
    start({file});
    type("ab");
    QTest::keyClick(form->editor(), Qt::Key_Return);
    type("c");
    while (form->editor()->textLength() > 2) undo();
    // The loop above stops at two characters, the length of the loaded "A\n". It goes by length
    // and not by a number of steps, because how the editor groups "ab", the line break and "c"
    // into undo steps does not matter here.
    EXPECT_EQ(editorText(), QByteArray("A\n"));
    expectChanged("undone back to the text as loaded");
    redo();
    undo();
    expectChanged("redone and undone again");

    // No discards the text without saving. That the question comes at all is the point: the text
    // equals the file again, yet the document still counts as changed.
    prompter.answers = {Answer::No};
    form->newDocument();
    EXPECT_EQ(prompter.kinds(), QStringList{"yesnocancel"}) << "New asks about the undone changes";
    EXPECT_EQ(panel(), QString()) << "a clear takes the mark away";

    type("ab");
    // After New the document has no name, so this plain save goes through the file dialog and
    // takes the name from here.
    prompter.files = {dir.path("b.txt")};
    form->save();
    EXPECT_EQ(panel(), QString()) << "a save takes the mark away";
    type("x");
    undo();
    // Saving put a final break into the file but not into the editor, so undoing the "x" returns
    // to "ab" and not to "ab\n".
    EXPECT_EQ(editorText(), QByteArray("ab"));
    expectChanged("undone back to the save");
    prompter.answers = {Answer::No};
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(prompter.kinds().last(), QStringLiteral("yesnocancel")) << "closing asks";
}

// A recovered text is not what its file holds: undo back to it keeps the mark.
TEST_F(WindowFixture, UndoBackToARecoveredTextStaysChanged) {
    const QString file = dir.write("a.txt", "on disk\n");
    start();
    // The document is given the file's name and its current stamp but a different text. It
    // therefore counts as changed from the beginning, and an undo that returns to "recovered\n"
    // must not be mistaken for a return to what the disk holds.
    form->document().restore(file, "recovered\n", platform::CodePage::Utf8, false, platform::fileStamp(file));
    type("x");
    form->undo();
    QApplication::processEvents();
    EXPECT_EQ(editorText(), QByteArray("recovered\n"));
    EXPECT_TRUE(form->document().modified);
}

TEST_F(WindowFixture, CloseAsksOnlyForChangesAndFollowsTheAnswer) {
    const QString file = dir.write("a.txt", "old\n");
    start({file});
    EXPECT_TRUE(closeWindow()) << "no changes: no question";
    EXPECT_TRUE(prompter.shown.empty());

    start({file});
    type("new ");
    // Cancel must leave the window open with its text, and the next block goes on with that same
    // window: the "new " typed here is what the No below throws away.
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(prompter.shown.back().text,
              QStringLiteral("Der Text der Datei \"a.txt\" wurde verändert\r\n\r\nAktuelle Änderungen speichern ?"));
    // After loading, the caret stands at the start of the text, so typed characters land before
    // "old". Many expected texts in these tests rely on that.
    EXPECT_EQ(editorText(), QByteArray("new old\n"));

    prompter.answers = {Answer::No};
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(dir.read(file), QByteArray("old\n"));

    // Starting again reads the file afresh. It still holds "old\n" after the No above, so the Yes
    // that follows begins from the same contents.
    start({file});
    type("saved ");
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(dir.read(file), QByteArray("saved old\n"));
}

TEST_F(WindowFixture, CloseOfAnUnnamedDocumentGoesThroughSaveAs) {
    start();
    type("keep me");
    prompter.answers = {Answer::Yes};
    // An empty optional stands for a cancelled file dialog. Yes on an unnamed document leads to
    // Save As, and when no name comes back the close is given up as a whole: the text has been
    // saved nowhere, so the window has to stay.
    prompter.files = {std::nullopt};
    EXPECT_FALSE(closeWindow()) << "a cancelled Save As keeps the text";
    EXPECT_EQ(prompter.kinds(), (QStringList{"yesnocancel", "save"}));
    EXPECT_TRUE(form->document().modified);

    prompter.answers = {Answer::Yes};
    prompter.files = {dir.path("kept.txt")};
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(dir.read("kept.txt"), QByteArray("keep me\n"));
}

TEST_F(WindowFixture, CloseStaysOpenWhenTheSaveFails) {
    // The folder "gone" does not exist. The start reports that the file cannot be opened but keeps
    // the name, so a later save goes straight to that path, without a dialog, and fails there.
    start({dir.path("gone/a.txt")});
    prompter.shown.clear();
    type("text");
    prompter.answers = {Answer::Yes};
    // Yes alone is not enough to close. The save must also succeed, otherwise the only copy of the
    // text would disappear with the window.
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(prompter.kinds(), (QStringList{"yesnocancel", "error"}));
    EXPECT_EQ(prompter.shown[1].text,
              "Datei " + dir.path("gone/a.txt") + " kann nicht erstellt werden\r\nNo such file or directory");
    EXPECT_TRUE(form->document().modified);
}

TEST_F(WindowFixture, NewFollowsTheAnswer) {
    const QString file = dir.write("a.txt", "old\n");
    start({file});
    type("x");

    // The three answers are tried in turn on the same window: Cancel changes nothing, No clears
    // the text and the name without touching the file, and Yes depends on the save going through.
    prompter.answers = {Answer::Cancel};
    form->newDocument();
    EXPECT_EQ(form->document().fileName, file);
    EXPECT_EQ(editorText(), QByteArray("xold\n"));
    EXPECT_TRUE(form->document().modified);

    prompter.answers = {Answer::No};
    form->newDocument();
    EXPECT_EQ(form->document().fileName, QString());
    EXPECT_EQ(form->editor()->textLength(), 0);
    EXPECT_FALSE(form->document().modified);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unbekannt - Quillmark"));
    EXPECT_EQ(dir.read(file), QByteArray("old\n"));

    form->newDocument();  // unchanged: no question
    // The count is still two after the third New, because the document had just been cleared and
    // had nothing to lose.
    EXPECT_EQ(prompter.kinds(), (QStringList{"yesnocancel", "yesnocancel"}));

    type("y");
    prompter.answers = {Answer::Yes};
    // The cleared document has no name, so Yes opens Save As. Its cancellation has to stop New
    // before the text is cleared.
    prompter.files = {std::nullopt};
    form->newDocument();
    EXPECT_EQ(editorText(), QByteArray("y")) << "Save As cancelled: the command stops";
}

TEST_F(WindowFixture, OpenStartsInTheLastFolderAndRespectsCancel) {
    QDir().mkpath(dir.path("work"));
    const QString first = dir.write("work/first.txt", "1\n");
    const QString second = dir.write("second.txt", "2\n");
    start({first});

    prompter.files = {std::nullopt};
    form->openDocument();
    // For an open dialog the prompter records the folder it was asked to start in. That folder is
    // "work" because loading the file from the command line had already stored it.
    EXPECT_EQ(prompter.shown.back().text, dir.path("work"));
    EXPECT_EQ(form->document().fileName, first);

    type("changed ");
    prompter.files = {second};
    prompter.answers = {Answer::Cancel};
    form->openDocument();
    // The file is chosen first and the unsaved text is asked about afterwards. Cancel at the
    // second step therefore has to drop a choice already made, and the user is not bothered with
    // the question when the dialog itself is cancelled.
    EXPECT_EQ(prompter.kinds(), (QStringList{"open", "open", "yesnocancel"}));
    EXPECT_EQ(form->document().fileName, first) << "the chosen file is not opened";

    prompter.files = {second};
    prompter.answers = {Answer::No};
    form->openDocument();
    EXPECT_EQ(form->document().fileName, second);
    EXPECT_EQ(editorText(), QByteArray("2\n"));
    // LastWorkDir moves on once a file from another folder has been loaded, here from "work" to
    // the folder above it.
    EXPECT_EQ(setting("LastWorkDir"), dir.path());
    EXPECT_EQ(dir.read(first), QByteArray("1\n"));
}

// Open, the recent-files list and a drop: a file that cannot be loaded changes
// nothing, so the next Save still goes to the file the caption names.
TEST_F(WindowFixture, AFailedOpenChangesNothing) {
    const QString file = dir.write("a.txt", "text\n");
    QDir().mkpath(dir.path("folder"));
    // A FIFO without a writer never keeps the window waiting; a file beyond
    // what the editor holds is refused by its size, before it is read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("pipe.c")).constData(), 0600), 0);
    {
        QFile big(dir.path("big.txt"));
        // 3 << 30 is 3221225472 bytes or 3072 MB, well over the 2046 MB limit. The shift is done
        // in 64 bits because the result does not fit a 32-bit int. Resizing an empty file leaves a
        // hole, so the disk needs no such space. The block around it closes the file before any
        // window opens it.
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(3) << 30)) << "a sparse 3 GB file";
    }
    const struct {
        QString path;
        QString reason;
    } targets[] = {
        {dir.path("folder"), "Is a directory"},
        {dir.path("pipe.c"), "Quillmark öffnet keine Pipes (FIFOs) und keine Geräte, die erst auf Daten warten müssten."},
        {dir.path("big.txt"), "Die Datei ist größer als 2046 MB; mehr kann Quillmark nicht öffnen."},
    };
    // The three routes below capture this variable by reference, so each call sees the target the
    // loop has just put in. It holds any of the targets, not only the folder.
    QString folder;
    const std::function<void()> paths[] = {
        [&] {
            prompter.files = {folder};
            form->openDocument();
        },
        [&] {
            // The route through the recent files needs two steps: the path is put into the stored
            // list, then the menu is rebuilt from the settings so that the item File1 carries it.
            setSetting("OpenFile1", folder);
            form->showRecentFiles();
            form->findChild<QAction*>("File1")->trigger();
        },
        [&] { form->filesDropped({}, {folder}); },
    };
    for (const auto& target : targets)
    for (const auto& openFolder : paths) {
        folder = target.path;
        // Each of the three targets goes through each of the three routes, nine runs in all, and
        // each begins with a new window on the same small file.
        start({file});
        type("more ");
        // No permits the text to be discarded, but the discarding may only happen once the new
        // file has been loaded. The failed load must therefore leave "more text" in the editor and
        // still marked as changed.
        prompter.answers = {Answer::No};
        openFolder();
        // Only the last two boxes are compared because the route through the open dialog records
        // an "open" entry before them and the other two routes do not.
        EXPECT_EQ(prompter.kinds().mid(prompter.kinds().size() - 2), (QStringList{"yesnocancel", "error"}));
        EXPECT_EQ(prompter.shown.back().text, "Datei " + folder + " kann nicht geöffnet werden\r\n" + target.reason);
        EXPECT_EQ(form->document().fileName, file);
        EXPECT_EQ(editorText(), QByteArray("more text\n"));
        EXPECT_TRUE(form->document().modified);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("a.txt - Quillmark"));
        EXPECT_EQ(setting("LastWorkDir"), dir.path());

        form->save();
        EXPECT_EQ(dir.read(file), QByteArray("more text\n"));
        // The save above has just changed the file. It gets its first contents back, and the
        // window and the recorded boxes are cleared, so that the next run starts from the same
        // state.
        dir.write("a.txt", "text\n");
        form.reset();
        prompter.shown.clear();
    }
}

// Without "LastWorkDir" the open dialog starts where it was last used in this run.
TEST_F(WindowFixture, OpenDialogRemembersItsFolderWithinARun) {
    start();
    QDir().mkpath(dir.path("sub"));
    // The chosen file does not exist, so the load fails, yet the folder it was chosen in is still
    // remembered for the next dialog. This is the memory of the running window; the first dialog
    // shows that nothing was known before.
    prompter.files = {dir.path("sub/missing.txt")};
    form->openDocument();
    EXPECT_EQ(prompter.shown[0].text, QString()) << "nothing known yet: the dialog's own start";
    EXPECT_EQ(prompter.kinds(), (QStringList{"open", "error"}));
    prompter.files = {std::nullopt};
    form->openDocument();
    EXPECT_EQ(prompter.shown.back().text, dir.path("sub"));
}

TEST_F(WindowFixture, SaveAsAsksBeforeOverwriting) {
    const QString file = dir.write("page.htm", "<p>\n");
    const QString other = dir.write("other.txt", "other\n");
    start({file});

    prompter.files = {other};
    prompter.answers = {Answer::No};
    form->saveAs();
    // For a save dialog the prompter records the folder as the text and the suggested file name as
    // the preset. A named document thus offers its own name in its own folder.
    EXPECT_EQ(prompter.shown[0].text, dir.path());
    EXPECT_EQ(prompter.shown[0].preset, QStringLiteral("page.htm"));
    EXPECT_EQ(prompter.shown[1].text, "Datei \"" + other + "\" existiert schon !\r\n\r\nDatei überschreiben ?");
    // Refusing to overwrite ends the command: the other file keeps its contents, and the document
    // keeps its old name, so the next plain save does not go to the refused file.
    EXPECT_EQ(dir.read(other), QByteArray("other\n"));
    EXPECT_EQ(form->document().fileName, file);

    prompter.files = {other};
    prompter.answers = {Answer::Yes};
    form->saveAs();
    EXPECT_EQ(dir.read(other), QByteArray("<p>\n"));
    EXPECT_EQ(form->document().fileName, other);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("other.txt - Quillmark"));
    EXPECT_EQ(dir.read(file), QByteArray("<p>\n")) << "the old file stays as it was";
}

TEST_F(WindowFixture, SaveAsOfAnUnnamedDocumentStartsInTheLastFolder) {
    // The folder has to be stored before the start, as if left by an earlier run. The dialog then
    // begins there with no name suggested, and since "new.txt" does not exist yet, no overwrite
    // question follows.
    setSetting("LastWorkDir", dir.path());
    start();
    type("abc");
    prompter.files = {dir.path("new.txt")};
    form->save();
    ASSERT_EQ(prompter.kinds(), QStringList{"save"});
    EXPECT_EQ(prompter.shown[0].text, dir.path());
    EXPECT_EQ(prompter.shown[0].preset, QString());
    EXPECT_EQ(dir.read("new.txt"), QByteArray("abc\n"));
    EXPECT_FALSE(form->document().modified);
}

TEST_F(WindowFixture, FailedSaveAsKeepsTheOldNameInTheCaption) {
    const QString file = dir.write("a.txt", "old\n");
    start({file});
    type("x");
    // The parent folder does not exist, so writing fails after the name has been chosen. The
    // document must take the new name only after a successful write; otherwise the caption and the
    // next save would point to a file that was never made.
    prompter.files = {dir.path("missing/b.txt")};
    form->saveAs();
    EXPECT_EQ(prompter.kinds(), (QStringList{"save", "error"}));
    EXPECT_EQ(form->document().fileName, file) << "the name the caption shows";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("a.txt - Quillmark"));
    EXPECT_TRUE(form->document().modified);
    EXPECT_EQ(dir.read(file), QByteArray("old\n"));
    EXPECT_EQ(setting("LastWorkDir"), dir.path()) << "the settings follow only a file written";
    form->save();
    EXPECT_EQ(dir.read(file), QByteArray("xold\n")) << "the next Save goes to the file the caption names";
}

// What is saved is what the user sees; moving the caret afterwards changes nothing.
TEST_F(WindowFixture, TrailingBlanksAreTrimmedBySavingNotByMovingTheCaret) {
    const QString file = dir.write("a.txt", "one\ntwo\n");
    start({file});
    // End puts the caret behind "one" at column 4, and the two blanks move it to column 6. Saving
    // writes the line without the blanks while the caret keeps its column.
    QTest::keyClick(form->editor(), Qt::Key_End);
    type("  ");
    form->save();
    EXPECT_EQ(dir.read(file), QByteArray("one\ntwo\n"));
    EXPECT_EQ(form->editor()->caretColumn(), 6) << "the caret stays where it was";
    // Leaving the line is the moment at which a second trimming could alter the text again. The
    // document must stay unchanged, so that closing has no question to ask.
    QTest::keyClick(form->editor(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_FALSE(form->document().modified);
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(1), QString());
    EXPECT_TRUE(closeWindow()) << "nothing to ask";
}

TEST_F(WindowFixture, LineBreaksFollowTheLastFileLoaded) {
    struct Case {
        QByteArray before;
        QByteArray after;  // after typing "x" at the start and saving
    };
    // The mixed file has one LF and one CR LF and is saved with CR LF throughout, including the
    // break added at its end. A text without any break gets LF. The empty file stays empty: no
    // final break is added where there is no line to end.
    const Case cases[] = {
        {"a\nb\n", "xa\nb\n"},
        {"a\r\nb\r\n", "xa\r\nb\r\n"},
        {"a\nb\r\nc", "xa\r\nb\r\nc\r\n"},
        {"no break at the end", "xno break at the end\n"},
        {"", ""},
    };
    start();
    for (const Case& c : cases) {
        const QString file = dir.write("f.txt", c.before);
        // Setting the name and loading directly skips the dialogs and questions, so all the cases
        // can run one after the other in the same window.
        form->document().fileName = file;
        form->document().openCurrentFile();
        if (!c.before.isEmpty()) type("x");
        form->save();
        EXPECT_EQ(dir.read(file), c.after) << c.before.constData();
    }
    // New keeps the style of the last file loaded.
    dir.write("lf.txt", "a\n");
    // The cases above leave their own break style behind, so a file with LF is loaded first. Only
    // then does the LF in "fresh.txt" show that New kept the style of the last load.
    form->document().fileName = dir.path("lf.txt");
    form->document().openCurrentFile();
    form->newDocument();
    type("z");
    form->editor()->executeCommand(platform::EditorCommand::ecLineBreak);
    type("w");
    prompter.files = {dir.path("fresh.txt")};
    form->save();
    EXPECT_EQ(dir.read("fresh.txt"), QByteArray("z\nw\n"));
}

// Before any file is loaded the text breaks its lines as Linux does; after a
// CR LF file, New keeps CR LF as it keeps the breaks of any file loaded last.
TEST_F(WindowFixture, NewTextHasLinuxLineBreaksUntilAFileIsLoaded) {
    start();
    // The Return key is used here, not a break placed in the text, because the editor decides
    // which characters the key inserts. The function returns the bytes of the file; the callers
    // compare the editor text separately.
    const auto typeTwoLinesAndSaveAs = [&](const QString& name) {
        type("one");
        QTest::keyClick(form->editor(), Qt::Key_Return);
        type("two");
        prompter.files = {dir.path(name)};
        form->saveAs();
        return dir.read(name);
    };
    EXPECT_EQ(typeTwoLinesAndSaveAs("first.txt"), QByteArray("one\ntwo\n"));
    // The file has a break after "two" and the editor does not: the final break is added to what
    // is written, not to the text on screen.
    EXPECT_EQ(editorText(), QByteArray("one\ntwo"));

    prompter.files = {dir.write("dos.txt", "a\r\nb\r\n")};
    // The document has just been saved and counts as unchanged, so neither Open nor New asks a
    // question here and no answers need to be supplied.
    form->openDocument();
    form->newDocument();
    EXPECT_EQ(typeTwoLinesAndSaveAs("second.txt"), QByteArray("one\r\ntwo\r\n"));
    EXPECT_EQ(editorText(), QByteArray("one\r\ntwo"));
}

// Tab types a tab character in a file named as a makefile, so make reads the
// rule; the name decides at every load, New and Save As.
TEST_F(WindowFixture, TabInAMakefileTypesATabCharacter) {
    const QString makefile = dir.path("Makefile");
    start({makefile});  // not written yet: named, empty
    prompter.shown.clear();
    type("all:");
    QTest::keyClick(form->editor(), Qt::Key_Return);
    QTest::keyClick(form->editor(), Qt::Key_Tab);
    type("@echo built");
    form->save();
    EXPECT_EQ(dir.read(makefile), QByteArray("all:\n\t@echo built\n"));
    const QString make = QStandardPaths::findExecutable("make");
    // Where make is installed, it is the real judge: it takes a recipe line only with a leading
    // tab and would stop with an error on blanks. Without make, the comparison of the bytes above
    // has to do.
    if (!make.isEmpty()) {
        QProcess run;
        run.start(make, {"-s", "-f", makefile});
        ASSERT_TRUE(run.waitForFinished());
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
        EXPECT_EQ(run.readAllStandardOutput(), QByteArray("built\n"));
    }

    const auto tabTypes = [&] {
        // Clearing the editor changes the document. This is why No is supplied before the load and
        // the New further down, which would otherwise meet an unsaved text with no answer ready.
        form->editor()->clear();
        QTest::keyClick(form->editor(), Qt::Key_Tab);
        QApplication::processEvents();
        return editorText();
    };
    prompter.files = {dir.path("notes.txt")};
    form->saveAs();
    EXPECT_EQ(tabTypes(), QByteArray(8, ' ')) << "saved as another kind of file";
    prompter.answers = {Answer::No};
    // The ending ".mk" counts as a makefile just as the name "Makefile" does. The file is empty,
    // so it is the name and not the contents that decides.
    form->document().openCommand(dir.write("rules.mk", ""));
    EXPECT_EQ(tabTypes(), QByteArray("\t"));
    prompter.answers = {Answer::No};
    form->newDocument();
    EXPECT_EQ(tabTypes(), QByteArray(8, ' '));
}

TEST_F(WindowFixture, BinaryFilesSurviveOpenAndSave) {
    QByteArray bytes("nul\0byte\r\nhigh \x80\x9f\xff\r\nlone\rcr\r\n", 34);
    // 0xC3 opens a two-byte sequence in UTF-8 and needs a byte from 0x80 to 0xBF after it, but
    // 0x28 is a plain "(". The file therefore cannot be read as UTF-8 and is taken as
    // Windows-1252.
    bytes.append("invalid utf-8 \xC3\x28\r\n");
    const QString file = dir.write("bin.dat", bytes);
    start({file});
    EXPECT_EQ(form->document().codePage(), platform::CodePage::Windows1252);
    EXPECT_EQ(form->editor()->fileCodePage(), platform::CodePage::Windows1252);
    // Shown as the characters the bytes are; saved back byte for byte.
    EXPECT_EQ(editorText(), platform::decode1252(bytes).toUtf8());
    // Typing and undoing gives the text back but leaves the document marked as changed, so the
    // save that follows works on a changed document.
    type("x");
    form->undo();
    form->save();
    EXPECT_EQ(dir.read(file), bytes);
}

TEST_F(WindowFixture, DroppedFilesOpenHereAndInNewInstances) {
    const QString a = dir.write("a.txt", "A\n");
    const QString b = dir.write("b c.txt", "B\n");
    const QString c = dir.write("c.txt", "C\n");
    start();
    bool accept = false;
    form->dragOver(accept);
    EXPECT_TRUE(accept);

    // The first file opens in this window and each further one starts an instance of its own, with
    // that file as its single argument. The blank in "b c.txt" must not split the name in two,
    // which is why arguments are kept as a list.
    form->filesDropped({}, {a, b, c});
    EXPECT_EQ(form->document().fileName, a);
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[0].program, core::programFile());
    EXPECT_EQ(launcher.started[0].args, QStringList{b});
    EXPECT_EQ(launcher.started[1].args, QStringList{c});
    EXPECT_EQ(launcher.started[0].workDir, QDir::currentPath());
}

TEST_F(WindowFixture, DropOnAChangedDocumentAsksFirst) {
    const QString a = dir.write("a.txt", "A\n");
    const QString b = dir.write("b.txt", "B\n");
    start();
    type("unsaved");
    // The question comes before anything is opened. Cancel stops the whole drop, including the
    // files meant for other instances.
    prompter.answers = {Answer::Cancel};
    form->filesDropped({}, {a, b});
    EXPECT_EQ(form->document().fileName, QString());
    EXPECT_TRUE(launcher.started.empty()) << "nothing opens, not even in new instances";

    prompter.answers = {Answer::Yes};
    prompter.files = {dir.path("saved.txt")};
    form->filesDropped({}, {a, b});
    EXPECT_EQ(prompter.kinds(), (QStringList{"yesnocancel", "yesnocancel", "save"}));
    EXPECT_EQ(dir.read("saved.txt"), QByteArray("unsaved\n"));
    EXPECT_EQ(form->document().fileName, a);
    // Two files were dropped: one opened here once the text was saved, the other is the single
    // launch. The cancelled drop before it added none.
    EXPECT_EQ(launcher.started.size(), 1u);
}

TEST_F(WindowFixture, MenuShortcutsComeBeforeEditorKeys) {
    start();
    form->activateWindow();
    // Qt sends shortcuts only to the active window, so the key presses below would miss the menu
    // if the window were not active yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->editor()->setFocus();
    type("abc");
    // The line break separates "abc" and "def" into different undo steps, so that one Ctrl+Z takes
    // back just "def" and leaves "abc\n".
    form->editor()->executeCommand(platform::EditorCommand::ecLineBreak);
    type("def");
    QTest::keyClick(form->editor(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(editorText(), QByteArray("abc\n"));
    QTest::keyClick(form->editor(), Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(editorText(), QByteArray("abc\ndef")) << "Ctrl+Y redoes; no line is deleted";
}

TEST_F(WindowFixture, MenuTreeHasEveryItemWithItsDesignCaption) {
    // Created, not shown: the captions are still those of the design.
    form = std::make_unique<MainWindow>(app::AppServices{&store, &prompter, &launcher}, QStringList{});
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // Each row gives an object name, the caption without its accelerator mark, and the shortcut.
    // The names are used for the lookup and must match those of the actions letter for letter,
    // however odd they look. A null caption leaves the text unchecked, while an empty shortcut
    // demands that the item has none.
    const Item items[] = {
        {"Menue_File1", "Datei", ""}, {"New1", "Neu", "Ctrl+N"}, {"open1", "Öffnen ...", "Ctrl+O"},
        {"Neuffnen1", "Neu öffnen", ""}, {"Lschen2", "Löschen", ""}, {"Save1", "Speichern...", "Ctrl+S"},
        {"SaveAs1", "Speichern unter", "Ctrl+Shift+S"}, {"Print1", "Drucken", "Ctrl+P"}, {"Close1", "Beenden", "Ctrl+Q"},
        {"Edit1", "Bearbeiten", ""}, {"Rckgngig1", "Rückgängig", "Ctrl+Z"},
        {"Wiederherstellen1", "Wiederherstellen", "Ctrl+Y"}, {"Ausschneiden1", "Ausschneiden", ""},
        {"Kopieren1", "Kopieren", ""}, {"Einfgen1", "Einfügen", ""}, {"Lschen1", "Löschen", ""},
        {"Suchen1", "Suchen", "Ctrl+F"}, {"Ersetzen1", "Ersetzen", "Ctrl+H"}, {"Weitersuchen1", "Suche wiederholen", "F3"},
        {"Allesmarkieren1", "Alles markieren", ""}, {"UhrzeitDatumeinfgen1", "Uhrzeit/Datum einfügen", "F5"},
        {"Ansicht1", "Highlighter", ""}, {"Highlighter1", "Typ", ""},
        {"ExportierennachRTF1", "Exportieren nach *.RTF", ""}, {"ExportierennachHTML1", "Exportieren nach *.HTML", ""},
        {"AlsHTMLindieZwischenablagekopieren1", "Als HTML in die Zwischenablage kopieren", ""},
        {"AlsRTFindieZwischenablagekopieren1", "Als RTF in die Zwischenablage kopieren", ""},
        {"Extras1", "Extras", ""}, {"HTMLFarbwerteinfgen1", "HTML Farbwert einfügen", ""},
        {"Sprache1", "Sprache", ""}, {"Deutsch1", "Deutsch", ""}, {"English1", "English", ""},
        {"Optionen1", "Optionen", ""}, {"Zeilennummernanzeigen1", "Zeilennummern anzeigen", ""},
        {"Aussfhren1", "Aussführen !", "Ctrl+F9"}, {"EinstellungenfrAusfhren1", nullptr, ""},
        {"Menueintrgedeinstallieren1", "Menueeinträge deinstallieren", ""}, {"Hife1", "Info", ""},
    };
    for (const Item& item : items) {
        auto* action = form->findChild<QAction*>(QLatin1String(item.name));
        ASSERT_NE(action, nullptr) << item.name;
        if (item.caption) {
            EXPECT_EQ(core::withoutAccelerator(action->text()), QString::fromUtf8(item.caption)) << item.name;
        }
        EXPECT_EQ(action->shortcut().toString(), QString::fromUtf8(item.shortcut)) << item.name;
    }
    for (int i = 1; i <= 10; ++i) EXPECT_NE(form->findChild<QAction*>(QStringLiteral("File%1").arg(i)), nullptr);
    for (const char* name : {"Memo1", "Panel1", "Panel2", "viewer", "Viewer2", "dfsSplitter1", "Splitter", "StatusBar1"})
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // The window itself is hidden, so isVisible would be false for each of its children.
    // isVisibleTo asks whether the preview would show if the window did, which is the state that
    // matters.
    EXPECT_FALSE(form->findChild<preview::HtmlView*>("viewer")->isVisibleTo(form.get())) << "the preview shows only with the HTML highlighter";
}

// Every menu and item can be reached from the keyboard in both languages.
TEST_F(WindowFixture, EveryMenuItemHasItsOwnAcceleratorInBothLanguages) {
    start();
    // German comes last, so the window is back in German for the check of "Speichern &unter" after
    // the loop.
    for (const char* language : {"English1", "Deutsch1"}) {
        form->findChild<QAction*>(language)->trigger();
        // The menu bar's own entries form the first group and each menu adds another. Letters must
        // be unique within a group only, so the set is made anew for each.
        QList<QList<QAction*>> menus{form->menuBar()->actions()};
        for (QMenu* menu : form->menuBar()->findChildren<QMenu*>()) menus << menu->actions();
        for (const auto& actions : menus) {
            QSet<QChar> letters;
            for (QAction* a : actions) {
                // Separators have no text, and the recent-file items show file names, so neither
                // can be held to the rule. "Menue_File1" does not start with "File" and is still
                // checked.
                if (a->isSeparator() || a->objectName().startsWith("File")) continue;
                const QString text = a->text();
                const qsizetype at = text.indexOf(QRegularExpression("&[^&]"));
                ASSERT_GE(at, 0) << language << " " << a->objectName().toStdString() << ": " << text.toStdString();
                // Letters are compared in lower case because the keyboard makes no difference:
                // "&S" and "&s" in one menu would clash.
                EXPECT_FALSE(letters.contains(text[at + 1].toLower())) << text.toStdString();
                letters.insert(text[at + 1].toLower());
            }
        }
    }
    EXPECT_EQ(form->findChild<QAction*>("SaveAs1")->text(), QStringLiteral("Speichern &unter")) << "designed marks stay";

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_EQ(form->menuBar()->activeAction(), form->findChild<QAction*>("Menue_File1"));
    QTest::keyClick(form->menuBar(), Qt::Key_Escape);
}

// Another program's change is never overwritten without a word, and an
// unchanged document is offered the new contents when the window comes back.
TEST_F(WindowFixture, ChangesOnDiskAreNoticed) {
    const QString file = dir.write("a.txt", "one\n");
    start({file});
    const auto appendOutside = [&](const QByteArray& line) {
        // The file is written directly and not through the window, as another program would do it.
        // It closes when the function returns, so the new bytes are on disk before the window
        // looks.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(line);
    };
    form->activated();
    EXPECT_TRUE(prompter.shown.empty()) << "nothing changed yet";
    appendOutside("two\n");
    prompter.answers = {Answer::No};
    form->activated();
    ASSERT_EQ(prompter.kinds(), QStringList{"yesno"});
    EXPECT_EQ(prompter.shown.back().text,
              "Die Datei \"" + file + "\" wurde außerhalb von Quillmark geändert.\r\n\r\nNeu laden ?");
    // A declined offer is remembered for that state of the file. Without this, the user would be
    // asked again each time the window becomes active.
    form->activated();
    EXPECT_EQ(prompter.shown.size(), 1u) << "declined: asked once";

    appendOutside("three\n");
    prompter.answers = {Answer::Yes};
    form->activated();
    // The reload brings in both lines: "two", which was declined before, and "three", which made
    // the file different once more and so raised the question again.
    EXPECT_EQ(editorText(), QByteArray("one\ntwo\nthree\n")) << "reloaded";
    EXPECT_FALSE(form->document().modified);

    appendOutside("four\n");
    // A reload would throw away what was typed, so with a changed document the notice waits until
    // the save, where it becomes a question about overwriting.
    type("x");
    form->activated();
    EXPECT_EQ(prompter.shown.size(), 2u) << "a changed document is not offered a reload";
    prompter.answers = {Answer::No};
    form->save();
    EXPECT_EQ(prompter.shown.back().text,
              "Die Datei \"" + file + "\" wurde außerhalb von Quillmark geändert.\r\n\r\nTrotzdem überschreiben ?");
    EXPECT_EQ(dir.read(file), QByteArray("one\ntwo\nthree\nfour\n")) << "No writes nothing";
    EXPECT_TRUE(form->document().modified);
    prompter.answers = {Answer::Yes};
    form->save();
    // "four" is gone because the editor never loaded it: Yes writes the user's text over the other
    // program's line.
    EXPECT_EQ(dir.read(file), QByteArray("xone\ntwo\nthree\n"));
    EXPECT_FALSE(form->document().modified);
    form->save();
    // Four boxes in all: two offers to reload and two questions about overwriting. The last save
    // adds none, so the document must note the state of the file its own save leaves behind.
    EXPECT_EQ(prompter.shown.size(), 4u) << "our own save is not someone else's change";
}

// A reload keeps the caret (same line and column) and the scroll position;
// whatever was answered to the offer, a save over the change asks first.
TEST_F(WindowFixture, AReloadKeepsTheCaretAndTheView) {
    QByteArray text;
    for (int i = 1; i <= 300; ++i) text += "line " + QByteArray::number(i) + " of the file\n";
    const QString file = dir.write("a.txt", text);
    start({file});
    platform::CodeEditor* editor = form->editor();
    editor->setCaret(200, 6);
    editor->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 180);
    QApplication::processEvents();
    const int top = editor->topLine();
    ASSERT_EQ(top, 180);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("appended\n");
    }
    prompter.answers = {Answer::Yes};
    form->activated();
    QApplication::processEvents();
    ASSERT_EQ(editorText(), text + "appended\n") << "reloaded";
    EXPECT_EQ(editor->caretLine(), 200);
    EXPECT_EQ(editor->caretColumn(), 6);
    EXPECT_EQ(editor->topLine(), top);
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(0), QStringLiteral("   200:  6"));

    // Declined, then typed and saved: the other program's lines are not lost without a word.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("more\n");
    }
    prompter.answers = {Answer::No};
    form->activated();
    type("x");
    prompter.answers = {Answer::No};
    form->save();
    // Three boxes: the accepted reload, the declined one and the question at the save. Declining
    // only silences the offer; it must not make the changed file count as known, or this save
    // would overwrite "more" without asking.
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown.back().text,
              "Die Datei \"" + file + "\" wurde außerhalb von Quillmark geändert.\r\n\r\nTrotzdem überschreiben ?");
    EXPECT_TRUE(prompter.shown.back().defaultNo);
    EXPECT_EQ(dir.read(file), text + "appended\nmore\n");
}

// A save cut short by a crash left the old contents beside the file: the next
// open says where they are.
TEST_F(WindowFixture, OpeningTellsAboutAnInterruptedSave) {
    const QString file = dir.write("a.txt", "torn\n");
    // The kept copy lies in the same folder, under the file's name with a dot in front and
    // "quillmark-old" behind. Opening the file looks for exactly this name.
    const QString copy = dir.write(".a.txt.quillmark-old", "whole old text\n");
    prompter.answers = {};
    start({file});
    ASSERT_EQ(prompter.kinds(), QStringList{"plain"});
    EXPECT_TRUE(prompter.shown[0].text.contains(copy)) << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Das Speichern von \"" + file + "\" wurde unterbrochen."));
    // The copy is neither put back nor deleted by opening. It may be the only whole version of the
    // text, so what becomes of it is left to the user.
    EXPECT_EQ(dir.read(copy), QByteArray("whole old text\n")) << "left alone";
}

// A settings file that cannot be written: one box naming it and the reason,
// and a window with all its texts.
TEST_F(WindowFixture, UnwritableSettingsFileGivesOneBox) {
    dir.write("blocked", "a file where the settings folder should be");
    // "blocked" is an ordinary file, so no folder can be made inside it and the system answers
    // "Not a directory". This works whoever runs the tests, whereas taking away write permission
    // would not stop root.
    platform::RegFileStore blocked(dir.path("blocked/Quillmark/registry.reg"));
    form = std::make_unique<MainWindow>(app::AppServices{&blocked, &prompter, &launcher}, QStringList{});
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    EXPECT_EQ(prompter.shown[0].text, "Die Einstellungen können nicht in " + dir.path("blocked/Quillmark/registry.reg") +
                                          " gespeichert werden (Not a directory). Quillmark arbeitet weiter, merkt sich "
                                          "aber keine Einstellungen.");
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(2), QStringLiteral("Einfügen"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unbekannt - Quillmark"));
    // Switching the line numbers changes an option while the settings still cannot be written. The
    // failure has been reported at the start and must not bring up a box for each later change.
    form->findChild<QAction*>("Zeilennummernanzeigen1")->trigger();
    EXPECT_EQ(prompter.kinds(), QStringList{"error"}) << "not again in this run";
    form.reset();  // before the store it uses goes
}

// A command-line file that cannot be opened names the document all the same
// and says why; a FIFO or an oversized file does not hold up the window.
TEST_F(WindowFixture, StartWithAFileThatCannotBeOpenedSaysWhy) {
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. If the window tried it, this test would hang and not fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("pipe.c")).constData(), 0600), 0);
    {
        QFile big(dir.path("big.txt"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(3) << 30));
    }
    const struct {
        QString name, reason;
    } cases[] = {
        {"pipe.c", "Quillmark öffnet keine Pipes (FIFOs) und keine Geräte, die erst auf Daten warten müssten."},
        {"big.txt", "Die Datei ist größer als 2046 MB; mehr kann Quillmark nicht öffnen."},
    };
    for (const auto& c : cases) {
        start({dir.path(c.name)});
        ASSERT_EQ(prompter.kinds(), QStringList{"error"}) << c.name.toStdString();
        EXPECT_EQ(prompter.shown[0].text, "Datei " + dir.path(c.name) + " kann nicht geöffnet werden\r\n" + c.reason);
        // The caption carries the name although the text is empty. A failed start differs here
        // from a failed open in a running window, where the previous document stays in place.
        EXPECT_EQ(form->windowTitle(), c.name + " - Quillmark");
        EXPECT_EQ(form->editor()->textLength(), 0);
        form.reset();
        prompter.shown.clear();
    }
}

// A file name that is not UTF-8 (a Latin-1 archive) opens, saves and stays
// in the recent files as exactly its bytes, and shows readably.
TEST_F(WindowFixture, NamesThatAreNotUtf8ReachTheirOwnFile) {
    // The byte 0xE9 is "é" in Latin-1 but cannot stand alone in UTF-8. The path is put together
    // from bytes, and the file is made with the system calls, so that no conversion of the name
    // can alter it.
    QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.c";
    {
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "int x;\n", 7), 7);
        ::close(fd);
    }
    char program[] = "quillmark";
    char* argv[] = {program, raw.data()};
    const QString name = platform::fileNameOf(raw);
    // The arguments go in as raw bytes, the way the system passes them, so that the conversion at
    // the program's start is tested too.
    start(core::argumentsOf(2, argv));
    // The message is evaluated only if the check fails, and then there is at least one box, so
    // reading the first entry is valid there.
    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text.toStdString();
    EXPECT_EQ(editorText(), QByteArray("int x;\n"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("café.c - Quillmark"));
    form->editorStatusChanged(platform::CodeEditor::scAll);
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(3), dir.path("café.c"));
    EXPECT_EQ(form->findChild<QAction*>("File1")->text(), dir.path("café.c"));

    type("y");
    form->save();
    EXPECT_TRUE(prompter.shown.empty());
    // Reads the file by its raw name. A file that cannot be opened gives "<missing>", a failed
    // read gives an empty result because -1 is raised to 0, and 64 bytes are plenty for the short
    // texts used here.
    const auto bytesOf = [](const QByteArray& path) {
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0) return QByteArray("<missing>");
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        ::close(fd);
        return QByteArray(buf, int(std::max<ssize_t>(n, 0)));
    };
    EXPECT_EQ(bytesOf(raw), QByteArray("yint x;\n"));
    // The folder holds just the file and the settings folder "cfg". A save that turned the name
    // into valid UTF-8 would leave a second file beside the first, and it would show up in this
    // list.
    EXPECT_EQ(dir.rawNames(), (QList<QByteArray>{"caf\xe9.c", "cfg"})) << "no second file";

    // The next run finds it in the recent files.
    form.reset();
    start();
    QAction* recent = form->findChild<QAction*>("File1");
    // The menu item keeps two forms of the name: its text is the readable one, its data the one
    // that leads back to the exact bytes. Opening must go by the data, since "café.c" in UTF-8 is
    // a different file.
    EXPECT_EQ(recent->data().toString(), name);
    recent->trigger();
    EXPECT_EQ(editorText(), QByteArray("yint x;\n"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("café.c - Quillmark"));
    EXPECT_TRUE(prompter.shown.empty());

    // Qt's dialog shows the name with U+FFFD: Save As does not make a look-alike.
    type("z");
    // U+FFFD is only a sign for bytes that could not be shown, and the bytes themselves cannot be
    // recovered from it. Such a name is refused with an error, so that no new file with that sign
    // in its name appears next to the real one.
    prompter.files = {dir.path(QStringLiteral("caf\uFFFD.c"))};
    EXPECT_FALSE(form->document().saveAsCommand());
    ASSERT_EQ(prompter.kinds(), (QStringList{"save", "error"}));
    EXPECT_TRUE(prompter.shown[1].text.startsWith("Der Name \"" + dir.path(QStringLiteral("caf\uFFFD.c")) + "\" enthält"));
    EXPECT_EQ(dir.rawNames(), (QList<QByteArray>{"caf\xe9.c", "cfg"})) << "no second file";
    EXPECT_EQ(bytesOf(raw), QByteArray("yint x;\n"));
}

// Settings that can be read but not written (a full disk, a file owned by
// root): every file command works as ever, and the failure is told once.
TEST_F(WindowFixture, UnwritableSettingsNeverBlockAFileCommand) {
    const QString file = dir.write("a.txt", "one\n");
    const QString other = dir.write("b.txt", "two\n");
    // This is stored through the fixture's normal store. The frozen one below reads the same
    // settings file, which is how the recent-files menu comes to hold b.txt.
    setSetting("OpenFile1", other);
    struct Frozen : platform::RegFileStore {
        using RegFileStore::RegFileStore;
        QString path;
        [[noreturn]] void fail() const {
            throw platform::RegistryError(platform::RegistryError::Kind::WriteFailed, QStringLiteral("x"), path,
                                          QStringLiteral("No space left on device"));
        }
        void createKey(const QString& key) override {
            // Creating a key that already exists needs no write and passes; only a missing key
            // runs into the error. The store thus behaves like a readable file on a full disk.
            if (!keyExists(key)) fail();
        }
        void setValue(const QString&, const platform::RegValue&) override { fail(); }
        bool deleteValue(const QString&, const QString&) override { fail(); }
        void updateKey(const QString&, const std::function<void(std::vector<platform::RegValue>&)>&) override {
            fail();
        }
    } frozen(dir.path("cfg/Quillmark/registry.reg"));
    // The path is set afterwards because the inherited constructors know nothing of this extra
    // member. It goes into the error and from there into the box shown to the user.
    frozen.path = dir.path("cfg/Quillmark/registry.reg");
    form = std::make_unique<MainWindow>(app::AppServices{&frozen, &prompter, &launcher}, QStringList{file});
    form->attachDialogs(new settings::SettingsDialog(form.get()), new execute::ExecuteSettingsDialog(form.get()),
                        new tools::AboutBox(form.get()));
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Die Einstellungen können nicht in")) << prompter.shown[0].text.toStdString();

    type("x");
    form->save();
    EXPECT_EQ(dir.read(file), QByteArray("xone\n"));
    type("y");
    form->save();
    EXPECT_EQ(dir.read(file), QByteArray("xyone\n")) << "and again";
    EXPECT_FALSE(form->document().modified);

    prompter.files = {dir.path("c.txt")};
    form->saveAs();
    EXPECT_EQ(dir.read("c.txt"), QByteArray("xyone\n"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("c.txt - Quillmark"));

    // File1 is still b.txt, although a.txt was opened and c.txt saved since. The list could not be
    // written, so the menu keeps what was stored before.
    form->findChild<QAction*>("File1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(editorText(), QByteArray("two\n"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("b.txt - Quillmark"));
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(3), other);

    type("z");
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(dir.read(other), QByteArray("ztwo\n")) << "Yes at quit saves";
    // Three entries for the whole run: the settings failure at the start, the Save As dialog and
    // the question at closing. None of the later failed writes may add a box or stop its command.
    EXPECT_EQ(prompter.kinds(), (QStringList{"error", "save", "yesnocancel"})) << "the settings failure told once";
    form.reset();
}

// Another program's rewrite is noticed even with its modification time put
// back; the overwrite question keeps the other program's work on Return, and
// a deleted file is called deleted.
TEST_F(WindowFixture, OutsideRewritesAndDeletionsAreToldAsSuch) {
    const QString file = dir.write("a.txt", "one\n");
    start({file});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The short wait puts the rewrite at a clearly later time than the first write, also on a file
    // system whose clock ticks coarsely. Otherwise the two change times could be equal and there
    // would be nothing to notice.
    usleep(20000);
    dir.write("a.txt", "ONE\n");
    const timespec back[2] = {st.st_atim, st.st_mtim};
    // The size is the same four bytes, and the modification time is put back by hand. The change
    // time cannot be set this way: the system updates it at this very call, so it is the one trace
    // left.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), back, 0), 0);
    prompter.answers = {Answer::No};
    form->activated();
    ASSERT_EQ(prompter.kinds(), QStringList{"yesno"}) << "same size and time: the change time tells";

    type("x");
    dir.write("a.txt", "TWO\n");
    prompter.answers = {Answer::No};
    form->save();
    EXPECT_EQ(prompter.shown.back().text,
              "Die Datei \"" + file + "\" wurde außerhalb von Quillmark geändert.\r\n\r\nTrotzdem überschreiben ?");
    EXPECT_TRUE(prompter.shown.back().defaultNo) << "Return keeps the other program's work";
    EXPECT_EQ(dir.read(file), QByteArray("TWO\n"));

    // With the file gone there is no work of another program to protect, so the question speaks of
    // deletion. Yes writes the file anew from the editor, which still holds "one" with the "x"
    // typed before it, since neither outside version was loaded.
    QFile::remove(file);
    prompter.answers = {Answer::Yes};
    form->save();
    EXPECT_EQ(prompter.shown.back().text,
              "Die Datei \"" + file + "\" wurde außerhalb von Quillmark gelöscht.\r\n\r\nWieder speichern ?");
    EXPECT_EQ(dir.read(file), QByteArray("xone\n"));
    EXPECT_FALSE(form->document().modified);
}

// File errors say why on a line of their own, in the interface language
// where Qt's catalogues have the system's text.
TEST(ErrorTexts, FileErrorsSayWhyOnALineOfTheirOwn) {
    using platform::FileError;
    const QString path = QStringLiteral("/x/a.txt");
    // Each case throws inside a function of its own, so one loop can produce and check errors of
    // different classes. A case without an error number expects a single line: with no reason
    // known, no empty second line may follow.
    const struct {
        const char* language;
        std::function<void()> raise;
        QString text;
    } cases[] = {
        {"US", [&] { throw FileError(FileError::Kind::Create, path, ENOENT); },
         "Cannot create file /x/a.txt\r\nNo such file or directory"},
        {"DE", [&] { throw FileError(FileError::Kind::Create, path, ENOENT); },
         "Datei /x/a.txt kann nicht erstellt werden\r\nDie Datei oder das Verzeichnis konnte nicht gefunden werden"},
        {"DE", [&] { throw FileError(FileError::Kind::Create, path, EACCES); },
         "Datei /x/a.txt kann nicht erstellt werden\r\nZugriff verweigert"},
        {"DE", [&] { throw FileError(FileError::Kind::Create, path, ENOSPC); },
         "Datei /x/a.txt kann nicht erstellt werden\r\nKein freier Speicherplatz auf dem Gerät vorhanden"},
        {"US", [&] { throw FileError(FileError::Kind::Create, path, EROFS); },
         "Cannot create file /x/a.txt\r\nRead-only file system"},
        {"US", [&] { throw FileError(FileError::Kind::Create, path); }, "Cannot create file /x/a.txt"},
        {"US", [&] { throw platform::FileTooLarge(path, std::size_t(2046) << 20); },
         "Cannot open file /x/a.txt\r\nThe file is larger than 2046 MB, the most Quillmark can open."},
        {"US", [&] { throw platform::FileWouldWait(path); },
         "Cannot open file /x/a.txt\r\nQuillmark does not open pipes (FIFOs) or devices that would have to wait for data."},
        {"US", [&] { throw FileError(FileError::Kind::Open, platform::fileNameOf("/x/caf\xe9.c")); },
         "Cannot open file /x/café.c"},
    };
    core::QtTranslations translations;
    for (const auto& c : cases) {
        // The system's reason is translated through Qt's catalogues, so the catalogue has to be
        // switched before the text is built. The same language is passed on for the program's own
        // half of the message.
        translations.use(core::languageOfCode(QLatin1String(c.language)));
        try {
            c.raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(core::errorText(e, core::languageOfCode(QLatin1String(c.language))), c.text);
        }
    }
}

// A save onto a full device says so.
TEST_F(WindowFixture, SaveOntoAFullDeviceSaysWhy) {
    start();
    type("text");
    // On Linux "/dev/full" can be opened, but each write to it fails with "No space left on
    // device". It exists already, so Save As asks about overwriting first, and the Yes is there
    // for that question.
    prompter.files = {QStringLiteral("/dev/full")};
    prompter.answers = {Answer::Yes};
    form->saveAs();
    EXPECT_EQ(prompter.shown.back().text, "Datei /dev/full kann nicht erstellt werden\r\nNo space left on device");
    EXPECT_TRUE(form->document().modified);
}

// F5 and the colour command put their text in place of the selection, one undo step each.
TEST_F(WindowFixture, TimeDateAndColourAreInsertedAsOneUndoStep) {
    // Stands in for the real dialogs: it returns the colour set by the test, or nothing for a
    // cancelled dialog, and counts how often the about box is asked for.
    struct Dialogs : tools::ToolDialogs {
        std::optional<tools::TColor> chosen;
        int about = 0;
        std::optional<tools::TColor> chooseColor(tools::TColor) override { return chosen; }
        void showAboutBox() override { ++about; }
    } dialogs;
    app::AppServices services{&store, &prompter, &launcher, &shellIntegration};
    services.toolDialogs = &dialogs;
    form = std::make_unique<MainWindow>(services, QStringList{});
    form->attachDialogs(new settings::SettingsDialog(form.get()), new execute::ExecuteSettingsDialog(form.get()),
                        new tools::AboutBox(form.get()));
    form->show();
    QApplication::processEvents();

    type("ab");
    form->editor()->selectAll();
    QTest::keyClick(form->editor(), Qt::Key_F5);
    QApplication::processEvents();
    // Hours may have one or two digits, minutes and seconds have two, and the date follows as one
    // piece without blanks. The pattern leaves the form of the date open. It also covers the whole
    // text, which shows that the selected "ab" was replaced.
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d{2}:\\d{2} \\S+$").match(QString::fromUtf8(editorText())).hasMatch())
        << editorText().constData();
    // A single undo brings "ab" back, so removing the selection and inserting the time count as
    // one step. As two steps, the first undo would leave an empty text.
    form->undo();
    EXPECT_EQ(editorText(), QByteArray("ab"));

    // The lowest byte FF is red, 66 is green and 33 is blue, while HTML writes red first: 0x3366FF
    // becomes "#FF6633". Copying the number as it stands would swap red and blue.
    dialogs.chosen = 0x3366FF;  // red in the low byte
    form->insertHtmlColor();
    EXPECT_EQ(editorText(), QByteArray("ab#FF6633"));
    dialogs.chosen.reset();
    form->insertHtmlColor();
    EXPECT_EQ(editorText(), QByteArray("ab#FF6633")) << "cancelled: nothing";
    form->showAbout();
    EXPECT_EQ(dialogs.about, 1);
    form->document().modified = false;
    // The window holds a pointer to the local dialogs object, so it has to be gone before that
    // object is.
    form.reset();
}

}  // namespace

// The keys Linux users reach for, on the menu items in both languages; the
// menu wins over the editor's own binding (Ctrl+N inserted a line).
TEST_F(WindowFixture, CommonKeysSitOnTheMenuItems) {
    start();
    const struct {
        const char* item;
        QKeySequence key;
        const char* german;
        const char* english;
    } cases[] = {
        {"New1", QKeySequence(Qt::CTRL | Qt::Key_N), "Neu", "New"},
        {"SaveAs1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "Speichern unter", "Save as"},
        {"Close1", QKeySequence(Qt::CTRL | Qt::Key_Q), "Beenden", "Quit"},
        {"Suchen1", QKeySequence(Qt::CTRL | Qt::Key_F), "Suchen", "Search"},
        {"Ersetzen1", QKeySequence(Qt::CTRL | Qt::Key_H), "Ersetzen", "Replace"},
        {"FindAgainBackwards", QKeySequence(Qt::SHIFT | Qt::Key_F3), "Rückwärts weitersuchen",
         "Repeat search backwards"},
        {"GoToLine", QKeySequence(Qt::CTRL | Qt::Key_G), "Gehe zu Zeile ...", "Go to line ..."},
    };
    for (const char* language : {"German", "English"}) {
        form->findChild<QAction*>(language == QLatin1String("German") ? "Deutsch1" : "English1")->trigger();
        for (const auto& c : cases) {
            const QAction* item = form->findChild<QAction*>(c.item);
            ASSERT_TRUE(item) << c.item;
            // The shortcut is compared in both languages, because switching changes the texts of
            // the items and must leave their keys alone.
            EXPECT_EQ(item->shortcut(), c.key) << c.item;
            EXPECT_EQ(core::withoutAccelerator(item->text()),
                      QString::fromUtf8(language == QLatin1String("German") ? c.german : c.english));
        }
    }
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->editor()->setFocus();
    type("ab");
    // Cancel leaves the text alone, so the "ab" below shows two things: New did run and asked, and
    // the editor did not act on the same key press.
    prompter.answers = {Answer::Cancel};
    QTest::keyClick(form->editor(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(editorText(), QByteArray("ab")) << "New, not a line inserted";
    EXPECT_EQ(prompter.kinds(), QStringList{"yesnocancel"}) << "New asks to save the changed text";
}

// Go to line asks for a number within the text and puts the caret at that line's start.
TEST_F(WindowFixture, GoToLineMovesTheCaret) {
    const QString file = dir.write("lines.txt", "one\ntwo\nthree\nfour\n");
    ScriptedSearchAnswerer answers;
    answers.lines = {3, std::nullopt};
    searchAnswerer = &answers;
    start({file});
    form->findChild<QAction*>("GoToLine")->trigger();
    EXPECT_EQ(form->editor()->caretLine(), 3);
    EXPECT_EQ(form->editor()->caretColumn(), 1);
    // The file has four lines of text, but its final break opens an empty fifth one, so the range
    // goes up to 5.
    EXPECT_EQ(answers.lineQuestions.first(), QStringLiteral("Gehe zu Zeile|Zeile (1 bis 5):|1|5"));
    form->goToLine();  // cancelled: the caret stays
    EXPECT_EQ(form->editor()->caretLine(), 3);
    closeWindow();
}

// Files without an extension (Makefile, README) can be chosen in the open dialog.
TEST_F(WindowFixture, TheOpenDialogOffersEveryFileLast) {
    start();
    form->useEnglish();
    prompter.files = {std::nullopt};
    form->openDocument();  // cancelled
    ASSERT_EQ(prompter.openFilters.size(), 3);
    EXPECT_EQ(prompter.openFilters[0].label, QStringLiteral("Alle")) << "the designed default stays first";
    EXPECT_EQ(prompter.openFilters[2].label, QStringLiteral("All files"));
    // The pattern is a bare "*" because "Makefile" has no dot: "*.*", taken literally, would leave
    // it out.
    EXPECT_EQ(prompter.openFilters[2].patterns, QStringList{"*"});
}

// The status bar's path panel names the document at once after every open, Save As and New.
TEST_F(WindowFixture, StatusBarPathFollowsEveryOpenSaveAsAndNew) {
    const QString a = dir.write("a.txt", "a\n");
    const QString b = dir.write("b.txt", "b\n");
    start({a});
    const auto path = [&] { return form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(3); };
    EXPECT_EQ(path(), a);
    prompter.files = {b};
    form->openDocument();
    EXPECT_EQ(path(), b) << "through the open dialog";
    // After b.txt was opened it stands first in the recent files and a.txt has moved to second
    // place, so File2 leads back to a.txt.
    form->findChild<QAction*>("File2")->trigger();
    EXPECT_EQ(path(), a) << "through the recent-files list";
    const QString c = dir.path("c.txt");
    prompter.files = {c};
    form->saveAs();
    EXPECT_EQ(path(), c) << "after Save As";
    // Save As has just written the document, so New asks nothing and the panel goes straight to
    // empty.
    form->newDocument();
    EXPECT_EQ(path(), QString()) << "after New";
}
