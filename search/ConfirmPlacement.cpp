// Placement of the replace confirmation.
#include "ConfirmPlacement.h"

#include <cstdint>
#include <cstdlib>

namespace search {

int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t p = std::int64_t(a) * b;
    const std::int64_t q = (std::llabs(p) * 2 + std::llabs(c)) / (std::int64_t(std::llabs(c)) * 2);
    return int((p < 0) != (c < 0) ? -q : q);
}

QPoint confirmDialogPosition(int width, int height, const ScreenRect& bounds, int x, int y1, int y2) {
    const int nW = bounds.right - bounds.left;
    const int nH = bounds.bottom - bounds.top;
    if (nW <= width) x = bounds.left - (width - nW) / 2;
    else if (x + width > bounds.right) x = bounds.right - width;
    const int top = y2 > bounds.top + mulDiv(nH, 2, 3) ? y1 - height - 4 : y2 + 4;
    return {x, top};
}

}  // namespace search
