// Maps the platform's typed errors to the program's error texts.
#include "ErrorTexts.h"

#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/textfile/TextFile.h"

#include <QDir>

namespace app {

// Turns a caught exception into the text shown to the user by testing its dynamic type. File,
// settings store and ini write errors get a sentence in the given language, and the rest falls
// back to the exception's own message.
QString errorText(const std::exception& e, const LanguageTexts& t) {
    if (const auto* fe = dynamic_cast<const platform::FileError*>(&e)) {
        const QString path = QDir::toNativeSeparators(fe->path());
        return formatS(fe->kind() == platform::FileError::Kind::Open ? t.fileOpenError : t.fileCreateError, path);
    }
    if (const auto* re = dynamic_cast<const platform::RegistryError*>(&e)) {
        // Tested before the kind, so a busy lock is reported as such whatever operation met it.
        if (re->isLockBusy()) return t.settingsLocked.arg(re->file(), re->reason());
        // A write failure without a file name goes on to the switch, which names the value
        // instead.
        if (re->kind() == platform::RegistryError::Kind::WriteFailed && !re->file().isEmpty())
            return t.settingsNotWritable.arg(re->file(), re->reason());
        switch (re->kind()) {
        case platform::RegistryError::Kind::ReadFailed: return formatS(t.registryReadError, re->valueName());
        case platform::RegistryError::Kind::WriteFailed: return formatS(t.registryWriteError, re->valueName());
        case platform::RegistryError::Kind::InvalidType: return formatS(t.registryTypeError, re->valueName());
        }
    }
    if (const auto* ie = dynamic_cast<const platform::IniWriteError*>(&e)) return formatS(t.fileCreateError, ie->path());
    // Also the way out for a registry error whose kind has no case above.
    return QString::fromLocal8Bit(e.what());
}

// Tries the given code, then the stored "Language" value, then German. Passing false to openKey
// keeps this lookup from creating the settings key.
const LanguageTexts& errorLanguage(const QString& code, platform::SettingsStore& store, const QString& settingsKey) {
    if (const LanguageTexts* t = languageTexts(code)) return *t;
    try {
        platform::Registry reg(store);
        if (reg.openKey(settingsKey, false))
            if (const LanguageTexts* t = languageTexts(reg.readString(QStringLiteral("Language")))) return *t;
    } catch (const std::exception&) {
        // An unreadable store: German, as designed.
    }
    return *languageTexts(QStringLiteral("DE"));
}

}  // namespace app
