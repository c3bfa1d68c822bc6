// The highlighter choice in the window: extensions, the menu, remembered choices, the preview.
#include "WindowFixture.h"
#include "highlight/HighlighterLexer.h"
#include "preview/HtmlView.h"
#include "platform/widgets/Splitter.h"

#include <QAction>
#include <QClipboard>
#include <QScrollBar>

using highlight::HighlighterCatalogue;

namespace {

// Reads the results of a highlighter choice from three places: the menu actions, the stored EXT_
// values and the window itself. Menu items are looked up by object name and dereferenced
// unchecked, so a name passed to these helpers must belong to an action of the window, which means
// start() has to come first.
struct HighlightingFixture : WindowFixture {
    // The items carrying the check mark, and those in bold.
    QStringList marked(bool bold) {
        QStringList out;
        // The item for no highlighter has no row in the catalogue, so it is added by hand. It
        // comes first, and the result keeps this order: item for none, then the rows as the
        // catalogue lists them.
        QStringList names{"Kein1"};
        for (const auto& row : form->highlighters().rows()) names << row.menuItem;
        for (const QString& n : names) {
            QAction* a = form->findChild<QAction*>(n);
            if (bold ? a->font().bold() : a->isChecked()) out << n;
        }
        return out;
    }
    QString ext(const QString& name) {
        platform::Registry reg(store);
        reg.openKey("Software\\Quillmark", false);
        return reg.valueExists(name) ? reg.readString(name) : QStringLiteral("<none>");
    }
    void open(const QString& path) {
        // openCurrentFile() takes no path, so the name has to be set before the call.
        form->document().fileName = path;
        form->document().openCurrentFile();
    }
    void choose(const char* item) {
        form->findChild<QAction*>(QLatin1String(item))->trigger();
    }
};

TEST_F(HighlightingFixture, HtmlFileGetsTheMultiHighlighterAndThePreview) {
    start({dir.write("Index.HTML", "<b>hi</b>\n")});
    EXPECT_EQ(form->highlighterCode(), QStringLiteral("HTML"));
    // Compares addresses: the editor must use the catalogue's own object, not merely one of the
    // same kind.
    EXPECT_EQ(highlight::highlighterOf(*form->editor()), &form->highlighters().htmlWithScripts);
    EXPECT_EQ(marked(false), QStringList{"HTML1"});
    EXPECT_EQ(marked(true), QStringList{"HTML1"});
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->isVisible());
    EXPECT_TRUE(form->findChild<QWidget*>("Panel2")->isVisible());
    EXPECT_TRUE(form->findChild<platform::Splitter*>("dfsSplitter1")->isVisible());
    ASSERT_TRUE(form->findChild<preview::HtmlView*>("viewer")->waitForPage());
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->toPlainText().contains("hi")) << "the preview is filled when it is shown";
    // A built-in extension leaves no trace in the settings, unlike the .txt file further down,
    // whose value is created on opening.
    EXPECT_EQ(ext("EXT_.HTML"), QStringLiteral("<none>"));
}

TEST_F(HighlightingFixture, BuiltInExtensionsPickTheirRow) {
    start();
    struct Case {
        const char* name;
        const char* code;
    };
    // The mixed cases matter: q.SQL has to find its row just as the lower-case names do.
    for (const Case& c : {Case{"project.dpk", "PAS"}, Case{"main.inc", "PAS"}, Case{"lib.h", "C"},
                          Case{"q.SQL", "SQL"}, Case{"p.phtml", "PHP"}}) {
        open(dir.write(c.name, "x\n"));
        EXPECT_EQ(form->highlighterCode(), QString::fromLatin1(c.code)) << c.name;
        EXPECT_EQ(highlight::highlighterOf(*form->editor()), form->highlighters().rowForCode(c.code)->highlighter);
        EXPECT_FALSE(form->remembersHighlighter());
        EXPECT_FALSE(form->findChild<preview::HtmlView*>("viewer")->isVisible());
    }
}

// Follows one value through its life: created empty on opening, set to INI by the menu, used for a
// second file, and emptied again by the item for none.
TEST_F(HighlightingFixture, ChoicesForOtherExtensionsAreRemembered) {
    start({dir.write("notes.txt", "a=1\n")});
    EXPECT_EQ(form->highlighterCode(), QString());
    EXPECT_EQ(highlight::highlighterOf(*form->editor()), nullptr);
    EXPECT_EQ(ext("EXT_.TXT"), QString()) << "created empty";

    choose("INI1");
    EXPECT_EQ(ext("EXT_.TXT"), QStringLiteral("INI"));
    // The extension is written in capitals here, yet it shares EXT_.TXT with notes.txt, so the INI
    // choice made for that file applies.
    open(dir.write("other.TXT", "b=2\n"));
    EXPECT_EQ(highlight::highlighterOf(*form->editor()), &form->highlighters().ini);
    EXPECT_EQ(marked(false), QStringList{"INI1"});

    choose("Kein1");
    EXPECT_EQ(ext("EXT_.TXT"), QString());
    EXPECT_EQ(marked(true), QStringList{"Kein1"});
}

TEST_F(HighlightingFixture, ManualChoiceForABuiltInExtensionLastsUntilTheNextAutofilter) {
    // Stored before start(), so that the value is already there when the first file picks its
    // highlighter.
    setSetting("EXT_.PHP", "INI");
    start({dir.write("page.php", "<?php echo 1; ?>\n")});
    EXPECT_EQ(form->highlighterCode(), QStringLiteral("PHP")) << "EXT_ values never override a built-in row";

    choose("HTML1");
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->isVisible());
    EXPECT_EQ(ext("EXT_.PHP"), QStringLiteral("INI")) << "nothing is written";
    // Saving picks the highlighter by extension again, which drops the manual HTML choice and
    // hides the preview with it.
    form->save();
    EXPECT_EQ(form->highlighterCode(), QStringLiteral("PHP"));
    EXPECT_FALSE(form->findChild<preview::HtmlView*>("viewer")->isVisible());

    choose("Kein1");
    EXPECT_EQ(form->highlighterCode(), QString());
    EXPECT_EQ(highlight::highlighterOf(*form->editor()), nullptr);
    EXPECT_EQ(marked(false), QStringList{"Kein1"});
    form->setLanguage(core::Language::German);  // a change of language re-chooses
    EXPECT_EQ(form->highlighterCode(), QStringLiteral("PHP"));
}

TEST_F(HighlightingFixture, FilesWithoutExtensionShareTheBareValue) {
    setSetting("EXT_", "c");
    // The dot in the folder name is deliberate: an extension cut at the last dot of the whole path
    // would be ".folder/makefile" instead of none.
    QDir().mkpath(dir.path("my.folder"));
    start({dir.write("my.folder/makefile", "all:\n")});
    EXPECT_EQ(form->highlighterCode(), QStringLiteral("c")) << "the stored text is kept as it is";
    // The lower-case "c" still finds the C row's highlighter, so the lookup ignores case although
    // the code is reported as stored.
    EXPECT_EQ(highlight::highlighterOf(*form->editor()), &form->highlighters().cpp);
    // An unnamed document has no extension either, so it reads the same bare value.
    form->newDocument();
    EXPECT_EQ(form->highlighterCode(), QStringLiteral("c"));
}

TEST_F(HighlightingFixture, UnknownStoredCodesChangeNothingButThePreview) {
    setSetting("EXT_.LOG", "FOO");
    // Starts with an HTML page so that there is a highlighter, a check mark and a visible preview
    // for the unknown code to change or leave alone.
    start({dir.write("a.htm", "<p>x</p>\n")});
    open(dir.write("b.log", "text\n"));
    EXPECT_EQ(form->highlighterCode(), QStringLiteral("FOO"));
    EXPECT_FALSE(form->findChild<preview::HtmlView*>("viewer")->isVisible());
    EXPECT_EQ(highlight::highlighterOf(*form->editor()), &form->highlighters().htmlWithScripts) << "the old highlighter stays";
    EXPECT_EQ(marked(false), QStringList{"HTML1"});
}

TEST_F(HighlightingFixture, PreviewFollowsTypingAndKeepsItsPlace) {
    QByteArray page;
    for (int i = 0; i < 300; ++i) page += "<p>line " + QByteArray::number(i) + "</p>\n";
    start({dir.write("long.html", page)});
    form->editor()->executeCommand(platform::EditorCommand::ecEditorBottom);
    // The first page has to be laid out before the scroll bar has a range to measure.
    ASSERT_TRUE(form->findChild<preview::HtmlView*>("viewer")->waitForPage());
    QScrollBar* bar = form->findChild<preview::HtmlView*>("viewer")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    // Halfway down, so that neither a jump to the top nor one to the bottom could pass for the
    // kept place.
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    type("<b>x</b>");
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->pagePending()) << "the keystroke does not wait for the page";
    ASSERT_TRUE(form->findChild<preview::HtmlView*>("viewer")->waitForPage());
    // Qt writes bold text as font-weight:700 in toHtml(), so this finds the typed tag as
    // formatting and not as literal text.
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->toHtml().contains("font-weight:700")) << "the bold x shows as soon as it is parsed";
    EXPECT_EQ(bar->value(), place);
}

// Qt lays out nested tables by recursion: thousands deep used to overflow the stack.
TEST_F(HighlightingFixture, TablesNestedThousandsDeepInAnOpenedOrPastedPageShowWithoutACrash) {
    // The innermost cell holds "deep" and a paragraph follows the last closing tag, so finding
    // both words shows that neither the nested content nor what comes after it was dropped.
    const QByteArray deep = "<p>before</p>" + QByteArray("<table><tr><td>").repeated(3000) + "deep" +
                            QByteArray("</td></tr></table>").repeated(3000) + "<p>after</p>\n";
    start({dir.write("deep.html", deep)});
    ASSERT_TRUE(form->findChild<preview::HtmlView*>("viewer")->waitForPage());
    form->findChild<preview::HtmlView*>("viewer")->grab();  // laid out and painted
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->toPlainText().contains("deep"));
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->toPlainText().contains("after"));

    // Pasted into a page: the text is kept, and the preview shows it.
    form->editor()->selectAll();
    // The new first paragraph tells the pasted page from the opened one, which began with
    // "before"; a preview still showing the old page would fail the check for "start".
    QApplication::clipboard()->setText("<p>start</p>" + QString::fromLatin1(deep));
    form->editor()->paste();
    QApplication::processEvents();
    ASSERT_TRUE(form->findChild<preview::HtmlView*>("viewer")->waitForPage());
    form->findChild<preview::HtmlView*>("viewer")->grab();
    EXPECT_TRUE(editorText().startsWith("<p>start</p><p>before</p><table>"));
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->toPlainText().startsWith("start"));
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->toPlainText().contains("deep"));
}

TEST_F(HighlightingFixture, PreviewFetchesNothing) {
    start({dir.write("img.html", "<img src=\"http://example.invalid/x.png\"><img src=\"secret.png\">\n")});
    // The file really exists beside the page, so an empty result for it cannot be put down to a
    // missing file.
    dir.write("secret.png", "not an image");
    for (const char* url : {"http://example.invalid/x.png", "file:///etc/passwd", "secret.png"})
        EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(url))).isNull())
            << url;
}

// Typing in line 1 of a long file re-lexes only what is on screen.
TEST_F(HighlightingFixture, EditsRelexOnlyFromTheEditedLine) {
    QByteArray text;
    for (int i = 0; i < 50000; ++i) text += "int v" + QByteArray::number(i) + " = 1; /* c */\n";
    start({dir.write("big.c", text)});
    QApplication::processEvents();
    highlight::HighlighterLexer* lexer = highlight::highlighterLexerOf(*form->editor());
    ASSERT_NE(lexer, nullptr);
    EXPECT_LT(lexer->linesLexed, 500) << "opening styles the first screen only";
    // Reset so that the second count holds only the work caused by the keystroke, not that of
    // opening.
    lexer->linesLexed = 0;
    type("x");
    // Painting is forced here so that styling done for the display is counted before the checks.
    form->editor()->repaint();
    QApplication::processEvents();
    EXPECT_LT(lexer->linesLexed, 500);
    // The lower bound shows that the edited line was lexed at all; without it, a lexer that did
    // nothing would pass.
    EXPECT_GT(lexer->linesLexed, 0);
}

}  // namespace
