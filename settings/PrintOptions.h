#pragma once

#include <QStringList>

namespace settings {

// Header and footer lines are stored as one text with "|" between lines.
QString joinLines(const QStringList& lines);
// Every "|" ends a line (an empty one where two follow each other); the text
// after the last "|" is a line only when it is not empty.
QStringList splitLines(const QString& text);

}  // namespace settings
