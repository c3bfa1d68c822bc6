// The texts only the plug-in strip shows, per interface language.
#pragma once

#include "ConvertError.h"
#include "PluginBuild.h"
#include "core/Language.h"

#include <QString>

namespace plugins {

// Each with %1 the offending text or file; %2 a limit or the system's reason.
struct PluginTexts {
    QString notAnInteger, pictureSize, buttonWidth, tooManyButtons, tooManyButtonsInAll, tooManyGlyphPixels;
    QString unreadable, missing, folder, notRegular, tooLarge, binary;
};

const PluginTexts& pluginTexts(core::Language language);

// The message for a conversion error.
QString convertErrorText(ConvertError::Kind kind, const QString& text, core::Language language);

// Which registered file gave no tab, and why.
QString unreadablePluginText(const UnreadablePlugin& file, core::Language language);

}  // namespace plugins
