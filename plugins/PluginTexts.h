// The texts only the plug-in strip shows, per interface language.
#pragma once

#include "ConvertError.h"
#include "PluginBuild.h"

#include <QString>

namespace plugins {

// The message for a conversion error in the language of code ("DE", "US";
// any other code: German, as the platform's own texts are).
QString convertErrorText(ConvertError::Kind kind, const QString& text, const QString& code);

// Which registered file gave no tab, and why, in the language of code.
QString unreadablePluginText(const UnreadablePlugin& file, const QString& code);

}  // namespace plugins
