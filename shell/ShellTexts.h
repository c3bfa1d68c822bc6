// The texts of the file-manager entries' errors, per interface language.
#pragma once

#include "core/Language.h"

#include <QString>

namespace shell {

struct ShellTexts {
    // %1 what the desktop's tool said.
    QString mimeUpdateFailed;
};

const ShellTexts& shellTexts(core::Language language);

}  // namespace shell
