// The print engine without a printer: macros, layout, numbering, wrapping, highlighting.
#include "PageRecorder.h"
#include "highlight/HighlighterCatalogue.h"
#include "print/HeaderFooter.h"
#include "print/PrintMoment.h"
#include "print/Printout.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace printing;
using namespace highlight;

namespace {

// The fixed values behind the expected texts: page 3 of 5 unless a test asks for others.
MacroValues values(int page = 3, int count = 5) {
    return {page, count, QStringLiteral("doc.c"), QStringLiteral("15.12.26"), QStringLiteral("09:30:00")};
}

// One line as the user types it, and the three parts it must expand to.
struct MacroCase {
    const char* line;
    const char* left;
    const char* centre;
    const char* right;
};

TEST(HeaderFooterTest, MacrosAndPartsExpand) {
    // Text goes to the left part until a part macro switches, and coming back to a part adds to
    // it: C and later 2 give "C2". Macro names match in any case. The dollar that closes an
    // unknown name can open the next macro, so "$UNKNOWN$PAGENUM$" keeps "$UNKNOWN" and then
    // prints 3. $LINE$ with other text beside it stays as typed.
    const MacroCase cases[] = {
        {"$TITLE$$RIGHT$Printed $DATETIME$", "doc.c", "", "Printed 15.12.26 09:30:00"},
        {"$CENTER$Page: $PAGENUM$/$PAGECOUNT$", "", "Page: 3/5", ""},
        {"$time$ $date$ | $TimeDate$", "09:30:00 15.12.26 | 09:30:00 15.12.26", "", ""},
        {"L$CENTER$C$RIGHT$R$CENTER$2", "L", "C2", "R"},
        {"  spaced  ", "  spaced  ", "", ""},
        // Lone dollars print as typed; the next one may start a macro.
        {"Price $5 and $PAGENUM$", "Price $5 and 3", "", ""},
        {"$UNKNOWN$PAGENUM$", "$UNKNOWN3", "", ""},
        {"cost $5", "cost $5", "", ""},
        {"$", "$", "", ""},
        {"$$", "$$", "", ""},
        {"$$PAGENUM$", "$3", "", ""},
        {"a $LINE$ b", "a $LINE$ b", "", ""},
        {"$LINE$x", "$LINE$x", "", ""},
    };
    for (const MacroCase& c : cases) {
        const HeaderFooterLine line = expandHeaderFooterLine(QString::fromUtf8(c.line), values());
        EXPECT_EQ(line.kind, HeaderFooterLine::Kind::Text) << c.line;
        EXPECT_EQ(line.left, QString::fromUtf8(c.left)) << c.line;
        EXPECT_EQ(line.centre, QString::fromUtf8(c.centre)) << c.line;
        EXPECT_EQ(line.right, QString::fromUtf8(c.right)) << c.line;
    }
}

TEST(HeaderFooterTest, RulesAndBlankLines) {
    using P = HeaderFooterLine::RulePosition;
    // A rule macro must stand alone on its line; blanks and tabs around it do not count.
    const std::pair<const char*, P> rules[] = {
        {"$LINE$", P::Middle}, {"$line$", P::Middle}, {"  $LineTop$\t", P::Top}, {"$LINEBOTTOM$", P::Bottom}};
    for (const auto& [text, position] : rules) {
        const HeaderFooterLine line = expandHeaderFooterLine(QString::fromUtf8(text), values());
        EXPECT_EQ(line.kind, HeaderFooterLine::Kind::Rule) << text;
        EXPECT_EQ(line.rule, position) << text;
    }
    // Control characters count as blank too, so a line of nothing but tabs, \x01 and \r prints no
    // text.
    for (const char* blank : {"", "   ", "\t\x01 \r"})
        EXPECT_EQ(expandHeaderFooterLine(QString::fromUtf8(blank), values()).kind, HeaderFooterLine::Kind::Blank);
}

TEST(HeaderFooterTest, ManyMacrosAndUnterminatedDollars) {
    QString line;
    for (int i = 0; i < 500; ++i) line += QStringLiteral("$PAGENUM$");
    // Each of the 500 macros becomes one digit, so the result is 500 sevens.
    EXPECT_EQ(expandHeaderFooterLine(line, values(7)).left, QString(500, QLatin1Char('7')));
    // No two of these dollars enclose a macro name, so all 10000 come out as typed, along with the
    // x after them.
    const QString dollars(10000, QLatin1Char('$'));
    EXPECT_EQ(expandHeaderFooterLine(dollars + QStringLiteral("x"), values()).left, dollars + QStringLiteral("x"));
}

TEST(PrintMomentTest, ShortDateAndLongTimeWithoutZone) {
    const QDateTime at(QDate(2026, 12, 15), QTime(9, 5, 7));
    const PrintMoment german = formatPrintMoment(at, QLocale(QLocale::German, QLocale::Germany));
    // The short date depends on Qt's locale data, so it is compared with what QLocale itself
    // gives. The times are spelled out, because QLocale's long time format would add a time zone
    // that must not appear here.
    EXPECT_EQ(german.date, QLocale(QLocale::German, QLocale::Germany).toString(at.date(), QLocale::ShortFormat));
    EXPECT_EQ(german.time, QStringLiteral("09:05:07"));
    const PrintMoment us = formatPrintMoment(at, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.time, QStringLiteral("9:05:07 AM"));
}

// A page of columns × rows cells, with header and footer lines of one unit.
PageMetrics grid(int columns, int height) {
    // Only the page rectangle is set. The expected rows and columns rest on the defaults of the
    // other metrics, under which a cell and a row measure one unit each.
    PageMetrics m;
    m.page = QRectF(0, 0, columns, height);
    return m;
}

class PrintoutTest : public ::testing::Test {
protected:
    // The body of every page as rows of text.
    std::vector<QStringList> printPages(const QByteArray& text, const PageMetrics& metrics, int* count = nullptr) {
        printout.setLines(text, CodePage::Utf8);
        const int pages = printout.layout(metrics);
        if (count) *count = pages;
        std::vector<QStringList> out;
        for (int p = 1; p <= pages; ++p) {
            // Cleared for each page, so after the call the canvas holds the last page only.
            // Several tests look at it then.
            canvas.clear();
            printout.paintPage(p, canvas);
            // The body starts below the header, whose lines are one unit high, so the number of
            // header lines is the first body row.
            out.push_back(canvas.grid(printout.Header.size()));
        }
        return out;
    }

    Printout printout;
    PageRecorder canvas;
};

TEST_F(PrintoutTest, LineNumbersRightAlignedToTheLastNumber) {
    printout.LineNumbers = true;
    QByteArray nine, ten;
    for (int i = 1; i <= 9; ++i) nine += "x\n";
    ten = nine + "x\n";
    EXPECT_EQ(printPages(nine, grid(20, 100))[0].first(), QStringLiteral("1: x"));
    const QStringList tenRows = printPages(ten, grid(20, 100))[0];
    EXPECT_EQ(tenRows.first(), QStringLiteral(" 1: x"));
    EXPECT_EQ(tenRows.last(), QStringLiteral("10: x"));
    QByteArray many;
    for (int i = 1; i <= 120; ++i) many += "y\n";
    EXPECT_EQ(printPages(many, grid(20, 200))[0][6], QStringLiteral("  7: y"));
}

TEST_F(PrintoutTest, WrapsAtWordsAndContinuesAtTheTextColumn) {
    printout.LineNumbers = true;
    // "alpha beta" fills the ten cells exactly. "gamma delta" would need eleven, so it breaks
    // again, and continuation rows start under the text without a number.
    const auto pages = printPages("alpha beta gamma delta\nend\n", grid(13, 100));
    // 13 cells, 3 for "1: ": ten for the text.
    EXPECT_EQ(pages[0], (QStringList{"1: alpha beta", "   gamma", "   delta", "2: end"}));
}

TEST_F(PrintoutTest, WrapOffCutsAtTheRightMargin) {
    printout.Wrap = false;
    const auto pages = printPages("0123456789abcdef\nxy\n", grid(10, 100));
    EXPECT_EQ(pages[0], (QStringList{"0123456789", "xy"}));
}

TEST_F(PrintoutTest, WordLongerThanTheRowIsCut) {
    // Without a blank to break at, the word is cut after ten cells and the other six characters go
    // to the next row.
    const auto pages = printPages("0123456789abcdef\n", grid(10, 100));
    EXPECT_EQ(pages[0], (QStringList{"0123456789", "abcdef"}));
}

TEST_F(PrintoutTest, TabsRunToTheEditorsTabStops) {
    // Tab stops lie 8 cells apart: after "a" the next is column 8, after the nine characters of
    // "abcdefghi" it is 16.
    const auto pages = printPages("a\tb\n\tc\nabcdefghi\tj\n", grid(40, 100));
    EXPECT_EQ(pages[0], (QStringList{"a       b", "        c", "abcdefghi       j"}));
    // Tab stops count from the line's start, also on a continuation row.
    const auto wrapped = printPages("abcdefghijkl\tm\n", grid(10, 100));
    // The tab after twelve characters runs to column 16 of the line. The second row begins at
    // column 10, so "m" stands in its cell 6.
    EXPECT_EQ(wrapped[0], (QStringList{"abcdefghij", "kl    m"}));
}

TEST_F(PrintoutTest, TrailingBlanksAreNotPrinted) {
    // With the blanks counted, the first line would be wider than the four cells and wrap. They
    // are dropped, so it stays one row.
    printPages("abc   \t \n      \n", grid(4, 100));
    ASSERT_EQ(canvas.texts.size(), 1u);  // the blank line draws nothing and takes one row
    EXPECT_EQ(canvas.texts[0].text, QStringLiteral("abc"));
    EXPECT_EQ(printout.pageCount(), 1);
}

TEST_F(PrintoutTest, PagesHoldTheRowsBetweenHeaderAndFooter) {
    printout.Header = {QStringLiteral("$TITLE$"), QStringLiteral("$LINE$")};
    printout.Footer = {QStringLiteral("$LINE$"), QStringLiteral("$CENTER$Page: $PAGENUM$/$PAGECOUNT$")};
    printout.Title = QStringLiteral("t.c");
    QByteArray text;
    for (int i = 1; i <= 23; ++i) text += "line " + QByteArray::number(i) + "\n";
    int count = 0;
    // 10 units high: 2 header, 2 footer, 6 rows of text.
    const auto pages = printPages(text, grid(30, 10), &count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(pages[0].first(), QStringLiteral("line 1"));
    EXPECT_EQ(pages[1].first(), QStringLiteral("line 7"));
    EXPECT_EQ(pages[3], (QStringList{"line 19", "line 20", "line 21", "line 22", "line 23"}));
    // The last page painted is page 4 of 4.
    ASSERT_EQ(canvas.headerFooter.size(), 2u);
    EXPECT_EQ(canvas.headerFooter[0].leftPart, QStringLiteral("t.c"));
    EXPECT_EQ(canvas.headerFooter[0].top, 0);
    EXPECT_EQ(canvas.headerFooter[1].centrePart, QStringLiteral("Page: 4/4"));
    EXPECT_EQ(canvas.headerFooter[1].top, 9);  // the footer ends at the bottom margin
    ASSERT_EQ(canvas.rules.size(), 2u);
    EXPECT_DOUBLE_EQ(canvas.rules[0].y, 1.5);  // middle of the header's second line
    // The two footer lines begin at 10 - 2 = 8, so the middle of the first is 8.5.
    EXPECT_DOUBLE_EQ(canvas.rules[1].y, 8.5);
    EXPECT_EQ(canvas.rules[0].left, 0);
    EXPECT_EQ(canvas.rules[0].right, 30);
}

TEST_F(PrintoutTest, RuleAtTopAndBottomOfItsLine) {
    printout.Header = {QStringLiteral("$LINETOP$"), QStringLiteral("$LINEBOTTOM$")};
    printPages("x\n", grid(10, 10));
    ASSERT_EQ(canvas.rules.size(), 2u);
    // The first header line spans 0 to 1 and the second 1 to 2, so the rules lie at the outer
    // edges, 0 and 2.
    EXPECT_DOUBLE_EQ(canvas.rules[0].y, 0);
    EXPECT_DOUBLE_EQ(canvas.rules[1].y, 2);
}

TEST_F(PrintoutTest, NoLinesNoPages) {
    // Starts at -1 so that the 0 below must have come from layout().
    int count = -1;
    EXPECT_TRUE(printPages("", grid(10, 10), &count).empty());
    EXPECT_EQ(count, 0);
    // Asking for a page past the last one is allowed and draws nothing.
    printout.paintPage(1, canvas);
    EXPECT_TRUE(canvas.texts.empty() && canvas.headerFooter.empty());
    printPages("\n", grid(10, 10), &count);
    EXPECT_EQ(count, 1);  // one empty line
    // "\r\n" ends a line as one unit: no "\r" reaches the drawn text and no empty rows come in
    // between.
    printPages("a\r\nb\r\n", grid(10, 10), &count);
    EXPECT_EQ(canvas.grid(), (QStringList{"a", "b"}));
}

TEST_F(PrintoutTest, HugeLineWrapsAcrossPagesWholeAndInOrder) {
    QByteArray line;
    for (int i = 0; i < 100000; ++i) line += char('a' + i % 26);
    int count = 0;
    const auto pages = printPages(line + "\n", grid(80, 60), &count);
    // Division rounded up: a page holds 80 * 60 = 4800 characters, so 100000 need 21 pages, the
    // last one partly filled.
    EXPECT_EQ(count, (100000 + 80 * 60 - 1) / (80 * 60));
    QString all;
    // Rows are joined without a separator, because a line without blanks loses nothing where it is
    // cut.
    for (const QStringList& page : pages) all += page.join(QString());
    EXPECT_EQ(all, QString::fromLatin1(line));
    // Each page starts where the last one ended, also painted on its own.
    canvas.clear();
    // Page 3 is painted right after the last page, so its start at character 9600 must come from
    // the layout and not from the page painted before.
    printout.paintPage(3, canvas);
    EXPECT_EQ(canvas.grid().first(), pages[2].first());
}

TEST_F(PrintoutTest, Utf8AndWindows1252CountCharactersNotBytes) {
    // Both words take five bytes in UTF-8 but only three and four characters. On a row of four
    // cells they fit whole only if characters are counted.
    printout.setLines(QByteArray("\xc3\xa9t\xc3\xa9 caf\xc3\xa9\n"), CodePage::Utf8);
    printout.layout(grid(4, 10));
    printout.paintPage(1, canvas);
    EXPECT_EQ(canvas.grid(), (QStringList{QStringLiteral("été"), QStringLiteral("café")}));
    canvas.clear();
    // In Windows-1252 the bytes 80, 93 and 94 are the euro sign and the curly quotes, one cell
    // each.
    printout.setLines(QByteArray("\x80 \x93q\x94\n"), CodePage::Windows1252);
    printout.layout(grid(10, 10));
    printout.paintPage(1, canvas);
    EXPECT_EQ(canvas.grid(), (QStringList{QStringLiteral("€ “q”")}));
}

class HighlightedPrintTest : public PrintoutTest {
protected:
    // The attribute the highlighter gives the token that starts with text.
    const HighlighterAttributes* attributeOf(const char* line, const char* token) {
        // Runs the same highlighter that the printout uses, so it moves that highlighter's state.
        // The tests call it before they print.
        Highlighter& h = catalogue.cpp;
        // Drops what an earlier line may have left open, such as a block comment.
        h.ResetState();
        h.StartLine(line, 1);
        for (; !h.AtLineEnd(); h.NextToken())
            if (h.TokenText() == token) return h.TokenAttributes();
        // No token has this text; the callers assert on the pointer before they use it.
        return nullptr;
    }
    // Finds a piece only if its whole text matches, and only on the page painted last. The pointer
    // goes into canvas.texts, so it must be looked up again after each print.
    const PageRecorder::Text* drawn(const QString& text) const {
        for (const auto& t : canvas.texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    highlight::HighlighterCatalogue catalogue;
};

TEST_F(HighlightedPrintTest, AttributesColoursAndBlackAndWhite) {
    const HighlighterAttributes* keyword = attributeOf("int x;", "int");
    const HighlighterAttributes* comment = attributeOf("// note", "// note");
    ASSERT_TRUE(keyword && comment);
    // Makes sure the comment has a colour of its own, as the comparisons below would otherwise
    // show little.
    ASSERT_NE(comment->Foreground, clNone);

    printout.highlighter = &catalogue.cpp;
    printPages("int x; // note\n", grid(40, 10));
    ASSERT_TRUE(drawn("int") && drawn("// note"));
    EXPECT_EQ(drawn("int")->style, keyword->Style);
    EXPECT_EQ(drawn("// note")->foreground, comment->Foreground);
    EXPECT_EQ(drawn("// note")->style, comment->Style);
    // The pieces drawn with different attributes must still join up to the whole line, blanks
    // included.
    EXPECT_EQ(canvas.grid(), QStringList{"int x; // note"});

    printout.BlackAndWhite = true;
    printPages("int x; // note\n", grid(40, 10));
    // Black and white replaces the colours only; the styles of comment and keyword stay.
    EXPECT_EQ(drawn("// note")->foreground, clBlack);
    EXPECT_EQ(drawn("// note")->style, comment->Style);
    EXPECT_EQ(drawn("int")->style, keyword->Style);

    printout.highlighter = nullptr;
    printPages("int x; // note\n", grid(40, 10));
    // Without a highlighter the line is drawn as a single piece in plain style.
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].style, 0);
    EXPECT_EQ(canvas.texts[0].foreground, clBlack);
}

TEST_F(HighlightedPrintTest, StateCarriesAcrossPagesWhateverRunsTheHighlighterBetween) {
    const HighlighterAttributes* comment = attributeOf("/* c */", "/* c */");
    ASSERT_TRUE(comment);
    printout.highlighter = &catalogue.cpp;
    // A block comment from page 1 to page 2 (three rows a page).
    printout.setLines("a\n/* one\ntwo\nthree\nfour */ b\n", CodePage::Utf8);
    ASSERT_EQ(printout.layout(grid(20, 3)), 2);
    // Page 2 alone first, then after the editor ran the same highlighter elsewhere.
    for (int round = 0; round < 2; ++round) {
        canvas.clear();
        printout.paintPage(2, canvas);
        ASSERT_NE(drawn("three"), nullptr);
        EXPECT_EQ(drawn("three")->foreground, comment->Foreground);
        // The comment closes in the middle of this line, so "b" must be back to another colour.
        EXPECT_NE(drawn("b")->foreground, comment->Foreground);
        // Leaves the shared highlighter outside any comment. The second round passes only if
        // paintPage() sets the state for page 2 itself.
        catalogue.cpp.SetRange(0);
        catalogue.cpp.StartLine("int y;", 1);
    }
}

TEST_F(HighlightedPrintTest, HugeHighlightedLineAcrossPages) {
    printout.highlighter = &catalogue.cpp;
    QByteArray line;
    for (int i = 0; i < 20000; ++i) line += "x = 1; ";
    int count = 0;
    const auto pages = printPages(line + "\nint z;\n", grid(100, 50), &count);
    // 20000 pieces of 7 characters are 140000 cells, and a page holds 100 * 50 = 5000, so at least
    // 28 pages are needed; 20 is a loose lower bound.
    EXPECT_GT(count, 20);
    QString all;
    for (const QStringList& page : pages)
        for (const QString& row : page) all += row + QLatin1Char(' ');
    EXPECT_EQ(all.count(QStringLiteral("x = 1;")), 20000);
    EXPECT_TRUE(all.contains(QStringLiteral("int z;")));
}

}  // namespace
