// The plug-in strip in the main window: its tabs, buttons and places, clicks into the document, failures at start-up.
#include "WindowFixture.h"
#include "platform/textfile/CodePage.h"
#include "plugins/PageScroller.h"
#include "plugins/PluginStrip.h"

#include <QLayout>
#include <QTabBar>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// Runs the whole main window against plug-in ini files written to a test folder and checks the
// strip that comes out of them. A test registers files as values in the store, and start() or a
// later loadPlugins() reads them, so registration has to come before the load that should see it.
// Buttons are found by object name, numbered from 1 on through the tabs of a load. A problem met
// by start() arrives as a box in the prompter, while a direct loadPlugins() throws it, which
// problemsOfLoad() turns into text.
struct PluginWindow : WindowFixture {
    void registerPlugin(const QString& name, const QString& path) {
        store.setValue("Software\\Quillmark\\plugins", platform::RegValue::string(name, path));
    }
    // Looked up anew at each call, because a rebuild replaces the widget. Null when the window has
    // no strip, so tests assert it before going on.
    plugins::PluginStrip* strip() { return form->findChild<plugins::PluginStrip*>("PluginpagCtrl"); }
    // The message a rebuild throws, or nothing.
    QString problemsOfLoad(core::Language language = core::Language::German) {
        // Only a TranslatableError becomes text; another exception leaves the helper and fails the
        // test. An empty result therefore means the load threw nothing, not that the strip has
        // tabs.
        try {
            form->loadPlugins();
        } catch (const core::TranslatableError& e) {
            return e.message(language);
        }
        return QString();
    }
    QToolButton* button(int k) { return form->findChild<QToolButton*>(QStringLiteral("plugin%1").arg(k)); }
    void click(int k) {
        QToolButton* b = button(k);
        // A failed ASSERT leaves only click(), not the test that called it. The test then goes on,
        // and its later expectations fail as well.
        ASSERT_TRUE(b) << k;
        b->click();
        QApplication::processEvents();
    }
    // Two files with three and two buttons.
    void registerTwo() {
        // The three sections after [Plugin] become buttons 1 to 3. A "|" in Text stands for a line
        // break, so button 1 inserts "<b>", a break and "</b>".
        registerPlugin("Plugin0", dir.write("html.ini",
                                            "[Plugin]\nCaption=HTML\n"
                                            "[bold]\nCaption=B\nHint=bold <b>\nText=<b>|</b>\nWidth=27\n"
                                            "[italic]\nCaption=&I\nText=<i></i>\nWidth=40\n"
                                            "[para]\nText=<p>\nWidth=30\n"));
        // The buttons here are 4 and 5, counted on from the first file. The lower-case [plugin]
        // still gives the caption, and the section with an empty name still makes a button.
        // Neither has a Width, so both get 27 pixels.
        registerPlugin("Plugin1", dir.write("php.ini", "[plugin]\nCaption=PHP\n[echo]\nText=echo 1;\n[]\nText=?>\n"));
    }
};

TEST_F(PluginWindow, AFirstStartHasNoStripAndAnEmptyPluginsKey) {
    start();
    EXPECT_FALSE(strip());
    EXPECT_TRUE(prompter.shown.empty());
    // The key's header is looked for in the saved file, which shows that it reaches the disk even
    // though it holds no values.
    const QString file = QString::fromUtf8(dir.read("cfg/Quillmark/registry.reg"));
    EXPECT_TRUE(file.contains("[HKEY_CURRENT_USER\\Software\\Quillmark\\plugins]")) << file.toStdString();
    EXPECT_TRUE(store.valueNames("Software\\Quillmark\\plugins").isEmpty());
}

TEST_F(PluginWindow, TwoFilesGiveTwoTabsOfButtonsAtTheTop) {
    registerTwo();
    start();
    plugins::PluginStrip* s = strip();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->height(), 60);
    EXPECT_EQ(s->parentWidget()->layout()->indexOf(s), 0) << "docked at the top, above the preview";
    EXPECT_EQ(s->mapTo(form.get(), QPoint(0, 0)).y(), form->centralWidget()->y());
    EXPECT_EQ(s->width(), form->centralWidget()->width());

    ASSERT_EQ(s->count(), 2);
    EXPECT_EQ(s->tabText(0), QStringLiteral("HTML"));
    EXPECT_EQ(s->tabText(1), QStringLiteral("PHP"));
    // Object names count from 1 but tab indexes from 0, hence widget(n - 1).
    for (int n : {1, 2}) {
        QWidget* sheet = s->widget(n - 1);
        EXPECT_EQ(sheet->objectName(), QStringLiteral("PluginTab%1").arg(n));
        auto* scroller = sheet->findChild<plugins::PageScroller*>(QStringLiteral("PluginPag%1").arg(n));
        ASSERT_TRUE(scroller);
        ASSERT_TRUE(scroller->control());
        EXPECT_EQ(scroller->control()->objectName(), QStringLiteral("PluginTool%1").arg(n));
        EXPECT_EQ(scroller->control()->height(), 31);
    }
    QWidget* tool1 = s->findChild<QWidget*>("PluginTool1");
    // 2 pixels of left margin, the widths 27 + 40 + 30, and 50 more at the end make 149.
    EXPECT_EQ(tool1->width(), 149);
    EXPECT_EQ(s->findChild<QWidget*>("PluginTool2")->width(), 2 + 27 + 27 + 50);

    // Each button starts where the one before ends: 2, then 2 + 27 = 29, then 29 + 40 = 69. The
    // second file starts again at 2 on its own tool bar.
    const QRect expected[] = {{2, 2, 27, 27}, {29, 2, 40, 27}, {69, 2, 30, 27}, {2, 2, 27, 27}, {29, 2, 27, 27}};
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(button(k)) << k;
        EXPECT_EQ(button(k)->geometry(), expected[k - 1]) << k;
        EXPECT_TRUE(button(k)->autoRaise());
        EXPECT_EQ(button(k)->parentWidget()->objectName(), QStringLiteral("PluginTool%1").arg(k <= 3 ? 1 : 2));
    }
    EXPECT_EQ(button(1)->text(), QStringLiteral("B"));
    EXPECT_TRUE(button(1)->toolTip().contains("bold &lt;b&gt;")) << "shown as written";
    // Qt takes a single "&" in a button's text as the mark of a shortcut key, so the "&I" of the
    // file has to be doubled to show.
    EXPECT_EQ(button(2)->text(), QStringLiteral("&&I")) << "the caption shows its \"&\"";
    EXPECT_TRUE(button(3)->toolTip().isEmpty());
    EXPECT_FALSE(button(6));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PluginWindow, AClickReplacesTheSelectionInOneUndoStep) {
    registerTwo();
    start();
    type("ab");
    form->editor()->setSelection(0, 0, 0, 1);  // "a"
    click(4);                                // the first button of the second file
    EXPECT_EQ(editorText(), QByteArray("echo 1;b"));
    // The selection above counts columns from 0, the caret column counts from 1: seven characters
    // of "echo 1;" put the caret at 8.
    EXPECT_EQ(form->editor()->caretColumn(), 8) << "the caret after the text";
    EXPECT_TRUE(form->document().modified);

    // A new document breaks lines with LF.
    click(1);
    EXPECT_EQ(editorText(), QByteArray("echo 1;<b>\n</b>b"));
    form->editor()->undo();
    EXPECT_EQ(editorText(), QByteArray("echo 1;b"));
    // Taking out "a" and putting in "echo 1;" must be one step. Were they two, this second undo
    // would stop at "b" instead of giving back "ab".
    form->editor()->undo();
    EXPECT_EQ(editorText(), QByteArray("ab"));
}

TEST_F(PluginWindow, SnippetsTakeTheDocumentsLineBreaksAndCodePage) {
    // Both files hold the same text, "café", a break and the euro sign, once as UTF-8 and once as
    // Windows-1252. Both buttons must therefore add the same bytes to a document, whatever the
    // plug-in file's encoding.
    registerPlugin("Plugin0", dir.write("utf8.ini", "[a]\nText=caf\xC3\xA9|\xE2\x82\xAC\n"));
    registerPlugin("Plugin1", dir.write("cp1252.ini", "[a]\nText=caf\xE9|\x80\n"));
    struct Case {
        QByteArray document;
        QByteArray afterUtf8Snippet;
        QByteArray afterBoth;
    } cases[] = {
        // LF and UTF-8.
        {"x\n", "caf\xC3\xA9\n\xE2\x82\xAC" "x\n", "caf\xC3\xA9\n\xE2\x82\xAC" "caf\xC3\xA9\n\xE2\x82\xAC" "x\n"},
        // CR LF and Windows-1252.
        {"\xE9\r\n", "caf\xE9\r\n\x80\xE9\r\n", "caf\xE9\r\n\x80" "caf\xE9\r\n\x80\xE9\r\n"},
    };
    // What counts is what the file gets: its own code page and line breaks.
    for (const Case& c : cases) {
        const QString path = dir.write("doc.txt", c.document);
        start({path});
        click(1);
        form->save();
        EXPECT_EQ(dir.read(path), c.afterUtf8Snippet);
        // The caret stands behind the first snippet, so the second goes between it and the old
        // text, as afterBoth spells out.
        click(2);
        form->save();
        EXPECT_EQ(dir.read(path), c.afterBoth);
        // The window goes before the next round rewrites doc.txt and starts a new one. The
        // registered plug-ins stay in the store.
        form.reset();
    }
}

TEST_F(PluginWindow, AFailingBuildAtStartUpKeepsWhatWasBuiltAndTheWindowShows) {
    registerTwo();
    // The glyph's second value, "x", is no number. [ok] comes before [bad] and follows the five
    // buttons of registerTwo(), so it is button 6 and [bad] would have been button 7.
    const QString bad = dir.write("bad.ini", "[Plugin]\nCaption=Bad\n[ok]\nText=fine\n[bad]\nGlyph=2§2$1,x|\n");
    registerPlugin("Plugin2", bad);
    registerPlugin("Plugin3", dir.write("later.ini", "[later]\n"));
    start();
    EXPECT_TRUE(form->isVisible());
    // This has to be an ASSERT: without a box, shown[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    EXPECT_EQ(prompter.shown[0].text,
              "Plug-in-Datei '" + bad + "', Abschnitt [bad], Schlüssel Glyph: 'x' ist kein gültiger Integerwert");
    ASSERT_TRUE(strip());
    // Three of four: the failure ends the build, so later.ini gets no tab, while the half-built
    // "Bad" keeps its place and its working button.
    EXPECT_EQ(strip()->count(), 3);
    EXPECT_EQ(strip()->tabText(2), QStringLiteral("Bad"));
    EXPECT_FALSE(button(7)) << "the failing button is not made";
    click(6);
    EXPECT_EQ(editorText(), QByteArray("fine"));
}

// A registered file that is missing, a folder, a FIFO (nobody writing) or
// binary gives no silent "No name" tab: one box names each file and why, and
// the readable files are built.
TEST_F(PluginWindow, FilesThatCannotBeReadAreNamedWithTheirReason) {
    const QString fifo = dir.path("fifo.ini");
    // A plain open of a FIFO for reading waits until somebody writes. Nobody does here, so a
    // loader that opened it that way would hang in start().
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The length is given because the text would otherwise end at its first NUL: 9 + 10 characters
    // for the two lines, then the NUL and one more byte, 21 in all.
    const QString binary = dir.write("binary.ini", QByteArray("[Plugin]\nCaption=x\n\0\x01", 21));
    registerPlugin("Plugin0", dir.path("gone.ini"));
    registerPlugin("Plugin1", dir.path());
    registerPlugin("Plugin2", fifo);
    registerPlugin("Plugin3", binary);
    registerPlugin("Plugin4", dir.write("php.ini", "[Plugin]\nCaption=PHP\n[echo]\nText=echo 1;\n"));
    start();
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    EXPECT_EQ(prompter.shown[0].text.split('\n'),
              (QStringList{"Die Plug-in-Datei '" + dir.path("gone.ini") + "' gibt es nicht.",
                           "Die Plug-in-Datei '" + dir.path() + "' ist ein Ordner.",
                           "Die Plug-in-Datei '" + fifo +
                               "' ist keine gewöhnliche Datei (FIFO, Gerät oder Socket) und wird nicht gelesen.",
                           "Die Plug-in-Datei '" + binary +
                               "' ist keine Textdatei (sie enthält Null-Bytes) und wird nicht gelesen."}));
    ASSERT_TRUE(strip());
    // Unreadable files take neither a tab nor a button number, so the fifth registered file has
    // tab 0 and button 1.
    ASSERT_EQ(strip()->count(), 1);
    EXPECT_EQ(strip()->tabText(0), QStringLiteral("PHP"));
    click(1);
    EXPECT_EQ(editorText(), QByteArray("echo 1;"));

    // The unchanged files' problems were shown; the rewritten one is shown again, in the language of now.
    dir.write("binary.ini", QByteArray("x\0", 2));
    form->useEnglish();
    EXPECT_EQ(problemsOfLoad(core::Language::English),
              "The plug-in file '" + binary + "' is not a text file (it holds NUL bytes) and is not read.");
}

// Each OK of the settings rebuilds the strip: a problem is shown once for a
// file, and again only when that file was changed (or the problem is new).
TEST_F(PluginWindow, AProblemIsShownOnceUntilItsFileChanges) {
    const QString bad = dir.write("bad.ini", "[Plugin]\nCaption=Bad\n[b]\nWidth=abc\n");
    registerPlugin("Plugin0", dir.path("gone.ini"));
    registerPlugin("Plugin1", bad);
    start();
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    EXPECT_EQ(problemsOfLoad(), QString()) << "nothing changed";
    ASSERT_TRUE(strip());
    EXPECT_EQ(strip()->tabText(0), QStringLiteral("Bad")) << "the strip is still built";

    // A rewrite of another size: a coarse clock may give a quick rewrite the same times.
    dir.write("bad.ini", "[Plugin]\nCaption=Bad\n[b]\nWidth=abcd\n");
    // gone.ini is still missing, but its problem was shown at the start and is unchanged, so the
    // message names bad.ini alone.
    EXPECT_EQ(problemsOfLoad(),
              "Plug-in-Datei '" + bad + "', Abschnitt [b], Schlüssel Width: 'abcd' ist kein gültiger Integerwert");
    EXPECT_EQ(problemsOfLoad(), QString());

    // The missing file now exists and is built. Being registered first, it takes tab 0 from "Bad".
    dir.write("gone.ini", "[Plugin]\nCaption=Back\n");
    dir.write("bad.ini", "[Plugin]\nCaption=Bad\n[b]\nWidth=0\n");
    EXPECT_EQ(problemsOfLoad(),
              "Plug-in-Datei '" + bad + "', Abschnitt [b], Schlüssel Width: '0' ist keine gültige Knopfbreite: 1 bis 4096 Pixel");
    ASSERT_TRUE(strip());
    EXPECT_EQ(strip()->tabText(0), QStringLiteral("Back"));
}

// A small file of empty 256 x 256 glyphs registered eight times: the build
// stops at the limit over all files, the window shows and says why.
TEST_F(PluginWindow, AGlyphFloodStopsAtTheLimitAndTheWindowShows) {
    QByteArray text = "[Plugin]\nCaption=Flood\n";
    // The literal is split after \xA7 because the digits of 256 would otherwise be read as part of
    // the hex escape.
    for (int i = 0; i < 1000; ++i) text += "[b" + QByteArray::number(i) + "]\nGlyph=256\xA7" "256$\n";
    const QString flood = dir.write("flood.ini", text);
    for (int r = 0; r < 8; ++r) registerPlugin(QStringLiteral("Plugin%1").arg(r), flood);
    start();
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(prompter.kinds(), QStringList{"error"});
    EXPECT_EQ(prompter.shown[0].text,
              "'" + flood + "': die Bilder aller Plug-ins zusammen haben mehr als 4194304 Pixel");
    // One glyph counts 256 * 256 = 65536 pixels although none is set, and 4194304 / 65536 = 64.
    // The 64th button just reaches the limit, the 65th would pass it.
    EXPECT_TRUE(button(64));
    EXPECT_FALSE(button(65));
}

TEST_F(PluginWindow, ErrorsComeInTheInterfaceLanguage) {
    start();
    form->useEnglish();
    const QString w = dir.write("w.ini", "[w]\nWidth=0\n");
    registerPlugin("Plugin0", w);
    EXPECT_EQ(problemsOfLoad(core::Language::English),
              "Plug-in file '" + w + "', section [w], key Width: '0' is not a valid button width: 1 to 4096 pixels");
}

TEST_F(PluginWindow, GlyphsAreTransparentWhereUnsetAndInTheBottomLeftColour) {
    // Column 0: red, green (bottom left); column 1: the button face, the tooltip background; column 2 unset.
    registerPlugin("Plugin0",
                   dir.write("g.ini", "[g]\nCaption=G\nGlyph=3§2$255,65280|-2147483633,-2147483624|,|\n"
                                      "[plain]\nGlyph=1§1$65280|\n"));
    start();
    ASSERT_TRUE(button(1));
    // A caption together with a glyph shows both; [plain] below has no caption and shows its icon
    // alone.
    EXPECT_EQ(button(1)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(button(1)->iconSize(), QSize(3, 2));
    // Asked for at its own size, so that each pixel of the image is one value of the Glyph line.
    // In that line "|" ends a column and "," separates the rows within it.
    const QImage image = button(1)->icon().pixmap(QSize(3, 2)).toImage();
    ASSERT_EQ(image.size(), QSize(3, 2));
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(0, 1).alpha(), 0) << "the bottom-left colour";
    EXPECT_EQ(image.pixelColor(1, 0), palette.color(QPalette::Button));
    EXPECT_EQ(image.pixelColor(1, 1), palette.color(QPalette::ToolTipBase));
    EXPECT_EQ(image.pixelColor(2, 0).alpha(), 0) << "unset";
    EXPECT_EQ(image.pixelColor(2, 1).alpha(), 0) << "unset";
    EXPECT_EQ(button(2)->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(PluginWindow, ARowWiderThanTheWindowScrolls) {
    QByteArray wide;
    for (int i = 0; i < 40; ++i) wide += "[b" + QByteArray::number(i) + "]\nWidth=100\n";
    registerPlugin("Plugin0", dir.write("wide.ini", wide));
    registerPlugin("Plugin1", dir.write("narrow.ini", "[one]\n"));
    registerPlugin("Plugin2", dir.write("empty.ini", "[Plugin]\nCaption=Empty\n"));
    start();
    auto* wideScroller = strip()->findChild<plugins::PageScroller*>("PluginPag1");
    // Forty buttons of 100 pixels between the margin of 2 and the 50 at the end.
    EXPECT_EQ(wideScroller->control()->width(), 2 + 4000 + 50);
    EXPECT_TRUE(wideScroller->rightArrow()->isVisible());
    EXPECT_FALSE(wideScroller->leftArrow()->isEnabled());
    wideScroller->rightArrow()->click();
    EXPECT_EQ(wideScroller->position(), plugins::PageScroller::kStep);
    EXPECT_EQ(wideScroller->control()->x(), -plugins::PageScroller::kStep);
    // A position far beyond the end is cut to the maximum, where the right arrow has nothing left
    // to show.
    wideScroller->setPosition(1 << 20);
    EXPECT_EQ(wideScroller->position(), wideScroller->maxPosition());
    EXPECT_FALSE(wideScroller->rightArrow()->isEnabled());

    // A widget on a hidden tab is never visible, so the tab has to be in front before the missing
    // arrow says anything about the row's width.
    strip()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(strip()->findChild<plugins::PageScroller*>("PluginPag2")->rightArrow()->isVisible());
    // Without buttons the tool bar keeps its first width, three screens wide.
    EXPECT_EQ(strip()->findChild<QWidget*>("PluginTool3")->width(), 3 * form->screen()->geometry().width());
}

TEST_F(PluginWindow, ARebuildReplacesTheStripAndATeardownRemovesIt) {
    registerTwo();
    start();
    // A QPointer turns null when its object is deleted, so the check below shows that the strip is
    // gone once removePlugins() returns, not merely hidden.
    QPointer<plugins::PluginStrip> first = strip();
    // Only php.ini is left for the next load, so its first button, number 4 before, must now
    // answer to 1.
    store.deleteValue("Software\\Quillmark\\plugins", "Plugin0");
    form->removePlugins();
    EXPECT_FALSE(first);
    form->removePlugins();  // nothing there: no error
    form->loadPlugins();
    ASSERT_TRUE(strip());
    EXPECT_EQ(form->findChildren<plugins::PluginStrip*>().size(), 1);
    EXPECT_EQ(strip()->count(), 1);
    click(1);
    EXPECT_EQ(editorText(), QByteArray("echo 1;")) << "numbering starts anew";
    form->loadPlugins();  // without a teardown first: still one strip
    EXPECT_EQ(form->findChildren<plugins::PluginStrip*>().size(), 1);
}

}  // namespace
