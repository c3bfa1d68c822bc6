// Placement of the replace confirmation.
#include "ConfirmPlacement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace search {

int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t p = std::int64_t(a) * b;
    const std::int64_t q = (std::llabs(p) * 2 + std::llabs(c)) / (std::int64_t(std::llabs(c)) * 2);
    return int((p < 0) != (c < 0) ? -q : q);
}

QPoint confirmDialogPosition(int width, int height, const ScreenRect& bounds, int x, int y1, int y2,
                             const ScreenRect& screen) {
    const int nW = bounds.right - bounds.left;
    const int nH = bounds.bottom - bounds.top;
    if (nW <= width) x = bounds.left - (width - nW) / 2;
    else if (x + width > bounds.right) x = bounds.right - width;
    // A box sticking out of the screen would be pushed back by the window
    // system, possibly over the line; a box wider than the screen starts at its left.
    x = std::max(screen.left, std::min(x, screen.right - width));

    const int below = y2 + 4;
    const int above = y1 - height - 4;
    const bool fitsBelow = below + height <= screen.bottom;
    const bool fitsAbove = above >= screen.top;
    bool under;
    if (fitsBelow && fitsAbove) under = y2 <= bounds.top + mulDiv(nH, 2, 3);
    else if (fitsBelow || fitsAbove) under = fitsBelow;
    // Neither side fits only on a screen too low for line and box: the box
    // then goes on the roomier side, whole on the screen, and covers part of
    // the line rather than losing its buttons off the edge.
    else under = screen.bottom - y2 > y1 - screen.top;
    int top = under ? below : above;
    top = std::max(screen.top, std::min(top, screen.bottom - height));
    return {x, top};
}

}  // namespace search
