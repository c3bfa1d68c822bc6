// HTML notation of a colour value.
#pragma once

#include "platform/palette/Color.h"

#include <QString>

namespace tools {

// Red in the lowest byte, green in the second, blue in the third; the highest
// byte is ignored here.
using platform::TColor;

// "#RRGGBB" with upper-case hexadecimal digits.
QString ColorToHtml(TColor color);

}  // namespace tools
