// Whole numbers as plug-in files write them: decimal, or hexadecimal after "$", "x" or "0x".
#pragma once

#include <QStringView>

namespace plugins {

// Optional leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing after the
// digits. Decimal numbers must fit in 32 bits with their sign; hexadecimal
// ones may use all 32 bits ("$FFFFFFFF" is -1). Anything else throws
// ConvertError(NotAnInteger) naming the text.
qint32 StrToInt(QStringView text);

}  // namespace plugins
