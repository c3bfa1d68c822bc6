// The editor's typing rules on plain line bytes: tab stops, backspace targets, line breaks.
#include "platform/editor/EditRules.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

using namespace platform::editrules;

namespace {

TEST(EditRules, TabGoesToTheNextWordStartOfTheNearestNonEmptyLineAbove) {
    struct Case {
        std::vector<QByteArray> above;  // lines 0..n-1; the caret is on line n
        int column;
        int target;
    } const cases[] = {
        {{"int  main(void)"}, 0, 5},
        {{"int  main(void)"}, 5, 8} /* no word starts after it: the next tab stop */,
        {{"ab cd", ""}, 0, 3} /* empty lines are skipped */,
        {{"ab cd", "   "}, 0, 3} /* so are blank ones */,
        {{"\tx y"}, 0, 8} /* a tab counts to the next stop of 8 */,
        {{"\tx y"}, 8, 10},
        {{"abc"}, 3, 8} /* nothing after the caret's column: next tab stop */,
        {{"x", "abcdefghij k"}, 12, 16} /* only the nearest non-empty line counts */,
        {{}, 9, 16},
    };
    for (const Case& c : cases) {
        const auto lineAt = [&](int l) { return QByteArrayView(c.above[size_t(l)]); };
        EXPECT_EQ(tabTarget(lineAt, int(c.above.size()), c.column), c.target)
            << c.above.size() << " lines, column " << c.column;
    }
}

TEST(EditRules, BackspaceInTheIndentationGoesToALessIndentedLineAbove) {
    const std::vector<std::optional<int>> indents = {0, 4, std::nullopt, 8};
    const auto indentOf = [&](int l) { return indents[size_t(l)]; };
    EXPECT_EQ(backspaceTarget(indentOf, 4, 8), 4);
    EXPECT_EQ(backspaceTarget(indentOf, 4, 4), 0);
    EXPECT_EQ(backspaceTarget(indentOf, 4, 12), 8);
    EXPECT_EQ(backspaceTarget(indentOf, 0, 4), 0) << "no line above";
    EXPECT_TRUE(inIndentation("    "));
    EXPECT_FALSE(inIndentation(""));
    EXPECT_FALSE(inIndentation("  x "));
}

TEST(EditRules, LineBreakTrimsThePartLeftBehindAndCarriesTheIndentation) {
    struct Case {
        QByteArray line;
        qsizetype cut;
        qsizetype keep, indent;
    } const cases[] = {
        {"    abc", 7, 7, 4},
        {"    abc   ", 10, 7, 4},
        {"  ab  cd", 6, 4, 2} /* blanks before the caret go */,
        {"      ", 3, 0, 3} /* in the indentation: no deeper than the caret */,
        {"\tx", 2, 2, 1},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const LineBreak plan = lineBreak(c.line, c.cut);
        EXPECT_EQ(plan.keep, c.keep) << c.line.constData();
        EXPECT_EQ(plan.indent, c.indent) << c.line.constData();
    }
    EXPECT_EQ(trimmedLength("ab \t "), 2);
    EXPECT_EQ(blockIndented(1, false), 0);
    EXPECT_EQ(blockIndented(3, true), 5);
}

TEST(EditRules, MakefilesAreKnownByTheirName) {
    for (const char* name : {"Makefile", "makefile", "GNUmakefile", "/src/a b/Makefile", "rules.mk", "/x/build.mak",
                             "win32.mak"})
        EXPECT_TRUE(isMakefileName(QString::fromUtf8(name))) << name;
    for (const char* name : {"", "Makefile.txt", "MAKEFILE", "makefile.c", "/src/Makefile/readme", ".mk", "a.mkv",
                             "notes.mak.txt", "mk"})
        EXPECT_FALSE(isMakefileName(QString::fromUtf8(name))) << name;
}

}  // namespace
