// The settings key through the window: defaults, placement, print options, language, recent files.
#include "LockHolder.h"
#include "WindowFixture.h"
#include "document/DocumentTexts.h"
#include "core/Accelerators.h"
#include "core/Paths.h"
#include "core/QtTranslations.h"
#include "app/EditorRoom.h"
#include "document/RecentFiles.h"
#include "platform/session/ProcessIdentity.h"
#include "execute/OutputArea.h"
#include "platform/widgets/Splitter.h"
#include "platform/widgets/StatusPanels.h"
#include "print/PrintOptions.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>

#include <functional>

#include <unistd.h>


using Answer = core::Prompter::Answer;

namespace {

// Follows the settings from the store into the main window and back: tests write values, start the
// window, then compare what it shows and what it stores. SettingsFixture::restart() carries many
// of them, closing the window, which stores the placement, and building a new one on the same
// store. Values meant for start-up are therefore written before start() or restart(). Some tests
// need no window and call the header line format, the recent-files list or the division of heights
// directly.
TEST(PrintOptions, HeaderLinesJoinAndSplitAtBars) {
    struct Case {
        QStringList lines;
        QString stored;
        QStringList back;
    };
    // The stored form cannot tell a list with one empty line from an empty list: both become an
    // empty string and come back as no lines.
    const Case cases[] = {
        {{"A", "", "B"}, "A||B", {"A", "", "B"}},
        {{"a", ""}, "a|", {"a"}},  // a last empty line is lost
        {{""}, "", {}},
        {{}, "", {}},
        {{"x|y"}, "x|y", {"x", "y"}},  // a bar inside a line splits it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printing::joinLines(c.lines), c.stored);
        EXPECT_EQ(printing::splitLines(c.stored), c.back) << c.stored.toStdString();
    }
    // A bar ends a line, so a single bar is one empty line and not two.
    EXPECT_EQ(printing::splitLines("|"), QStringList{""});
}

// A value name with a NUL (the file edited by hand) cannot be written back, so
// the file counts as damaged: it is moved aside once, and the recent-files
// list works from then on instead of failing at every update.
TEST(DamagedSettings, ANulInAValueNameMovesTheFileAsideAndRecentFilesWorkAgain) {
    TempDir dir;
    QDir().mkpath(dir.path("cfg"));
    const QByteArray damaged = "Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_CURRENT_USER\\Software\\Quillmark]\n"
                               "\"OpenFile1\"=\"/a.c\"\n"
                               "\"Ope\\u0000nFile2\"=\"/b.c\"\n";
    const QString file = dir.write("cfg/registry.reg", damaged);
    platform::RegFileStore store(file);
    QStringList reports;
    // Set before the first push, so that the report of the damage is not missed.
    store.setCorruptHandler([&](const QString& movedTo) { reports << movedTo; });

    document::RecentFiles::push(store, "Software\\Quillmark", "/c.c");
    document::RecentFiles::push(store, "Software\\Quillmark", "/d.c");
    // The list comes back with a fixed number of places, empty ones included, so only the front is
    // compared.
    EXPECT_EQ(document::RecentFiles::read(store, "Software\\Quillmark").mid(0, 2), (QStringList{"/d.c", "/c.c"}));
    // Two updates, one report: the second push already works on the new file.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(dir.read(reports[0]), damaged) << "kept as it was";
}

// Adds typed access to the program's settings key and a restart that keeps the store, so a test
// can look at what one session leaves to the next.
struct SettingsFixture : WindowFixture {
    // Empty when the value does not exist, which the first-start test tells apart from a value
    // that is stored but blank.
    std::optional<platform::RegValue> value(const QString& name) { return store.value("Software\\Quillmark", name); }
    // Works before the first start too, when the key is not there yet. Negative numbers are stored
    // as unsigned dwords, which is why tests cast them back to int.
    void setDword(const QString& name, int v) {
        platform::Registry reg(store);
        reg.openKey("Software\\Quillmark", true);
        reg.writeInteger(name, v);
    }
    // Ends the session as a user would, by closing, and starts another on the same store. A failed
    // ASSERT in here leaves only this function, and the calling test goes on.
    void restart(const QStringList& args = {}) {
        // A change still waiting in the editor could set the modified mark again after it is
        // cleared, so it is delivered first. With the mark cleared, closing does not stop at the
        // save question.
        form->editor()->flushPendingChange();
        form->document().modified = false;
        ASSERT_TRUE(closeWindow());
        // The old window is destroyed before the new one is built, so pointers a test got from it
        // earlier are invalid after a restart.
        form.reset();
        start(args);
    }
    // Compares menu texts without the & that marks the accelerator key, so the tests do not depend
    // on which letter is chosen.
    QString caption(const char* item) {
        return core::withoutAccelerator(form->findChild<QAction*>(QLatin1String(item))->text());
    }
};

TEST_F(SettingsFixture, FirstStartWritesTheDefaults) {
    start();
    EXPECT_EQ(value("ShowGutter")->dword, 1u);
    EXPECT_EQ(value("Version")->text, QStringLiteral("2.21"));
    EXPECT_EQ(value("Path")->text, core::programFile());
    // The bar separates lines in the stored form, so the default header and the default footer
    // have two lines each.
    EXPECT_EQ(value("print_header")->text, QStringLiteral("$TITLE$$RIGHT$Printed $DATETIME$|$LINE$"));
    EXPECT_EQ(value("print_fooder")->text, QStringLiteral("$LINE$|$CENTER$Page: $PAGENUM$/$PAGECOUNT$"));
    EXPECT_EQ(value("Print_Ignore_Highlighter_Colors")->dword, 0u);
    EXPECT_EQ(value("Print_Use_Highlighter")->dword, 1u);
    EXPECT_EQ(value("Print_Print_Linenumbers")->dword, 0u);
    EXPECT_EQ(value("Print_Wordwrap")->dword, 1u);
    EXPECT_EQ(value("EXT_")->text, QString());
    // Language and placement are not written at the first start. The placement comes with the
    // first close and the language with the second start, as checked below.
    EXPECT_FALSE(value("Language").has_value());
    EXPECT_FALSE(value("Window_Maximized").has_value());
    EXPECT_EQ(shellIntegration.registrations, 1);

    // Reset to count the second start alone.
    shellIntegration.registrations = 0;
    restart();
    EXPECT_EQ(shellIntegration.registrations, 0) << "same place: no second registration";
    for (const char* name : {"Window_Height", "Window_Width", "Window_Left", "Window_Top", "MessageHeight",
                             "Window_Maximized"})
        EXPECT_TRUE(value(name).has_value()) << name;
    EXPECT_EQ(value("Language")->text, QStringLiteral("DE")) << "written when found empty at the second start";
}

// Another process holding the settings lock for good (a stuck instance): the
// first start still shows its window and the file it was given after one
// bounded wait, says so once and names the holder; once the lock is free,
// settings are written again.
TEST_F(SettingsFixture, ASettingsLockHeldElsewhereCostsOneWaitAndIsReported) {
    // The lock file lies beside the settings file, and before the first start that folder may not
    // exist.
    QDir().mkpath(QFileInfo(store.filePath()).absolutePath());
    // The name has to be the one the store locks, its own path with ".lock" added, or the two
    // would not get in each other's way.
    LockHolder holder(store.filePath() + ".lock");
    // Where the lock cannot be taken, the situation cannot be set up, so the test is skipped
    // instead of failing.
    if (!holder.holding()) GTEST_SKIP() << holder.why().toStdString();
    // The holder does not let go until release(), so start-up has to give up after this wait by
    // itself.
    store.setLockWait(300);
    const QString file = dir.write("given.txt", "given text");
    start({file});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("given.txt - Quillmark"));
    EXPECT_EQ(editorText(), "given text");
    // Start-up reads and writes many values, yet the user is told once and not for each of them.
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    const QString text = prompter.shown[0].text;
    // The message has to say that the file is locked, which file it is and which process holds it,
    // so the user can end that process.
    EXPECT_TRUE(text.contains(QStringLiteral("gesperrt")) && text.contains(store.filePath()) &&
                text.contains(QStringLiteral("PID %1").arg(holder.pid())))
        << text.toStdString();

    holder.release();
    setSetting("Told", "yes");
    // A second store on the same file reads the value, which proves that it reached the disk and
    // not just the first store's memory.
    EXPECT_EQ(platform::RegFileStore(store.filePath()).value("Software\\Quillmark", "Told")->text, QStringLiteral("yes"));
}

TEST_F(SettingsFixture, MovedProgramRegistersAgainButNotForLetterCase) {
    // An older version number alone does not bring a new registration. What decides is whether the
    // stored path still leads to this program.
    setSetting("Version", "1.0");
    setSetting("Path", core::programFile().toLower());
    start();
    EXPECT_EQ(shellIntegration.registrations, core::programFile().toLower() == core::programFile().toUpper() ? 1 : 0);
    form.reset();
    // Changed while no window exists, so the next start finds a path that differs in more than
    // letter case.
    setSetting("Path", "/somewhere/else/quillmark");
    shellIntegration.registrations = 0;
    start();
    EXPECT_EQ(shellIntegration.registrations, 1);
    // The new path is stored along with the registration, so the start after this one finds it
    // matching.
    EXPECT_EQ(value("Path")->text, core::programFile());
}

TEST_F(SettingsFixture, PlacementComesBack) {
    // Position, size and panel height are separate values. All are given before the start, because
    // the window takes its placement from them when it opens.
    setDword("Window_Maximized", 0);
    setDword("Window_Left", 50);
    setDword("Window_Top", 60);
    setDword("Window_Width", 800);
    setDword("Window_Height", 600);
    setDword("MessageHeight", 200);
    start();
    EXPECT_EQ(form->width(), 800);
    EXPECT_EQ(form->height(), 600);
    EXPECT_EQ(form->pos(), QPoint(50, 60));
    // The output is gone: the panel starts folded and opens at its stored height.
    QWidget* panel = form->findChild<QWidget*>("Panel1");
    // The stored 200 is not applied at once. It is remembered as the height restore() opens the
    // panel at.
    EXPECT_EQ(panel->height(), execute::OutputArea::kFoldedHeight);
    form->findChild<platform::Splitter*>("Splitter")->restore();
    EXPECT_EQ(panel->height(), 200);

    form->showMaximized();
    // Lets the change to maximized arrive before restart() closes the window and stores its state.
    QApplication::processEvents();
    restart();
    EXPECT_TRUE(form->isMaximized() || (form->windowState() & Qt::WindowMaximized));
}

// Each close stores the placement the user gave: the normal one of a
// maximized window, and the height the bottom panel opens at when it is
// folded (it always starts folded), also after a drag shut.
TEST_F(SettingsFixture, PlacementStaysAsTheUserLeftIt) {
    // The sessions below share this starting point and are not reset in between, so each opens
    // with what the one before stored.
    setDword("Window_Maximized", 0);
    setDword("Window_Left", 50);
    setDword("Window_Top", 60);
    setDword("Window_Width", 600);
    setDword("Window_Height", 400);
    setDword("MessageHeight", 200);
    // Moves the splitter by dy pixels with real mouse events. A negative dy drags up and makes the
    // panel below it higher.
    const auto drag = [this](int dy) {
        auto* splitter = form->findChild<platform::Splitter*>("Splitter");
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(splitter, QPoint(5, 5 + dy));
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(5, 5 + dy));
    };
    // One run of the program: what the user does in it, and whether the window is maximized when
    // it closes.
    struct Session {
        const char* what;
        std::function<void()> act;
        bool maximized;
    } const sessions[] = {
        {"closed as it opened, panel folded", [] {}, false},
        {"panel dragged open, then dragged shut",
         [&] {
             // The panel starts folded, so it is opened to 200 first. Dragging up by 50 makes it
             // 250, and dragging down by 400 shuts it.
             form->findChild<platform::Splitter*>("Splitter")->restore();
             drag(-50);
             drag(400);
         },
         false},
        {"maximized", [this] { form->showMaximized(); }, true},
        {"opened maximized, closed so", [] {}, true},
    };
    // The heights stored after each session: 200 untouched, then 200 + 50 = 250. Shutting the
    // panel does not store the folded height, and later sessions carry the 250 on.
    const int heights[] = {200, 250, 250, 250};
    int n = 0;
    for (const Session& session : sessions) {
        start();
        session.act();
        QApplication::processEvents();
        form->document().modified = false;
        ASSERT_TRUE(closeWindow()) << session.what;
        form.reset();
        EXPECT_EQ(value("Window_Maximized")->dword, session.maximized ? 1u : 0u) << session.what;
        // Also holds for the maximized sessions: what is stored is the normal rectangle the window
        // would return to, not the screen-filling one.
        EXPECT_EQ(QRect(int(value("Window_Left")->dword), int(value("Window_Top")->dword),
                        int(value("Window_Width")->dword), int(value("Window_Height")->dword)),
                  QRect(50, 60, 600, 400))
            << session.what;
        EXPECT_EQ(int(value("MessageHeight")->dword), heights[n++]) << session.what;
    }
}

// A second instance would open exactly on the first: it steps aside. While
// shown, each instance tells the others where it stands.
TEST_F(SettingsFixture, AWindowWhereAnotherInstanceStandsStepsAside) {
    setDword("Window_Maximized", 0);
    setDword("Window_Left", 50);
    setDword("Window_Top", 60);
    setDword("Window_Width", 600);
    setDword("Window_Height", 400);
    // The shared folder where instances announce themselves. It is created here because the other
    // instance's entry has to be there before the window opens.
    const QString roster = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/quillmark-windows";
    QDir().mkpath(roster);
    // The test's parent process stands in for the other instance.
    const platform::ProcessIdentity other = platform::ProcessIdentity::ofPid(::getppid());
    const QString otherEntry = roster + '/' + QString::number(other.pid);  // entries are named by their pid
    QFile entry(otherEntry);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The first part identifies the process and the second line is its left and top. The parent
    // process runs as long as the test does, so the entry belongs to a living process.
    entry.write(other.toText() + "\n50 60\n");
    // Closing writes the buffered text out, so the window finds a complete entry when it starts.
    entry.close();
    start();
    // One step of 24 pixels each way: 50 + 24 = 74 and 60 + 24 = 84.
    EXPECT_EQ(form->pos(), QPoint(74, 84));
    const QString own = roster + '/' + QString::number(::getpid());
    // The entry exists while the window is shown and goes away at closing, otherwise later windows
    // would step aside for one that is no longer there.
    EXPECT_TRUE(QFile::exists(own));
    closeWindow();
    EXPECT_FALSE(QFile::exists(own)) << "a closed window stands nowhere";
    // The step is not stored: the next start does not creep down and right.
    EXPECT_EQ(QPoint(int(value("Window_Left")->dword), int(value("Window_Top")->dword)), QPoint(50, 60));
    // Moved by the user, the window stores where it was put.
    form.reset();
    // The other instance still stands at 50,60, so this window steps aside as well before it is
    // moved.
    start();
    form->move(300, 200);
    closeWindow();
    EXPECT_EQ(QPoint(int(value("Window_Left")->dword), int(value("Window_Top")->dword)), QPoint(300, 200));
    // Removed so that later tests do not step aside for an instance that is not there.
    QFile::remove(otherEntry);
}

// A hand-edited size does not give a window of 32767 x 32767 pixels.
TEST_F(SettingsFixture, AbsurdPlacementFitsOnTheScreen) {
    // Each number is broken in its own way: far off to the right, above the screen, and sizes at
    // the largest int. None of them may reach the window as it is.
    setDword("Window_Maximized", 0);
    setDword("Window_Left", 0x7fff0000);
    setDword("Window_Top", -5000);
    setDword("Window_Width", 0x7fffffff);
    setDword("Window_Height", 0x7fffffff);
    setDword("MessageHeight", 0x7fffffff);
    start();
    // The available area leaves out task bars and docks, so it can be smaller than the whole
    // screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(form->width(), screen.width());
    EXPECT_LE(form->height(), screen.height());
    // Touching the screen is enough, since a window partly off it counts as usable.
    EXPECT_TRUE(screen.intersects(form->geometry()));
    EXPECT_LE(form->findChild<QWidget*>("Panel1")->height(), form->height());
}

// Tries the height division by itself, with 200 kept for the editor and minimums of 1 for the
// preview and 19 for the panel. Whatever the wanted heights exceed is taken from one side down to
// its minimum, and only the rest from the other.
TEST(EditorRoom, TheSideNotJustChangedGivesWayFirstEachDownToItsMinimum) {
    using app::SideHeights;
    // With 600 in all, 400 are left for the sides. Wanting 300 and 500 is 400 too many: the
    // preview gives 299 and ends at 1, the panel gives the other 101 and ends at 399. With only
    // 200 in all, the minimums still take 20, which leaves the editor 180.
    const struct {
        int room;
        SideHeights wanted;
        bool panelChanged;
        SideHeights fitted;
    } cases[] = {
        {600, {100, 100}, false, {100, 100}},  // room enough: as wanted
        {600, {300, 200}, false, {300, 100}},  // the window changed: the panel first
        {600, {300, 200}, true, {200, 200}},   // the panel opened: the preview first
        {600, {300, 500}, true, {1, 399}},     // then the panel too
        {200, {300, 300}, false, {1, 19}},     // both at their minimum: the editor has less
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::fitAroundEditor(c.room, 200, c.wanted, {1, 19}, c.panelChanged), c.fitted)
            << c.room << " " << c.wanted.preview << "/" << c.wanted.panel;
}

// Whatever opens around it, the editor keeps a third of the window, and the
// window keeps the size it has: the preview and the panel give way.
TEST_F(SettingsFixture, TheEditorKeepsAThirdOfTheWindowAndTheWindowItsSize) {
    setDword("Window_Maximized", 0);
    setDword("Window_Left", 50);
    setDword("Window_Top", 60);
    setDword("Window_Width", 766);
    setDword("Window_Height", 586);
    // Half the window's height. With the editor's third and the preview there is no room for it,
    // so the panel has to open lower than stored.
    setDword("MessageHeight", 293);
    start();
    QWidget* editor = form->editor();
    QWidget* panel = form->findChild<QWidget*>("Panel1");
    auto* paneSplitter = form->findChild<platform::Splitter*>("Splitter");
    auto* previewSplitter = form->findChild<platform::Splitter*>("dfsSplitter1");
    // One resize can post further layout events, so the queue is emptied several times before
    // anything is measured.
    const auto settle = [] { for (int i = 0; i < 3; ++i) QApplication::processEvents(); };
    // The size is checked as well as the editor, because a layout short of room could otherwise
    // push the window larger. A third of 586 is 195 in whole pixels.
    const auto check = [&](const char* step) {
        settle();
        EXPECT_EQ(form->size(), QSize(766, 586)) << step;
        EXPECT_GE(editor->height(), form->height() / 3) << step;
    };
    form->findChild<QAction*>("HTML1")->trigger();
    ASSERT_TRUE(form->findChild<QWidget*>("viewer")->isVisible());
    check("the preview shows");
    paneSplitter->restore();
    check("the output pane opens at its stored height");
    EXPECT_GT(panel->height(), execute::OutputArea::kFoldedHeight) << "it opens as far as there is room";
    // Drags the preview's edge 395 pixels down, far more than there is room for. The preview has
    // to stop growing before the editor falls under its third.
    QTest::mousePress(previewSplitter, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(previewSplitter, {5, 400});
    QTest::mouseRelease(previewSplitter, Qt::LeftButton, {}, {5, 400});
    check("the preview dragged down");
    form->resize(766, 400);
    settle();
    // check() would insist on 766 x 586, so the editor is measured directly here: 400 / 3 gives
    // 133.
    EXPECT_GE(editor->height(), 400 / 3) << "a smaller window";
}

TEST_F(SettingsFixture, PrintOptionsSurviveARestartThroughTheDialog) {
    start();
    // The empty line in the middle has to survive as two bars in a row. Only an empty line at the
    // end would be lost.
    settingsDialog->setHeaderLines({"A", "", "B"});
    settingsDialog->cbWordWrap->setChecked(false);
    settingsDialog->cbPrintLineNumbers->setChecked(true);
    // Stores the options without pressing OK, so the test covers writing and reading but not the
    // dialog's buttons.
    form->writeSettings();
    EXPECT_EQ(value("print_header")->text, QStringLiteral("A||B"));
    restart();
    EXPECT_EQ(settingsDialog->headerLines(), (QStringList{"A", "", "B"}));
    EXPECT_FALSE(settingsDialog->cbWordWrap->isChecked());
    EXPECT_TRUE(settingsDialog->cbPrintLineNumbers->isChecked());
}

// The print values count as one set: when one is missing, the next start writes the whole set anew
// and also goes back to German, as on a first start.
TEST_F(SettingsFixture, AMissingPrintValueBringsBackDefaultsAndGerman) {
    start();
    setSetting("Language", "US");
    settingsDialog->cbWordWrap->setChecked(false);
    form->writeSettings();
    // Deleted after writeSettings(), which would put it back. It also has to be missing still when
    // restart() opens the new window, so this relies on closing not writing the print options.
    store.deleteValue("Software\\Quillmark", "print_fooder");
    restart();
    EXPECT_EQ(form->language(), core::Language::German);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unbekannt - Quillmark"));
    // The stored 0 was intact, yet it is replaced by the default because another value of the set
    // was missing.
    EXPECT_TRUE(settingsDialog->cbWordWrap->isChecked());
    EXPECT_EQ(value("Print_Wordwrap")->dword, 1u);
    EXPECT_TRUE(value("print_fooder").has_value());
}

TEST_F(SettingsFixture, AValueOfTheWrongTypeIsReportedAndTheDefaultUsed) {
    // A string where a number is expected. Reading it fails, and that failure must not end the
    // start-up.
    setSetting("ShowGutter", "yes");
    start();
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Ungültiger Datentyp für 'ShowGutter'"));
    // The gutter is shown by default, so the unreadable value did not count as "no".
    EXPECT_TRUE(form->editor()->gutterVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unbekannt - Quillmark")) << "start-up went on";
}

TEST_F(SettingsFixture, EnglishEverywhereAtOnceAndAfterARestart) {
    start();
    // The switch works on the open window: title, menus and both dialogs are checked straight
    // away, without a restart in between.
    form->findChild<QAction*>("English1")->trigger();
    EXPECT_EQ(value("Language")->text, QStringLiteral("US"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unknown - Editor"));
    EXPECT_EQ(caption("Menue_File1"), QStringLiteral("File"));
    EXPECT_EQ(caption("AlsRTFindieZwischenablagekopieren1"), QStringLiteral("Copy to clipboard as RTF"));
    EXPECT_EQ(caption("Kein1"), QStringLiteral("(no one)"));
    // The caption names what the next click does, and the line numbers are visible at this point,
    // so it offers to hide them.
    EXPECT_EQ(caption("Zeilennummernanzeigen1"), QStringLiteral("Hide linenumbers"));
    EXPECT_EQ(settingsDialog->footerLabel->text(), QStringLiteral("Footer"));
    EXPECT_EQ(settingsDialog->removePluginButton->text(), QStringLiteral("Delete Plugin"));
    EXPECT_EQ(settingsDialog->tabs->tabText(0), QStringLiteral("Printing"));
    EXPECT_EQ(executeSettingsDialog->constantsLabel->text(), QStringLiteral("Constant's:"));
    EXPECT_EQ(executeSettingsDialog->showOutputBox->text(), QStringLiteral("Nach dem ausführen Dosausgabe anzeigen"));
    // Asked for by the window's language, as this text belongs to a question and not to a widget
    // that could be read.
    EXPECT_EQ(document::documentTexts(form->language()).overwritePrompt,
              QStringLiteral("File \"%s\" already  exists!\r\n\r\nOverwrite file ?"));
    restart();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unknown - Editor"));

    // Switching back has to bring the German texts again, including accelerator marks that the
    // English captions may not have had.
    form->findChild<QAction*>("Deutsch1")->trigger();
    EXPECT_EQ(form->findChild<QAction*>("Menue_File1")->text(), QStringLiteral("&Datei")) << "the designed mark";
    EXPECT_EQ(caption("Menue_File1"), QStringLiteral("Datei"));
    EXPECT_EQ(caption("AlsRTFindieZwischenablagekopieren1"), QStringLiteral("AlS RTF in die Zwischenablage kopieren"));
    EXPECT_EQ(settingsDialog->footerLabel->text(), QStringLiteral("Fußzeile"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unbekannt - Quillmark"));
}

// Qt's own texts (message-box buttons, file and print dialogs) follow the language.
TEST_F(SettingsFixture, QtDialogTextsFollowTheLanguage) {
    core::QtTranslations translations;
    // The services are put together here instead of through start(), so that the translations can
    // be handed in.
    app::AppServices services{&store, &prompter, &launcher, &shellIntegration};
    services.translations = &translations;
    form = std::make_unique<app::MainWindow>(services, QStringList{});
    form->show();
    QApplication::processEvents();
    // A lambda, because the text has to be looked up anew after each switch. Qt keeps the standard
    // button texts under this context.
    const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    EXPECT_EQ(yes(), QStringLiteral("&Ja"));
    form->findChild<QAction*>("English1")->trigger();
    EXPECT_EQ(yes(), QStringLiteral("&Yes"));
    form->findChild<QAction*>("Deutsch1")->trigger();
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Öffnen"));
    // The window holds pointers to the services and translations of this test, so it is destroyed
    // before they go out of scope.
    form.reset();
}

// The typing-mode panel shows its longest text of each language whole.
TEST_F(SettingsFixture, TypingModePanelFitsItsTexts) {
    start();
    // The panel is looked for inside the status bar, so another widget of the same name elsewhere
    // in the window cannot be picked up.
    const auto* panel = form->findChild<platform::StatusPanels*>("StatusBar1")->findChild<QLabel*>("Panel2");
    // The check runs in both languages because the panel has to fit the longer of two texts in
    // each, measured inside its frame with its own font.
    for (const char* language : {"Deutsch1", "English1"}) {
        form->findChild<QAction*>(language)->trigger();
        const document::DocumentTexts& texts = document::documentTexts(form->language());
        for (const QString& text : {texts.insertMode, texts.overwriteMode})
            EXPECT_GT(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    EXPECT_GE(panel->width(), 80);
}

// A stored code the program does not know ("de", a hand edit) speaks German,
// as every part does, and stays stored as it is.
TEST_F(SettingsFixture, UnknownLanguageCodesSpeakGerman) {
    start();  // a first run writes the print values
    // Set after the first run because missing print values would bring German back by themselves,
    // and the unknown code would not be what is tested.
    setSetting("Language", "de");
    restart();
    EXPECT_EQ(form->language(), core::Language::German);
    EXPECT_EQ(caption("Menue_File1"), QStringLiteral("Datei"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Unbekannt - Quillmark"));
    EXPECT_EQ(value("Language")->text, QStringLiteral("de")) << "not corrected";
}

TEST_F(SettingsFixture, StatusBarFollowsTheEditor) {
    QByteArray text;
    for (int i = 1; i <= 20; ++i) text += "line " + QByteArray::number(i) + "\n";
    const QString file = dir.write("s.txt", text);
    start({file});
    form->editor()->setCaret(12, 5);
    QApplication::processEvents();
    // The line number is padded to six places and the column to three, which keeps the colon in
    // place while the caret moves.
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(0), QStringLiteral("    12:  5"));
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(1), QString());
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(2), QStringLiteral("Einfügen"));
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(3), file);
    type("x");
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(1), QStringLiteral("Verändert"));
    // The text is back to what is on the disk, but the mark says that there was a change and does
    // not compare contents.
    form->undo();
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(1), QStringLiteral("Verändert")) << "undo back keeps the mark";
    // Switches from inserting to overwriting, which shows in panel 2.
    QTest::keyClick(form->editor(), Qt::Key_Insert);
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(2), QStringLiteral("Überschreiben"));
    form->findChild<QAction*>("English1")->trigger();
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(1), QStringLiteral("Verändert")) << "the language does not rewrite it";
    // Moving the caret makes the window write the panel again, and only then does it use the
    // English word.
    QTest::keyClick(form->editor(), Qt::Key_Down);
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(1), QStringLiteral("Changed"));
    // The document was opened from a file, so it has a name to save under. Saving clears the mark.
    form->save();
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(1), QString());
}

TEST_F(SettingsFixture, EditCommandsWithoutASelectionChangeNothing) {
    start({dir.write("e.txt", "abc\n")});
    // A known text that shows whether copying or cutting nothing has emptied or replaced the
    // clipboard.
    QApplication::clipboard()->setText("keep");
    form->copy();
    form->cut();
    form->deleteSelection();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep"));
    EXPECT_FALSE(form->document().modified);
    form->selectAll();
    // Takes the whole text, so the editor is empty afterwards and the two pastes below alone
    // decide its contents.
    form->cut();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc\n"));
    form->paste();
    form->paste();
    QApplication::processEvents();
    // The second paste goes behind the first, so the caret has to end up after the inserted text.
    // The raw bytes are read with their length, as they need not end in a NUL.
    EXPECT_EQ(QByteArray(form->editor()->characterPointer(), form->editor()->textLength()), QByteArray("abc\nabc\n"));
    EXPECT_TRUE(form->document().modified);
}

TEST_F(SettingsFixture, GutterToggleIsRememberedWithItsCaption) {
    start();
    form->findChild<QAction*>("Zeilennummernanzeigen1")->trigger();
    EXPECT_FALSE(form->editor()->gutterVisible());
    // With the numbers hidden the caption offers to show them, the opposite of the one seen at
    // start-up.
    EXPECT_EQ(caption("Zeilennummernanzeigen1"), QStringLiteral("Zeilennummern anzeigen"));
    // Stored at the toggle itself, before any close, so the choice is not lost if the session ends
    // badly.
    EXPECT_EQ(value("ShowGutter")->dword, 0u);
    restart();
    EXPECT_FALSE(form->editor()->gutterVisible());
    EXPECT_EQ(caption("Zeilennummernanzeigen1"), QStringLiteral("Zeilennummern anzeigen"));
}

TEST_F(SettingsFixture, RecentFilesNewestFirstWithoutDuplicates) {
    start();
    QAction* menu = form->findChild<QAction*>("Neuffnen1");
    EXPECT_FALSE(menu->isEnabled()) << "empty list: submenu disabled";
    const QString a = dir.write("a.txt", "a\n"), b = dir.write("b.txt", "b\n"), c = dir.write("c.txt", "c\n");
    // b is opened twice. Its second opening moves it to the front and does not add another entry,
    // so the order becomes b, c, a.
    for (const QString& f : {a, b, c, b}) {
        form->document().fileName = f;
        form->document().openCurrentFile();
    }
    // The unused fourth place reads as an empty string.
    EXPECT_EQ(document::RecentFiles::read(store, "Software\\Quillmark").mid(0, 4), (QStringList{b, c, a, ""}));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(form->findChild<QAction*>("File1")->text(), b);
    // Menu entries exist for the empty places too and are hidden, not removed.
    EXPECT_FALSE(form->findChild<QAction*>("File4")->isVisible());

    // Upper-cases the file name alone by putting the folder's own spelling back. The entry counts
    // as the same file as c.txt, which goes, and the new spelling takes the front.
    form->addToRecentFiles(c.toUpper().replace(dir.path().toUpper(), dir.path()));
    EXPECT_EQ(document::RecentFiles::read(store, "Software\\Quillmark").mid(0, 3),
              (QStringList{dir.path() + "/C.TXT", b, a}));

    // Eleven paths for ten places: /f10 comes first, /f1 last, and /f0 has dropped out along with
    // the earlier files.
    for (int i = 0; i < 11; ++i) form->addToRecentFiles(QStringLiteral("/f%1").arg(i));
    const QStringList ten = document::RecentFiles::read(store, "Software\\Quillmark");
    EXPECT_EQ(ten.first(), QStringLiteral("/f10"));
    EXPECT_EQ(ten.last(), QStringLiteral("/f1"));

    restart();
    // Looked up again, because restart() destroyed the window that the earlier pointer belonged
    // to.
    menu = form->findChild<QAction*>("Neuffnen1");
    EXPECT_EQ(form->findChild<QAction*>("File1")->text(), QStringLiteral("/f10")) << "the list survives a restart";

    form->findChild<QAction*>("Lschen2")->trigger();
    // Clearing leaves the ten places, each with an empty string, rather than a shorter list.
    EXPECT_EQ(document::RecentFiles::read(store, "Software\\Quillmark"), QStringList(10, QString()));
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(form->findChild<QAction*>("File1")->isVisible());
}

TEST_F(SettingsFixture, RecentEntriesOpenWithTheSaveQuestion) {
    // An & in a path is legal, but in a menu text it would mark an accelerator, so this folder
    // name tests both uses.
    QDir().mkpath(dir.path("R&D"));
    const QString amp = dir.write("R&D/notes.txt", "notes\n");
    const QString gone = dir.write("gone.txt", "x\n");
    start({gone});
    // Added after start() opened the other file, which puts this path first and the deleted file
    // second.
    form->addToRecentFiles(amp);
    QFile::remove(gone);
    QAction* first = form->findChild<QAction*>("File1");
    // A doubled & shows as one in a menu. The entry's text is therefore not the path itself, which
    // is kept in the action's data.
    EXPECT_EQ(first->text(), QString(amp).replace("&", "&&"));

    // Makes the document modified, so that opening another file has to ask first.
    type("changed");
    prompter.answers = {Answer::Cancel};
    first->trigger();
    EXPECT_EQ(form->document().fileName, gone) << "Cancel: nothing happens";

    // Answering No drops the typed text and lets the opening go ahead, where Cancel had stopped
    // it.
    prompter.answers = {Answer::No};
    first->trigger();
    EXPECT_EQ(form->document().fileName, amp) << "a path with & opens as it is";
    EXPECT_EQ(form->findChild<QAction*>("File1")->data().toString(), amp);

    // The file is gone from the disk, so this entry has to end in an error message and leave the
    // list as it was.
    form->findChild<QAction*>("File2")->trigger();  // the deleted file
    EXPECT_EQ(prompter.kinds().last(), QStringLiteral("error"));
    EXPECT_EQ(document::RecentFiles::read(store, "Software\\Quillmark").mid(0, 2), (QStringList{amp, gone}))
        << "the entry keeps its place";
}

}  // namespace
