// The HTML view: no resources fetched, pages parsed off the GUI thread.
#include "preview/HtmlView.h"
#include "preview/LongRuns.h"
#include "preview/PageEdit.h"
#include "preview/SourceRegion.h"
#include "preview/TableDepth.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <gtest/gtest.h>

#include <memory>
#include <random>

using preview::HtmlView;

namespace {

QString bigPage(int paragraphs) {
    QString page;
    for (int i = 0; i < paragraphs; ++i) page += QStringLiteral("<p>paragraph %1 with <b>bold</b></p>\n").arg(i);
    return page;
}

TEST(HtmlView, ShowsTheLatestOfPagesHandedOverInARow) {
    HtmlView view;
    view.resize(400, 300);
    view.show();
    view.showPage(bigPage(3000));
    for (int i = 1; i <= 20; ++i) view.showPage(QStringLiteral("<p>page %1</p>").arg(i));
    ASSERT_TRUE(view.waitForPage());
    EXPECT_FALSE(view.pagePending());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("page 20"));
    // And again after that: the view goes on taking pages.
    view.showPage(QStringLiteral("<p>again</p>"));
    ASSERT_TRUE(view.waitForPage());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("again"));
}

TEST(TableDepth, TablesBeyondTheDepthLoseTheirTagsAndKeepTheirText) {
    using preview::withTablesFlattenedBeyond;
    const QString t = "<table><tr><td>";
    const QString e = "</td></tr></table>";
    const struct {
        QString html, shown;
    } cases[] = {
        {t + t + "x" + e + e, t + t + "x" + e + e},  // within the depth: unchanged
        {t + t + t + "x" + e + e + e, t + t + "   x   " + e + e},
        // Every table part is one deeper; a tag's case and attributes do not matter.
        {t + t + "<TABLE border=1><Tbody><TR a='>'><TD>x<th>y</TABLE>z" + e + e, t + t + "    x y z" + e + e},
        // Tables that follow each other are not nested.
        {t + "<table></table><table></table><table></table>" + e, t + "<table></table><table></table><table></table>" + e},
        // Tags in comments, attribute values and raw text do not count.
        {t + t + "<!-- <table> --><b title=\"<table>\">x</b><script><table></script><style><table></style>" + e + e,
         t + t + "<!-- <table> --><b title=\"<table>\">x</b><script><table></script><style><table></style>" + e + e},
        // Unclosed tables stay open: the rest is flattened.
        {"<table><table><table>a<td>b</td>", "<table><table> a b "},
    };
    for (const auto& c : cases) EXPECT_EQ(withTablesFlattenedBeyond(c.html, 2), c.shown) << c.html.toStdString();
    // A page within the bound is handed back without a copy.
    const QString page = t + "x" + e;
    EXPECT_EQ(preview::withTablesBounded(page).constData(), page.constData());
}

TEST(TableDepth, APageKeepsTheTablesItsSizeAffords) {
    using preview::tableDepthToKeep;
    const auto nested = [](int depth, const QString& inner) {
        return QString("<table><tr><td>").repeated(depth) + inner + QString("</td></tr></table>").repeated(depth);
    };
    const QString text = QString("word ").repeated(20000);  // 100 KB
    const struct {
        QString html;
        int keep;
    } cases[] = {
        {"<p>no table</p>" + text, preview::kMaxTableDepth},
        {nested(8, "x"), 8},
        {nested(3000, "x"), 3},        // thousands of levels: the tags alone cost that much
        {nested(3, text), preview::kMaxTableDepth},  // 100 KB in three levels: affordable, all kept
        {nested(8, text), 3},          // not in eight
        {nested(1, text + text + text + text + text + text), 0},  // 600 KB in one table: too much for any
    };
    for (const auto& c : cases) EXPECT_EQ(tableDepthToKeep(c.html), c.keep) << c.html.left(80).toStdString();
}

// Qt lays out a table inside a table by recursion: thousands deep used to
// overflow the stack, whether the page came whole or as a change of the page shown.
TEST(LongRuns, RunsWithoutABreakGetOneEveryFewHundredCharactersOnlyInShownText) {
    using preview::kMaxRun;
    using preview::withLongRunsBroken;
    const QString zw(QChar(0x200B));
    const QString run = QString(kMaxRun, u'a');
    const QString longer = run + run + "bb";
    const struct {
        QString page, expected;
    } cases[] = {
        // Short runs and white space between long ones: nothing changes.
        {"<p>" + run + " " + run + "</p>", "<p>" + run + " " + run + "</p>"},
        {"<p>" + longer + "</p>", "<p>" + run + zw + run + zw + "bb</p>"},
        // A tag ends a run, and its attributes are never touched.
        {"<a href=\"" + longer + "\">" + longer + "</a>", "<a href=\"" + longer + "\">" + run + zw + run + zw + "bb</a>"},
        // An entity counts as one character and is never split.
        {run.left(kMaxRun - 1) + "&amp;" + "xy", run.left(kMaxRun - 1) + "&amp;" + zw + "xy"},
        // Comments, scripts and styles are no shown text.
        {"<!--" + longer + "--><style>" + longer + "</style>x", "<!--" + longer + "--><style>" + longer + "</style>x"},
        // A '<' that starts no tag is text of the run.
        {run + "<=" + run, run + zw + "<=" + run.left(kMaxRun - 2) + zw + "aa"},
    };
    for (const auto& c : cases) EXPECT_EQ(withLongRunsBroken(c.page), c.expected) << c.page.left(80).toStdString();

    // A run beyond what is shown whole keeps its ends and says how much of its middle was left out.
    const QString huge = QString(3 * preview::kMaxRunShown, u'a');
    const QString shown = withLongRunsBroken("<p>" + huge + "</p>");
    EXPECT_TRUE(shown.contains(QStringLiteral(" … [%1] … ").arg(2 * preview::kMaxRunShown))) << shown.size();
    QString kept = shown;
    kept.remove(zw);
    EXPECT_EQ(kept.count(u'a'), preview::kMaxRunShown);
    EXPECT_LT(shown.size(), preview::kMaxRunShown + preview::kMaxRunShown / kMaxRun + 64);
}

TEST(HtmlView, ALongLineWithoutBreaksReachesTheLayoutBrokenAndShortened) {
    // The page a 1 MB line of output becomes.
    HtmlView view;
    view.resize(500, 300);
    view.show();
    view.showPage("<body>" + QString(1 << 20, u'a') + "\n</body>");
    ASSERT_TRUE(view.waitForPage(120000));
    const QTextBlock block = view.document()->firstBlock();
    view.document()->documentLayout()->blockBoundingRect(block);  // laid out
    const QString text = block.text();
    EXPECT_TRUE(text.contains(QChar(0x200B)));
    EXPECT_LT(text.size(), 2 * preview::kMaxRunShown) << "its middle is left out";
    // Never more than kMaxRun characters without a break opportunity.
    qsizetype run = 0, longest = 0;
    for (const QChar c : text) longest = std::max(longest, run = (c == QChar(0x200B) || c.isSpace()) ? 0 : run + 1);
    EXPECT_LE(longest, preview::kMaxRun);
}

TEST(HtmlView, ACopyOfALongRunHasNoAddedBreaks) {
    HtmlView view;
    view.show();
    const QString run(3000, u'b');
    view.showPage("<body>" + run + "</body>");
    ASSERT_TRUE(view.waitForPage());
    view.selectAll();
    view.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), run);
}

TEST(HtmlView, TablesNestedThousandsDeepShowWithoutACrash) {
    const QString deep = QString("<table><tr><td>").repeated(3000) + "deep" + QString("</td></tr></table>").repeated(3000);
    HtmlView view;
    view.resize(400, 300);
    view.show();
    view.showPage("<p>before</p>\n" + deep + "\n<p>after</p>");
    ASSERT_TRUE(view.waitForPage());
    view.grab();  // laid out and painted
    EXPECT_EQ(view.toPlainText().simplified(), QStringLiteral("before deep after"));

    const QString page = bigPage(50);
    view.showPage(page);
    ASSERT_TRUE(view.waitForPage());
    view.showPage(page + deep);
    ASSERT_TRUE(view.waitForPage());
    view.grab();
    EXPECT_TRUE(view.toPlainText().trimmed().endsWith("deep")) << view.toPlainText().right(40).toStdString();
    EXPECT_EQ(view.document()->rootFrame()->childFrames().size(), 1);
    int depth = 0;
    for (QTextFrame* f = view.document()->rootFrame(); !f->childFrames().isEmpty(); f = f->childFrames().first()) ++depth;
    EXPECT_EQ(depth, preview::tableDepthToKeep(page + deep));
}

TEST(HtmlView, ClosingWhileAPageIsParsedIsSafe) {
    for (int round = 0; round < 3; ++round) {
        auto view = std::make_unique<HtmlView>();
        view->showPage(bigPage(5000));
        if (round == 1) view->showPage(QStringLiteral("<p>next</p>"));
        view.reset();  // parse still running or its result still queued
    }
    HtmlView shown;
    shown.showPage(QStringLiteral("<p>x</p>"));
    ASSERT_TRUE(shown.waitForPage());
}

TEST(HtmlView, ParsedPagesFetchNothing) {
    HtmlView view;
    view.showPage(QStringLiteral("<img src=\"file:///etc/hostname\"><img src=\"http://example.invalid/x.png\">"));
    ASSERT_TRUE(view.waitForPage());
    for (const char* url : {"file:///etc/hostname", "http://example.invalid/x.png"})
        EXPECT_TRUE(view.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(url))).isNull())
            << url;
}

// What a page shown in place must look like: the page parsed afresh.
void expectShowsFreshly(HtmlView& view, const QString& html, const std::string& what) {
    QTextDocument fresh;
    fresh.setDefaultFont(view.document()->defaultFont());
    fresh.setHtml(html);
    EXPECT_TRUE(preview::samePage(*view.document(), fresh)) << what;
    EXPECT_EQ(view.toPlainText(), fresh.toPlainText()) << what;
}

// A page that differs in a few places is brought up to date in those places
// (the document on screen stays), and then shows exactly what a fresh parse
// of it shows; where that cannot be done in place the page goes whole.
TEST(HtmlView, ChangedPagesAreUpdatedInPlaceExactly) {
    const QString body = QStringLiteral(
        "<html><head><title>T</title></head><body>\n<h1>Head</h1>\n<p>one <b>bold</b> two</p>\n"
        "<p>three &amp; <a href=\"#x\">link</a></p>\n<ul><li>item a</li><li>item b</li></ul>\n"
        "<table border=1><tr><td>cell 1</td><td>cell 2</td></tr></table>\n<p>last<br>line</p>\n");
    struct Case {
        const char* name;
        QString from, to;
        bool inPlace;
    };
    const QString end = QStringLiteral("</body></html>\n");
    const Case cases[] = {
        {"a letter typed in a paragraph", body + end, QString(body).replace("one <b>", "onex <b>") + end, true},
        {"a letter typed at the end", body + end, body + end + "x", true},
        {"a paragraph added", body + end, body + "<p>new</p>" + end, true},
        {"a paragraph removed", body + end, QString(body).replace("<p>one <b>bold</b> two</p>", "") + end, true},
        {"text made bold", body + end, QString(body).replace("three &amp;", "<b>three</b> &amp;") + end, true},
        {"the first block changed", body + end, QString(body).replace("<h1>Head</h1>", "<h2>Head</h2>") + end, true},
        {"an open tag makes the rest bold", body + end, QString(body).replace("<p>three", "<b><p>three") + end, false},
        {"a list item added", body + end, QString(body).replace("</ul>", "<li>item c</li></ul>") + end, false},
        {"a table cell changed", body + end, QString(body).replace("cell 1", "cell 1x") + end, false},
        {"the title changed", body + end, QString(body).replace("<title>T<", "<title>U<") + end, false},
        {"a style sheet at the end", body + end, body + "<style>p { color: red }</style>" + end, false},
        {"everything gone", body + end, QStringLiteral("<p>x</p>"), false},
        {"nothing changed", body + end, body + end, true},
    };
    for (const Case& c : cases) {
        HtmlView view;
        view.resize(400, 300);
        view.show();
        view.showPage(c.from);
        ASSERT_TRUE(view.waitForPage()) << c.name;
        const QTextDocument* before = view.document();
        view.showPage(c.to);
        ASSERT_TRUE(view.waitForPage()) << c.name;
        expectShowsFreshly(view, c.to, c.name);
        if (c.inPlace) {
            EXPECT_EQ(view.document(), before) << c.name << ": shown in place";
        }
    }
}

// Random small edits of a page with lists, tables and styles, one after the
// other and some handed over together: the view always ends on exactly the
// newest page.
TEST(HtmlView, RandomEditsEndOnTheNewestPage) {
    const QStringList pieces = {QStringLiteral("<p>para</p>"), QStringLiteral("<b>"), QStringLiteral("</b>"),
                                QStringLiteral("x"), QStringLiteral("<li>li</li>"), QStringLiteral("<ul>"),
                                QStringLiteral("</ul>"), QStringLiteral("<td>td</td>"), QStringLiteral("<tr>"),
                                QStringLiteral("<table>"), QStringLiteral("</table>"), QStringLiteral("<br>"),
                                QStringLiteral("&lt;"), QStringLiteral("\n"), QStringLiteral("<h3>h</h3>"),
                                QStringLiteral("<i>"), QStringLiteral("<pre>pre\n  x</pre>")};
    std::mt19937 rng(7);
    QString page;
    for (int i = 0; i < 60; ++i) page += pieces[int(rng() % pieces.size())];
    HtmlView view;
    view.resize(400, 300);
    view.show();
    for (int step = 0; step < 120; ++step) {
        const int at = int(rng() % (page.size() + 1));
        if (rng() % 3 == 0 && !page.isEmpty()) page.remove(at, 1 + int(rng() % 6));
        else page.insert(at, pieces[int(rng() % pieces.size())]);
        view.showPage(page);
        if (step % 4 == 3) continue;  // handed over together with the next one
        ASSERT_TRUE(view.waitForPage());
        expectShowsFreshly(view, page, "step " + std::to_string(step));
    }
}

// A text change is parsed on its own lines: from a line that opens an
// element to the next one behind the change; anything that may reach
// further goes whole.
TEST(SourceRegion, CutsAtLinesThatOpenElements) {
    const QString page = QStringLiteral(
        "<html><head><title>T</title></head><body>\n<h1>Head</h1>\n<p>one\ntwo</p>\n<p>three</p>\n"
        "<!-- note\n<p>four</p> -->\n<p>five <a href=\"x\">six</a></p>\n<script>\nvar s;\n</script>\n<p>end</p>\n"
        "</body></html>\n");
    const auto lineAt = [&](const char* text) { return page.indexOf(QLatin1String(text)); };
    struct Case {
        const char* name;
        QString from, to;  // replaced once in the page
        qsizetype start = -1, end = -1;  // the region in the old page; -1: none
    };
    const Case cases[] = {
        // A comment's start is no cut; a cut inside one makes the marker behind the part vanish.
        {"a letter in a paragraph", "<p>three", "<p>thxree", lineAt("<p>three"), lineAt("<p>four")},
        {"a letter on a line of its own", "two</p>", "twox</p>", lineAt("<p>one"), lineAt("<p>three")},
        {"a line break", "<h1>Head", "<h1>He\nad", lineAt("<h1>"), lineAt("<p>one")},
        {"a letter at the end of the page", "</html>\n", "</html>\nx", lineAt("<p>end"), page.size()},
        {"a tag typed", "<p>three", "<p><b>three", -1, -1},
        {"a quote typed", "three", "th\"ree", -1, -1},
        {"inside a tag", "href=\"x\"", "href=\"xy\"", -1, -1},
        {"inside a comment", "<p>four", "<p>fourx", -1, -1},
        {"inside a script", "var s;", "var st;", -1, -1},
        {"in the head", "<title>T", "<title>Tx", -1, -1},
        {"nothing", "", "", -1, -1},
    };
    for (const Case& c : cases) {
        const QString after = QString(page).replace(page.indexOf(c.from), c.from.size(), c.to);
        const auto region = preview::changedRegion(page, after);
        if (c.start < 0) {
            EXPECT_FALSE(region) << c.name;
            continue;
        }
        ASSERT_TRUE(region) << c.name;
        EXPECT_EQ(region->start, c.start) << c.name;
        EXPECT_EQ(region->endBefore, c.end) << c.name;
        EXPECT_EQ(region->endAfter - region->endBefore, after.size() - page.size()) << c.name;
        EXPECT_EQ(region->contextEnd, page.indexOf(QLatin1String("<body>")) + 6) << c.name;
    }
}

// Text typed anywhere in a page with the constructs whose parse depends on
// what surrounds them: the view, updated from the changed lines alone
// where it can be, always shows exactly what a parse of the whole page does.
TEST(HtmlView, TextTypedAnywhereShowsAsAWholeParseDoes) {
    QString page = QStringLiteral(
        "<html><head><title>T</title><style>p.red { color: red }</style></head><body bgcolor=\"#ffffee\">\n"
        "<h1>Head line</h1>\n<p>one <b>bold</b> two</p>\n<p class=\"red\">red text</p>\n<p>red text</p>\n"
        "<pre>pre one\n<b>in pre</b>   spaced\n</pre>\n<ul>\n<li>item a</li>\n<li>item b</li>\n</ul>\n"
        "<table border=1>\n<tr><td>cell 1</td><td>cell 2</td></tr>\n</table>\n"
        "<!-- a comment\n<p>one <b>bold</b> two</p>\n-->\n<div>div text\n<span>inline</span> more\n</div>\n"
        "<p>last<br>line &amp that</p>\n<script>\nvar x = 1;\n</script>\nplain text line\n<b>bold start\n</b>\n"
        "<p>text</p>\n<p>text</p>\n</body></html>\n");
    const QString typed = QStringLiteral("ab  x\n&;#=/.");
    std::mt19937 rng(11);
    HtmlView view;
    view.resize(400, 300);
    view.show();
    view.showPage(page);
    ASSERT_TRUE(view.waitForPage());
    for (int step = 0; step < 300; ++step) {
        // In the body: a change in the head goes whole anyway.
        const int body = int(page.indexOf(QLatin1String("<body"))) + 25;
        const int at = body + int(rng() % (page.size() + 1 - body));
        if (rng() % 3 == 0 && at < page.size() && !QStringLiteral("<>\"'").contains(page[at])) page.remove(at, 1);
        else page.insert(at, typed[int(rng() % typed.size())]);
        view.showPage(page);
        ASSERT_TRUE(view.waitForPage());
        expectShowsFreshly(view, page, "step " + std::to_string(step));
    }
    // Once typing rests the page is checked by a whole parse, which finds nothing to mend.
    QTest::qWait(1300);
    ASSERT_TRUE(view.waitForPage());
    expectShowsFreshly(view, page, "after the check");
}

// Replacing the page by other means does not confuse the next one.
TEST(HtmlView, APageReplacedByOtherMeansIsReplacedWhole) {
    HtmlView view;
    view.showPage(QStringLiteral("<p>one</p><p>two</p>"));
    ASSERT_TRUE(view.waitForPage());
    view.setHtml(QStringLiteral("<p>other</p>"));
    view.showPage(QStringLiteral("<p>one</p><p>twox</p>"));
    ASSERT_TRUE(view.waitForPage());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("one\ntwox"));
    view.showPage(QStringLiteral("<p>one</p><p>twoxy</p>"));
    ASSERT_TRUE(view.waitForPage());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("one\ntwoxy"));
}

}  // namespace
