// The texts of the print command: the progress box and the printer error.
#pragma once

#include "core/Language.h"

#include <QString>

namespace printing {

struct PrintTexts {
    QString progressTitle;   // caption of the progress box
    QString progressText;    // %1 pages printed, %2 pages in all
    QString cancel;
    QString printerError;    // %1 the printer's name
};

const PrintTexts& printTexts(core::Language language);

}  // namespace printing
