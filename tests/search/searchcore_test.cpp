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
    const ScreenRect screen{0, 0, 1280, 1024};
    for (const Row& row : rows)
        EXPECT_EQ(confirmDialogPosition(328, 98, r, row.x, row.y1, row.y2, screen), row.expected) << row.x << "," << row.y1;
    // A window narrower than the dialog: centred on it, halving toward zero.
    EXPECT_EQ(confirmDialogPosition(328, 98, {100, 50, 301, 650}, 250, 100, 116, screen).x(), 100 - (328 - 201) / 2);
    EXPECT_EQ(confirmDialogPosition(328, 98, {100, 50, 428, 650}, 250, 100, 116, screen).x(), 100);
}

TEST(ConfirmPlacement, OnTheScreenAndOffTheLine) {
    // A framed box (328 x 98 inside a 1 px border and a 20 px title bar) on a
    // 1280 x 1024 screen; windows 766 x 586 inside.
    const int w = 330, h = 119;
    const ScreenRect screen{0, 0, 1280, 1024};
    struct Row { const char* what; ScreenRect bounds; int x, y1, y2; QPoint expected; };
    const Row rows[] = {
        {"top of the view", {92, 120, 858, 706}, 100, 140, 156, {100, 160}},
        {"middle of the view", {92, 120, 858, 706}, 300, 400, 416, {300, 420}},
        {"last line of the view", {92, 120, 858, 706}, 300, 651, 667, {300, 651 - h - 4}},
        {"window at the screen's top, first line", {92, 0, 858, 586}, 100, 2, 18, {100, 22}},
        {"window above the screen's top, lower third", {92, -300, 858, 286}, 100, 100, 116, {100, 120}},
        {"window below the screen's bottom, upper part", {92, 700, 858, 1286}, 100, 950, 966, {100, 950 - h - 4}},
        {"window at the screen's bottom, last line", {92, 438, 858, 1024}, 100, 1000, 1016, {100, 1000 - h - 4}},
        {"window past the screen's left", {-200, 120, 566, 706}, -150, 200, 216, {0, 220}},
        {"window past the screen's right", {1000, 120, 1766, 706}, 1100, 200, 216, {1280 - w, 220}},
    };
    for (const Row& row : rows) {
        const QPoint p = confirmDialogPosition(w, h, row.bounds, row.x, row.y1, row.y2, screen);
        EXPECT_EQ(p, row.expected) << row.what;
        EXPECT_TRUE(p.y() + h <= row.y1 || p.y() >= row.y2) << row.what << ": covers the line";
    }
    // A screen too low for line and box: whole on it, on the roomier side.
    EXPECT_EQ(confirmDialogPosition(w, h, {0, 0, 800, 200}, 0, 90, 106, {0, 0, 1280, 200}), QPoint(0, 200 - h));
    EXPECT_EQ(confirmDialogPosition(w, h, {0, 0, 800, 200}, 0, 96, 112, {0, 0, 1280, 200}), QPoint(0, 0));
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
