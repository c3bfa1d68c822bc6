// The execute-settings dialog and the output pane's widgets, offscreen.
#include "ExecuteFakes.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/InterfaceLanguage.h"
#include "execute/ExecuteCommands.h"
#include "execute/OutputArea.h"
#include "execute/QtOutputPane.h"
#include "execute/ExecuteSettingsDialog.h"
#include "preview/HtmlView.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/Splitter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/stat.h>

using execute::ExecuteSettingsDialog;

namespace {

// The dialog is built without a prompter or a language, so the captions checked before
// applyLanguage() are the ones it starts with, and those are German.
TEST(ExecuteSettingsDialog, ControlsAndHelpTextAsDesigned) {
    ExecuteSettingsDialog form;
    // Each control is reached in two ways, by its member and by its object name, and both must
    // lead to the same widget. The rectangles give left, top, width and height inside the dialog.
    const struct {
        QWidget* control;
        const char* name;
        QRect geometry;  // an empty size: the label sizes itself
    } controls[] = {
        {form.constantsLabel, "Label2", {18, 17, 0, 0}},        {form.placeholderHelp, "Memo1", {17, 39, 456, 131}},
        {form.upperRule, "Bevel1", {11, 186, 479, 1}},     {form.commandLabel, "Label1", {16, 207, 0, 0}},
        {form.commandEdit, "Edit1", {16, 228, 476, 19}},      {form.lowerRule, "Bevel2", {12, 272, 479, 1}},
        {form.saveFirstBox, "CheckBox1", {18, 288, 214, 17}}, {form.showOutputBox, "CheckBox2", {231, 287, 0, 0}},
        {form.okButton, "BitBtn1", {200, 331, 73, 25}},
    };
    EXPECT_EQ(form.objectName(), QStringLiteral("Form4"));
    for (const auto& c : controls) {
        EXPECT_EQ(form.findChild<QWidget*>(c.name), c.control) << c.name;
        EXPECT_EQ(c.control->pos(), c.geometry.topLeft()) << c.name;
        // A size of 0 by 0 counts as empty, so for Label2, Label1 and CheckBox2 only the position
        // is compared. Their size depends on the font.
        if (!c.geometry.size().isEmpty()) {
            EXPECT_EQ(c.control->size(), c.geometry.size()) << c.name;
        }
    }
    EXPECT_EQ(form.showOutputBox->text(), QStringLiteral("Nach dem ausführen Dosausgabe anzeigen"));
    // At least as wide as designed, wider where the font needs it, within the dialog.
    EXPECT_GE(form.showOutputBox->width(), 251);
    // right() is the last column inside the box: at x 231 and the least width of 251 it is 231 +
    // 251 - 1 = 481.
    EXPECT_LE(form.showOutputBox->geometry().right(), form.width());

    const QStringList help = form.placeholderHelp->toPlainText().split('\n');
    ASSERT_EQ(help.size(), 9);
    EXPECT_EQ(help[0], QStringLiteral("%FULLFILENAME_W%   --> \"/home/ann/My Scripts/Test it.php\""));
    EXPECT_EQ(help[3], QStringLiteral("%FILEPATH_W%       --> \"/home/ann/My Scripts\""));
    EXPECT_EQ(help[4], QString());
    // The blank after the closing quote belongs to the expected text; trimming the line would fail
    // here.
    EXPECT_EQ(help[5], QStringLiteral("%FULLFILENAME_D%   --> \"/home/ann/My Scripts/Test it.php\" "));
    EXPECT_EQ(help[8], QStringLiteral("%FILEPATH_D%       --> \"/home/ann/My Scripts\""));
    for (const QString& line : help)
        if (!line.isEmpty()) {
            // The arrows line up in one column: "%FULLFILENAME_W%" has 16 characters and 3 blanks
            // after it, "%FILEPATH_W%" has 12 and 7, and both make 19.
            EXPECT_EQ(line.indexOf("-->"), 19) << line.toStdString();
        }

    form.applyLanguage(core::Language::English);
    EXPECT_EQ(form.commandLabel->text(), QStringLiteral("Command:"));
    EXPECT_EQ(form.constantsLabel->text(), QStringLiteral("Constant's:"));
    EXPECT_EQ(form.saveFirstBox->text(), QStringLiteral("Save file before executing"));
    // This caption has the same wording in both languages, so the switch to English must leave it
    // as it was.
    EXPECT_EQ(form.showOutputBox->text(), QStringLiteral("Nach dem ausführen Dosausgabe anzeigen"));
}

struct Dialog : ::testing::Test {
    TempDir dir;
    ScriptedPrompter prompter;
    // Declared after the prompter because it is given the prompter's address; it is therefore also
    // destroyed first.
    ExecuteSettingsDialog form{&prompter, nullptr};

    // Opens the dialog modally and runs step while it is shown.
    void open(const QString& iniPath, const QString& code, const std::function<void()>& step) {
        // showModal() does not return until the dialog closes, so the step has to be queued before
        // it and runs from the dialog's own event loop. A step must end by closing the dialog, by
        // OK or reject(), or the test hangs here.
        QTimer::singleShot(0, &form, step);
        form.showModal(QStringLiteral("Einstellungen für \"PHP\""), iniPath, code);
    }
};

TEST_F(Dialog, LoadsOnShowAndOkWritesTheThreeKeys) {
    // The section is written in small letters and asked for as "PHP": names are matched without
    // regard to case. The key "dos" is left out on purpose to see its default.
    dir.write("execute.ini", "[php]\ncommand=php -f \"%FULLFILENAME_W%\"\nsave=false\n");
    open(dir.path("execute.ini"), "PHP", [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Einstellungen für \"PHP\""));
        EXPECT_EQ(form.commandEdit->text(), QStringLiteral("php -f \"%FULLFILENAME_W%\""));
        EXPECT_FALSE(form.saveFirstBox->isChecked());
        EXPECT_TRUE(form.showOutputBox->isChecked());  // absent: ticked
        EXPECT_EQ(form.focusWidget(), form.saveFirstBox);
        // The blanks at both ends must reach the file as typed; the expected bytes below still
        // have them after "command=" and before the line end.
        form.commandEdit->setText(QStringLiteral("  php %FILENAME_W%  "));
        form.showOutputBox->setChecked(false);
        form.okButton->click();
    });
    EXPECT_FALSE(form.isVisible());
    // The section keeps its spelling "[php]" instead of gaining a second one named "PHP", and the
    // key that was absent is added after those already there.
    EXPECT_EQ(dir.read("execute.ini"), QByteArray("[php]\ncommand=  php %FILENAME_W%  \nsave=false\ndos=false\n"));

    // A code with no section: empty command, both ticked; the close box writes nothing.
    open(dir.path("execute.ini"), "PERL", [&] {
        // The same dialog object is shown a second time, so the command left from the first
        // showing must be gone.
        EXPECT_EQ(form.commandEdit->text(), QString());
        EXPECT_TRUE(form.saveFirstBox->isChecked());
        EXPECT_TRUE(form.showOutputBox->isChecked());
        form.commandEdit->setText("perl");
        form.reject();
    });
    // The text "perl" typed before reject() must not have created a section. The file is read anew
    // here, so the check is on the disk and not on the dialog.
    EXPECT_FALSE(platform::IniFile(dir.path("execute.ini")).sectionExists("PERL"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(Dialog, AWriteErrorIsShownWithThePathAndTheDialogStaysOpen) {
    // A regular file stands where the path needs a folder, so the ini can be neither read nor
    // created. Loading takes that as an absent file without a message, which is why only the click
    // on OK gives an error.
    dir.write("blocker", "x");
    const QString path = dir.path("blocker/execute.ini");
    bool stillOpen = false;
    open(path, "PHP", [&] {
        form.okButton->click();
        // The state has to be taken inside the step, because by the time open() returns the dialog
        // is closed in any case. The reject() after it is what lets showModal() return.
        stillOpen = form.isVisible();
        form.reject();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path));
    // The next error is worded in the language set by now. The first one is still in the
    // prompter's list, so the check below looks at the last entry.
    form.applyLanguage(core::Language::English);
    open(path, "PHP", [&] {
        form.okButton->click();
        form.reject();
    });
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("Unable to write to %1").arg(path));
}

TEST_F(Dialog, AnIniThatIsNoBoundedRegularFileIsNamedInAnErrorAndTheDialogCloses) {
    // A FIFO would block the window for ever at the read; a link to /dev/zero would fill memory.
    const QString fifo = dir.path("fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.path("zero.ini");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString& path : {fifo, zero}) {
        // Emptied for each path, so that exactly one error is expected per showing.
        prompter.shown.clear();
        // Returns once the dialog has closed itself after the error.
        form.showModal(QStringLiteral("Einstellungen für \"PHP\""), path, "PHP");
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(prompter.kinds(), QStringList{"error"}) << path.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.startsWith("Datei " + path + " kann nicht geöffnet werden"))
            << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.contains("Pipes (FIFOs)")) << prompter.shown[0].text.toStdString();
    }
}

TEST(QtOutputPane, FoldsAndUnfoldsLikeTheSplitterAndHasItsLookAndMenu) {
    QWidget window;
    window.resize(600, 500);
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new QWidget(&window);
    auto* panel = new QWidget(&window);
    auto* inner = new QVBoxLayout(panel);
    auto* viewer = new preview::HtmlView(panel);
    inner->addWidget(viewer);
    // The panel starts at 19 pixels, the splitter's smallest size, which is the folded state. The
    // restore size of 124 is the height for the first unfolding, before there is an earlier height
    // to return to.
    panel->setFixedHeight(19);
    auto* splitter = new platform::Splitter(panel, true, &window);
    splitter->setMinSize(19);
    splitter->setRestoreSize(124);
    layout->addWidget(editor, 1);
    layout->addWidget(splitter);
    layout->addWidget(panel);
    window.show();
    execute::QtOutputPane pane(viewer, splitter);

    pane.setMinimized(false);
    EXPECT_EQ(panel->height(), 124);
    panel->setFixedHeight(200);  // dragged
    pane.setMinimized(false);    // already open: stays
    EXPECT_EQ(panel->height(), 200);
    pane.setMinimized(true);
    EXPECT_EQ(panel->height(), 19);
    pane.setMinimized(false);
    // Folding remembered the dragged height, so the pane comes back at 200 and not at the initial
    // 124.
    EXPECT_EQ(panel->height(), 200);

    EXPECT_EQ(viewer->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(pane.contextMenu->objectName(), QStringLiteral("PopupMenu1"));
    // The list compares the actions themselves and their order: show source first, stop program
    // second.
    EXPECT_EQ(pane.contextMenu->actions(), (QList<QAction*>{pane.showSourceAction, pane.stopProgramAction}));
    EXPECT_EQ(pane.showSourceAction->objectName(), QStringLiteral("Quelltextanzeigen1"));
    EXPECT_EQ(pane.showSourceAction->text(), QStringLiteral("Quelltext anzeigen"));
    EXPECT_EQ(pane.stopProgramAction->objectName(), QStringLiteral("Programmbeenden1"));
    EXPECT_EQ(pane.stopProgramAction->text(), QStringLiteral("Programm beenden"));
    pane.setStopCaption(QStringLiteral("Stop program"));
    EXPECT_EQ(pane.stopProgramAction->text(), QStringLiteral("Stop program"));

    // The page mixes three things: a break tag followed by a line feed, which must give one new
    // line and not two, a bold tag that is never closed, and a style rule for the preformatted
    // part.
    pane.showPage(QStringLiteral("<style>pre { font-family: \"Courier New\", monospace; }</style>"
                                 "one<br>\n<b>two<br>\nthree<br>\n<pre>x</pre>"));
    // The page arrives in the view after showPage() has returned, so the text and formats below
    // may be read only once it is there.
    ASSERT_TRUE(viewer->waitForPage());
    EXPECT_TRUE(viewer->toPlainText().startsWith(QStringLiteral("one\ntwo\nthree\n")));
    const QTextBlock first = viewer->document()->begin();
    EXPECT_EQ(QTextCursor(first).charFormat().fontWeight(), QFont::Normal);
    // The text after the bold tag is bold to the end, the preformatted part in the fixed font.
    const QTextBlock last = viewer->document()->lastBlock();
    // The last block holds the "x" of the preformatted part. Its first piece of text must be both
    // bold, carried on from the open tag, and in the font of the style rule.
    const QTextCharFormat pre = last.begin().fragment().charFormat();
    EXPECT_EQ(pre.fontWeight(), QFont::Bold);
    EXPECT_TRUE(pre.fontFamilies().toStringList().contains(QStringLiteral("Courier New")));
    // The default font may report its name through the list of families or through the single
    // family, and either is accepted.
    EXPECT_TRUE(viewer->document()->defaultFont().families().contains(QStringLiteral("Times New Roman")) ||
                viewer->document()->defaultFont().family() == QStringLiteral("Times New Roman"));
}

// A program whose output nests tables thousands deep: the pane shows it
// without a crash (Qt lays out nested tables by recursion).
TEST(QtOutputPane, OutputNestingTablesThousandsDeepShowsWithoutACrash) {
    TempDir dir;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Here the view, splitter and panel come from OutputArea and are not put together by hand as
    // in the test above.
    execute::OutputArea area(&window);
    layout->addWidget(area.splitter);
    layout->addWidget(area.panel);
    auto* viewer = area.view;
    auto* splitter = area.splitter;
    window.resize(600, 400);
    window.show();
    execute::QtOutputPane pane(viewer, splitter);
    ScriptedDocument document;
    RecordingSettingsDialog settingsDialog;
    RecordingLauncher launcher;
    // The double quotes make the Python code one argument, and the single quotes inside them reach
    // Python. It prints 3000 opened tables, "deep", the 3000 closing ends and then "after" on a
    // line of its own.
    platform::IniFile(dir.path("execute.ini")).writeString("PERL", "command", "python3 -c \"print('<table><tr><td>' * 3000 + 'deep' + '</td></tr></table>' * 3000); print('after')\"");
    // With "dos" true the output is captured for the pane; otherwise the program would go to the
    // launcher, which would leave the pane empty.
    platform::IniFile(dir.path("execute.ini")).writeString("PERL", "dos", "true");
    core::InterfaceLanguage language;
    execute::ExecuteCommands commands({&document, &pane, &settingsDialog, &launcher, dir.path("execute.ini"),
                                       dir.path("sourcetmp.html"), "quillmark", &language});
    // The code only chooses the section of the ini, so a section named PERL may well start Python.
    document.code = "PERL";
    commands.run();
    QElapsedTimer t;
    t.start();
    // The program's end is not enough: its last lines may still wait to be rendered and the page
    // may still be loading. After 20 seconds the loop gives up, and the checks below then fail
    // instead of the test hanging.
    while ((commands.runner().isRunning() || viewer->pagePending() || !viewer->toPlainText().contains("after")) &&
           t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    // Painting into a pixmap forces the layout of the nested tables to run here, before the text
    // is checked.
    viewer->grab();  // laid out and painted
    EXPECT_TRUE(viewer->toPlainText().contains("deep"));
    EXPECT_TRUE(viewer->toPlainText().contains("after"));
}

}  // namespace
