// Stored window placements made usable on the screens there are, and clear of other instances.
#include "settings/SettingsAccess.h"

#include <gtest/gtest.h>

using settings::WindowPlacement;

namespace {

// Checks three steps of placing a window, each fed with plain points and rectangles so that no
// window is opened. fitToScreens repairs a stored placement, clearOfOthers moves a wanted point
// off those other windows hold, and placeToStore picks the point to keep afterwards. The last two
// belong together: a window wanted at 91,100 and stepped to 115,124 is stored as 91,100 again
// unless the user moved it.
TEST(Placement, FitsOnTheScreensWithoutMovingWhatIsUsable) {
    const QList<QRect> one{QRect(0, 0, 1280, 1000)};
    const QList<QRect> two{QRect(0, 0, 1280, 1000), QRect(1280, 0, 1920, 1080)};
    struct Case {
        const char* what;
        QList<QRect> screens;
        // In order: maximized, left, top, width, height, messageHeight. A window off every screen
        // lands at the primary's far corner, 1280 - 800 = 480 and 1000 - 600 = 400. The panel is
        // cut to 150 less than the height, 600 - 150 = 450, and for a maximized window the
        // screen's height counts, 1000 - 150 = 850.
        WindowPlacement stored, expected;
    } const cases[] = {
        {"fits: kept", one, {false, 50, 60, 800, 600, 124}, {false, 50, 60, 800, 600, 124}},
        {"partly off the screen: kept", one, {false, -300, 900, 800, 600, 19}, {false, -300, 900, 800, 600, 19}},
        {"huge size shrinks to the screen", one, {false, 0, 0, 0x7fffffff, 0x7fffffff, {}}, {false, 0, 0, 1280, 1000, {}}},
        {"huge size far out comes back", one, {false, 0x7fff0000, 0x7fff0000, 0x7fffffff, 0x7fffffff, {}},
         {false, 0, 0, 1280, 1000, {}}},
        {"degenerate size grows", one, {false, 10, 10, -5, 0, {}}, {false, 10, 10, 100, 100, {}}},
        {"off every screen: onto the primary", two, {false, 5000, 3000, 800, 600, {}}, {false, 480, 400, 800, 600, {}}},
        {"on the second screen: stays there", two, {false, 2000, 100, 800, 600, {}}, {false, 2000, 100, 800, 600, {}}},
        {"second screen, too big: its size", two, {false, 1300, 0, 5000, 5000, {}}, {false, 1300, 0, 1920, 1080, {}}},
        {"panel taller than the window", one, {false, 0, 0, 800, 600, 0x7fffffff}, {false, 0, 0, 800, 600, 450}},
        {"maximized: its normal placement too", one, {true, 5000, 0, 1, 1, 5000}, {true, 1180, 0, 100, 100, 850}},
    };
    for (const Case& c : cases) {
        const WindowPlacement got = settings::fitToScreens(c.stored, c.screens);
        EXPECT_EQ(QRect(got.left, got.top, got.width, got.height),
                  QRect(c.expected.left, c.expected.top, c.expected.width, c.expected.height))
            << c.what;
        EXPECT_EQ(got.messageHeight, c.expected.messageHeight) << c.what;
        EXPECT_EQ(got.maximized, c.expected.maximized) << c.what;
    }
}

TEST(Placement, AWindowOnAnotherStepsAsideStartingOverAtTheScreensEdge) {
    const QRect screen(0, 0, 1280, 1000);
    const QSize size(800, 600);
    // A step is 24 pixels both ways, counted from the wanted point and not from the other window:
    // with one at 93,98 the result is still 115,124. From 470,390 a step would end at 1294 and
    // 1014, past the 1280 x 1000 screen, so the search starts over at 0,0.
    struct Case {
        const char* what;
        QPoint wanted;
        QList<QPoint> others;
        QPoint expected;
    } const cases[] = {
        {"alone", {91, 100}, {}, {91, 100}},
        {"another elsewhere", {91, 100}, {{400, 300}}, {91, 100}},
        {"another at the place", {91, 100}, {{91, 100}}, {115, 124}},
        {"a few pixels off is the same place", {91, 100}, {{93, 98}}, {115, 124}},
        {"two in a cascade", {91, 100}, {{91, 100}, {115, 124}}, {139, 148}},
        {"no room below: the screen's top left", {470, 390}, {{470, 390}}, {0, 0}},
        {"and on from there", {470, 390}, {{470, 390}, {0, 0}}, {24, 24}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings::clearOfOthers(c.wanted, size, c.others, screen), c.expected) << c.what;
}

// The place a window stores: a step it took aside for another instance is
// not kept, a move by the user is.
TEST(Placement, AStepAsideIsNotStoredAMoveIs) {
    // now is compared with stepped to tell a user's move from a window frame's few pixels: 116,122
    // is still the step to 115,124. Without a step, even 4 pixels are stored.
    struct Case {
        const char* what;
        QPoint now, wanted, stepped, expected;
    } const cases[] = {
        {"not stepped, not moved", {91, 100}, {91, 100}, {91, 100}, {91, 100}},
        {"not stepped, moved a little", {95, 100}, {91, 100}, {91, 100}, {95, 100}},
        {"stepped, where it was put", {115, 124}, {91, 100}, {115, 124}, {91, 100}},
        {"stepped, framed a few pixels off", {116, 122}, {91, 100}, {115, 124}, {91, 100}},
        {"stepped, then moved by the user", {400, 300}, {91, 100}, {115, 124}, {400, 300}},
        {"stepped to the screen's top left", {0, 0}, {470, 390}, {0, 0}, {470, 390}},
    };
    for (const Case& c : cases) EXPECT_EQ(settings::placeToStore(c.now, c.wanted, c.stepped), c.expected) << c.what;
}

}  // namespace
