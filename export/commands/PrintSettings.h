// The print options of the settings dialog, as the print command reads them at each print.
#pragma once

#include <QStringList>

namespace exporter {

struct PrintSettings {
    QStringList header{QStringLiteral("$TITLE$$RIGHT$Printed $DATETIME$"), QStringLiteral("$LINE$")};
    QStringList footer{QStringLiteral("$LINE$"), QStringLiteral("$CENTER$Page: $PAGENUM$/$PAGECOUNT$")};
    bool useHighlighter = true;   // cbUseHighlighter
    bool blackAndWhite = false;   // cbPrintBlackAndWhite
    bool lineNumbers = false;     // cbPrintLineNumbers
    bool wordWrap = true;         // cbWordWrap
};

}  // namespace exporter
