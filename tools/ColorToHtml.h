// HTML notation of a colour value.
#pragma once

#include <QString>

namespace tools {

// A colour as the platform stores RGB colours: red in the lowest byte, green
// in the second, blue in the third; the highest byte is ignored.
using TColor = quint32;

// "#RRGGBB" with upper-case hexadecimal digits.
QString ColorToHtml(TColor color);

}  // namespace tools
