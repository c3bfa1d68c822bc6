// Turns the program's colour values, system colour roles included, into the colours the desktop's palette gives.
#pragma once

#include "Color.h"

#include <QColor>

namespace platform {

// clNone gives fallback; a system colour role takes the application palette's colour.
QColor resolveColor(TColor color, const QColor& fallback);

}  // namespace platform
