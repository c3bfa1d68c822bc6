// The texts only the tool commands show, per interface language.
#pragma once

#include "core/Language.h"

#include <QString>

namespace tools {

struct ToolTexts {
    // The question before the settings and file-manager entries are removed.
    QString removalPrompt;
    // The notice after they were removed.
    QString removalDone;
};

const ToolTexts& toolTexts(core::Language language);

}  // namespace tools
