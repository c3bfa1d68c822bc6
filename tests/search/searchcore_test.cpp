// Headless pieces of the search dialogs: histories, confirmation placement, texts.
#include "search/ConfirmPlacement.h"
#include "search/SearchHistory.h"
#include "search/SearchTexts.h"

#include <gtest/gtest.h>

using namespace search;

TEST(SearchHistory, MoveToFrontIgnoringCaseAtMostTen) {
    QStringList h = historyEntries("a\r\nb\r\nfoo\r\nc");
    rememberInHistory(h, "Foo");
    EXPECT_EQ(historyText(h), "Foo\r\na\r\nb\r\nc");
    for (int i = 0; i < 11; ++i) rememberInHistory(h, QString::number(i));
    EXPECT_EQ(historyText(h), "10\r\n9\r\n8\r\n7\r\n6\r\n5\r\n4\r\n3\r\n2\r\n1");
    EXPECT_EQ(historyEntries(""), QStringList());
    EXPECT_EQ(historyEntries("x\ny\r\n"), QStringList({"x", "y"}));
}

TEST(ConfirmPlacement, BesideTheLineNeverOverIt) {
    const ScreenRect r{100, 50, 900, 650};  // 800 x 600: two thirds down is y 450
    struct Row { int x, y1, y2; QPoint expected; };
    const Row rows[] = {
        {300, 200, 216, {300, 220}},           // upper part: 4 below the line
        {300, 460, 476, {300, 460 - 98 - 4}},  // lower third: 4 above the line
        {300, 435, 451, {300, 435 - 98 - 4}},  // bottom just past two thirds
        {300, 434, 450, {300, 450 + 4}},       // bottom exactly at two thirds: below
        {800, 200, 216, {900 - 328, 220}},     // would stick out right: moved left
    };
    for (const Row& row : rows) EXPECT_EQ(confirmDialogPosition(328, 98, r, row.x, row.y1, row.y2), row.expected) << row.x << "," << row.y1;
    // A window narrower than the dialog: centred on it, halving toward zero.
    EXPECT_EQ(confirmDialogPosition(328, 98, {100, 50, 301, 650}, 250, 100, 116).x(), 100 - (328 - 201) / 2);
    EXPECT_EQ(confirmDialogPosition(328, 98, {100, 50, 428, 650}, 250, 100, 116).x(), 100);
}

TEST(ConfirmPlacement, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(mulDiv(100, 2, 3), 67);   // 66.67
    EXPECT_EQ(mulDiv(1, 1, 2), 1);      // 0.5
    EXPECT_EQ(mulDiv(-1, 1, 2), -1);
    EXPECT_EQ(mulDiv(301, 2, 3), 201);  // 200.67
    EXPECT_EQ(mulDiv(4, 2, 3), 3);      // 2.67
    EXPECT_EQ(mulDiv(5, 1, 4), 1);      // 1.25
}

TEST(SearchTexts, TablesAndQuestionFormats) {
    using core::Language;
    EXPECT_EQ(confirmTexts(Language::German).questionFormat, "\"%s\" esetzen ?");
    EXPECT_EQ(confirmTexts(Language::English).questionFormat, "Replace this occurence of \"%s\"?");
    EXPECT_EQ(searchDialogTexts(Language::German).caseSensitive, QString::fromUtf8("Groß- / Kleinschreibung"));
    EXPECT_EQ(searchDialogTexts(Language::English).searchTitle, "search text");
}
