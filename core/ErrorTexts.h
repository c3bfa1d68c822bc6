// The message a typed error of the platform layers shows, in the interface language.
#pragma once

#include "Texts.h"

#include <exception>

namespace platform {
class SettingsStore;
}

namespace core {

QString errorText(const std::exception& e, const LanguageTexts& texts);

// The texts errors are shown in: those of code, else (before the settings are
// read, e.g. for a command-line file) the stored "Language", else German.
const LanguageTexts& errorLanguage(const QString& code, platform::SettingsStore& store, const QString& settingsKey);

}  // namespace core
