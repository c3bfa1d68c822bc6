// Formatting helpers shared by the texts of every feature.
#pragma once

#include <QString>

namespace core {

// Puts arg in place of the first "%s" of format.
QString formatS(const QString& format, const QString& arg);

}  // namespace core
