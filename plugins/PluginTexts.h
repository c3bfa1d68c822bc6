// The texts only the plug-in strip shows, per interface language.
#pragma once

#include "ConvertError.h"

#include <QString>

namespace plugins {

// The message for a conversion error in the language of code ("DE", "US";
// any other code: German, as the platform's own texts are).
QString convertErrorText(ConvertError::Kind kind, const QString& text, const QString& code);

}  // namespace plugins
