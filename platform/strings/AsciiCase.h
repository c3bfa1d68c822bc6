// Upper-casing of ASCII letters only, as the program compares paths, codes and extensions.
#pragma once

#include <QString>

namespace platform {

// a-z become A-Z; every other character, accented letters included, stays.
inline QString asciiUpper(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return out;
}

}  // namespace platform
