// The main window's own texts: the caption's suffix and the line-number item, per interface language.
#pragma once

#include "core/Language.h"

#include <QString>

namespace app {

struct WindowTexts {
    QString titleSuffix;
    QString showLineNumbers, hideLineNumbers;
};

const WindowTexts& windowTexts(core::Language language);

}  // namespace app
