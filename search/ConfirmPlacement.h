// Where the replace confirmation goes: beside the found line, never over it.
#pragma once

#include <QPoint>

namespace search {

// Screen pixels; right and bottom lie just outside, as in a window's client rectangle.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenRect&) const = default;
};

// a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c);

// Top left of a dialog whose frame measures width x height, for a found text
// at x whose line spans y1..y2, within bounds (the window's client area) on a
// screen whose free area is screen: centred on bounds when they are no wider
// than the dialog, else at x (moved left to end at the bounds' right), then
// moved into the screen; 4 pixels under the line while it lies in the upper
// two thirds of the bounds, 4 pixels above it in the lower third - or on the
// other side when that side does not fit on the screen.
QPoint confirmDialogPosition(int width, int height, const ScreenRect& bounds, int x, int y1, int y2,
                             const ScreenRect& screen);

}  // namespace search
