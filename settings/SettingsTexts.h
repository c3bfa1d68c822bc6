// The texts of the settings dialog, per interface language.
#pragma once

#include "core/Language.h"

#include <QString>

namespace settings {

struct SettingsTexts {
    QString printTab, pluginTab, cancelButton, okButton, headerLabel, footerLabel, blackAndWhite, useHighlighter,
        printLineNumbers, wordWrap, headerFooterFont, removePlugin, addPlugin;
    QString selectPluginFirst, allFiles, pluginFiles;
};

const SettingsTexts& settingsTexts(core::Language language);

}  // namespace settings
