// Which highlighter a file name gets: the built-in extensions first, else the remembered "EXT_" choice.
#pragma once

#include <QString>

namespace platform {
class SettingsStore;
}

namespace highlight {

class HighlighterCatalogue;

struct HighlighterChoice {
    QString code;
    // True when the extension has no built-in row: a choice from the menu is
    // then stored for it.
    bool remember = false;
};

// Opens the settings key (creating it) only when the extension is not built in.
HighlighterChoice chooseHighlighter(const highlight::HighlighterCatalogue& catalogue, platform::SettingsStore& store,
                                    const QString& settingsKey, const QString& fileName);

// Stores code as the choice for the extension of fileName ("EXT_" + extension).
void rememberHighlighter(platform::SettingsStore& store, const QString& settingsKey, const QString& fileName,
                         const QString& code);

}  // namespace highlight
