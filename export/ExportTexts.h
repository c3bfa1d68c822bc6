// The texts of the export commands: the question before an export replaces a file.
#pragma once

#include "core/Language.h"

#include <QString>

namespace exporter {

struct ExportTexts {
    QString overwritePrompt;  // %s the file; the same words as Save As
};

const ExportTexts& exportTexts(core::Language language);

}  // namespace exporter
