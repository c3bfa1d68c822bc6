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

struct HighlightingFixture : WindowFixture {
    // The items carrying the check mark, and those in bold.
    QStringList marked(bool bold) {
        QStringList out;
        QStringList names{"Kein1"};
        for (const auto& row : form->Highlighters.rows()) names << row.menuItem;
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
        form->document().CurrentFileName = path;
        form->openfile();
    }
    void choose(const char* item) {
        form->findChild<QAction*>(QLatin1String(item))->trigger();
    }
};

TEST_F(HighlightingFixture, HtmlFileGetsTheMultiHighlighterAndThePreview) {
    start({dir.write("Index.HTML", "<b>hi</b>\n")});
    EXPECT_EQ(form->HighlighterCode, QStringLiteral("HTML"));
    EXPECT_EQ(highlight::highlighterOf(*form->Memo1), &form->Highlighters.SynMultiSyn2);
    EXPECT_EQ(marked(false), QStringList{"HTML1"});
    EXPECT_EQ(marked(true), QStringList{"HTML1"});
    EXPECT_TRUE(form->viewer->isVisible());
    EXPECT_TRUE(form->Panel2->isVisible());
    EXPECT_TRUE(form->dfsSplitter1->isVisible());
    ASSERT_TRUE(form->viewer->waitForPage());
    EXPECT_TRUE(form->viewer->toPlainText().contains("hi")) << "the preview is filled when it is shown";
    EXPECT_EQ(ext("EXT_.HTML"), QStringLiteral("<none>"));
}

TEST_F(HighlightingFixture, BuiltInExtensionsPickTheirRow) {
    start();
    struct Case {
        const char* name;
        const char* code;
    };
    for (const Case& c : {Case{"project.dpk", "PAS"}, Case{"main.inc", "PAS"}, Case{"lib.h", "C"},
                          Case{"q.SQL", "SQL"}, Case{"p.phtml", "PHP"}}) {
        open(dir.write(c.name, "x\n"));
        EXPECT_EQ(form->HighlighterCode, QString::fromLatin1(c.code)) << c.name;
        EXPECT_EQ(highlight::highlighterOf(*form->Memo1), form->Highlighters.rowForCode(c.code)->highlighter);
        EXPECT_FALSE(form->RememberHighlighter);
        EXPECT_FALSE(form->viewer->isVisible());
    }
}

TEST_F(HighlightingFixture, ChoicesForOtherExtensionsAreRemembered) {
    start({dir.write("notes.txt", "a=1\n")});
    EXPECT_EQ(form->HighlighterCode, QString());
    EXPECT_EQ(highlight::highlighterOf(*form->Memo1), nullptr);
    EXPECT_EQ(ext("EXT_.TXT"), QString()) << "created empty";

    choose("INI1");
    EXPECT_EQ(ext("EXT_.TXT"), QStringLiteral("INI"));
    open(dir.write("other.TXT", "b=2\n"));
    EXPECT_EQ(highlight::highlighterOf(*form->Memo1), &form->Highlighters.SynIniSyn1);
    EXPECT_EQ(marked(false), QStringList{"INI1"});

    choose("Kein1");
    EXPECT_EQ(ext("EXT_.TXT"), QString());
    EXPECT_EQ(marked(true), QStringList{"Kein1"});
}

TEST_F(HighlightingFixture, ManualChoiceForABuiltInExtensionLastsUntilTheNextAutofilter) {
    setSetting("EXT_.PHP", "INI");
    start({dir.write("page.php", "<?php echo 1; ?>\n")});
    EXPECT_EQ(form->HighlighterCode, QStringLiteral("PHP")) << "EXT_ values never override a built-in row";

    choose("HTML1");
    EXPECT_TRUE(form->viewer->isVisible());
    EXPECT_EQ(ext("EXT_.PHP"), QStringLiteral("INI")) << "nothing is written";
    form->Save1Click();
    EXPECT_EQ(form->HighlighterCode, QStringLiteral("PHP"));
    EXPECT_FALSE(form->viewer->isVisible());

    choose("Kein1");
    EXPECT_EQ(form->HighlighterCode, QString());
    EXPECT_EQ(highlight::highlighterOf(*form->Memo1), nullptr);
    EXPECT_EQ(marked(false), QStringList{"Kein1"});
    form->SetLanguage("DE");  // a change of language re-chooses
    EXPECT_EQ(form->HighlighterCode, QStringLiteral("PHP"));
}

TEST_F(HighlightingFixture, FilesWithoutExtensionShareTheBareValue) {
    setSetting("EXT_", "c");
    QDir().mkpath(dir.path("my.folder"));
    start({dir.write("my.folder/makefile", "all:\n")});
    EXPECT_EQ(form->HighlighterCode, QStringLiteral("c")) << "the stored text is kept as it is";
    EXPECT_EQ(highlight::highlighterOf(*form->Memo1), &form->Highlighters.SynCppSyn1);
    form->New1Click();
    EXPECT_EQ(form->HighlighterCode, QStringLiteral("c"));
}

TEST_F(HighlightingFixture, UnknownStoredCodesChangeNothingButThePreview) {
    setSetting("EXT_.LOG", "FOO");
    start({dir.write("a.htm", "<p>x</p>\n")});
    open(dir.write("b.log", "text\n"));
    EXPECT_EQ(form->HighlighterCode, QStringLiteral("FOO"));
    EXPECT_FALSE(form->viewer->isVisible());
    EXPECT_EQ(highlight::highlighterOf(*form->Memo1), &form->Highlighters.SynMultiSyn2) << "the old highlighter stays";
    EXPECT_EQ(marked(false), QStringList{"HTML1"});
}

TEST_F(HighlightingFixture, PreviewFollowsTypingAndKeepsItsPlace) {
    QByteArray page;
    for (int i = 0; i < 300; ++i) page += "<p>line " + QByteArray::number(i) + "</p>\n";
    start({dir.write("long.html", page)});
    form->Memo1->executeCommand(platform::EditorCommand::ecEditorBottom);
    ASSERT_TRUE(form->viewer->waitForPage());
    QScrollBar* bar = form->viewer->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    type("<b>x</b>");
    EXPECT_TRUE(form->viewer->pagePending()) << "the keystroke does not wait for the page";
    ASSERT_TRUE(form->viewer->waitForPage());
    EXPECT_TRUE(form->viewer->toHtml().contains("font-weight:700")) << "the bold x shows as soon as it is parsed";
    EXPECT_EQ(bar->value(), place);
}

// Qt lays out nested tables by recursion: thousands deep used to overflow the stack.
TEST_F(HighlightingFixture, TablesNestedThousandsDeepInAnOpenedOrPastedPageShowWithoutACrash) {
    const QByteArray deep = "<p>before</p>" + QByteArray("<table><tr><td>").repeated(3000) + "deep" +
                            QByteArray("</td></tr></table>").repeated(3000) + "<p>after</p>\n";
    start({dir.write("deep.html", deep)});
    ASSERT_TRUE(form->viewer->waitForPage());
    form->viewer->grab();  // laid out and painted
    EXPECT_TRUE(form->viewer->toPlainText().contains("deep"));
    EXPECT_TRUE(form->viewer->toPlainText().contains("after"));

    // Pasted into a page: the text is kept, and the preview shows it.
    form->Memo1->selectAll();
    QApplication::clipboard()->setText("<p>start</p>" + QString::fromLatin1(deep));
    form->Memo1->paste();
    QApplication::processEvents();
    ASSERT_TRUE(form->viewer->waitForPage());
    form->viewer->grab();
    EXPECT_TRUE(editorText().startsWith("<p>start</p><p>before</p><table>"));
    EXPECT_TRUE(form->viewer->toPlainText().startsWith("start"));
    EXPECT_TRUE(form->viewer->toPlainText().contains("deep"));
}

TEST_F(HighlightingFixture, PreviewFetchesNothing) {
    start({dir.write("img.html", "<img src=\"http://example.invalid/x.png\"><img src=\"secret.png\">\n")});
    dir.write("secret.png", "not an image");
    for (const char* url : {"http://example.invalid/x.png", "file:///etc/passwd", "secret.png"})
        EXPECT_TRUE(form->viewer->loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(url))).isNull())
            << url;
}

// Typing in line 1 of a long file re-lexes only what is on screen.
TEST_F(HighlightingFixture, EditsRelexOnlyFromTheEditedLine) {
    QByteArray text;
    for (int i = 0; i < 50000; ++i) text += "int v" + QByteArray::number(i) + " = 1; /* c */\n";
    start({dir.write("big.c", text)});
    QApplication::processEvents();
    highlight::HighlighterLexer* lexer = highlight::highlighterLexerOf(*form->Memo1);
    ASSERT_NE(lexer, nullptr);
    EXPECT_LT(lexer->linesLexed, 500) << "opening styles the first screen only";
    lexer->linesLexed = 0;
    type("x");
    form->Memo1->repaint();
    QApplication::processEvents();
    EXPECT_LT(lexer->linesLexed, 500);
    EXPECT_GT(lexer->linesLexed, 0);
}

}  // namespace
