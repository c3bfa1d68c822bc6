// The six print options and how header and footer lines are stored as one text.
#pragma once

#include <QStringList>

namespace printing {

struct PrintOptions {
    QStringList header{QStringLiteral("$TITLE$$RIGHT$Printed $DATETIME$"), QStringLiteral("$LINE$")};
    QStringList footer{QStringLiteral("$LINE$"), QStringLiteral("$CENTER$Page: $PAGENUM$/$PAGECOUNT$")};
    bool blackAndWhite = false;
    bool useHighlighter = true;
    bool lineNumbers = false;
    bool wordWrap = true;
};

// Whatever holds the print options for the run (the settings dialog's controls).
class PrintOptionHolder {
public:
    virtual ~PrintOptionHolder() = default;
    virtual PrintOptions printOptions() const = 0;
    virtual void setPrintOptions(const PrintOptions& options) = 0;
};

// Header and footer lines are stored as one text with "|" between lines.
QString joinLines(const QStringList& lines);
// Every "|" ends a line (an empty one where two follow each other); the text
// after the last "|" is a line only when it is not empty.
QStringList splitLines(const QString& text);

}  // namespace printing
