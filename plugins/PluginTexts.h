// The texts only the plug-in strip shows, per interface language.
#pragma once

#include "ConvertError.h"
#include "PluginBuild.h"
#include "core/Language.h"

#include <QString>

namespace plugins {

// Each with %1 the offending text or file; %2 a limit or the system's reason.
// placed: %1 file, %2 section, %3 key, %4 one of the first three messages.
struct PluginTexts {
    QString notAnInteger, pictureSize, buttonWidth, tooManyButtons, tooManyButtonsInAll, tooManyGlyphPixels;
    QString placed;
    QString unreadable, missing, folder, notRegular, tooLarge, binary;
};

const PluginTexts& pluginTexts(core::Language language);

// The message for a conversion error.
QString convertErrorText(ConvertError::Kind kind, const QString& text, core::Language language);

// A conversion message led by the file, section and key it came from.
QString placedErrorText(const ConvertError::Place& place, const QString& message, core::Language language);

// Which registered file gave no tab, and why.
QString unreadablePluginText(const UnreadablePlugin& file, core::Language language);

}  // namespace plugins
