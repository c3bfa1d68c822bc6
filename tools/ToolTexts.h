// Texts only the tool commands show, by interface language.
#pragma once

#include <QString>

namespace tools {

// The notice after the settings and file-manager entries were removed:
// English for "US", German for any other code.
QString removalDoneText(const QString& languageCode);

}  // namespace tools
