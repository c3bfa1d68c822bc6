// Maps the platform's typed errors to the program's error texts.
#include "ErrorTexts.h"

#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/TextFile.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <utility>

namespace core {

namespace {

// Why a file could not be read or written, on a line of its own.
QString reasonOf(const platform::FileError& e, const LanguageTexts& t) {
    if (const auto* large = dynamic_cast<const platform::FileTooLarge*>(&e))
        return t.fileTooLargeReason.arg(large->limit() >> 20);
    if (dynamic_cast<const platform::FileWouldWait*>(&e)) return t.fileWouldWaitReason;
    if (e.systemError() == 0) return QString();
    // Qt's catalogues carry these few system texts (and give them in the
    // interface language); the rest are the C library's.
    static const std::pair<int, const char*> kQtTexts[] = {
        {EACCES, QT_TRANSLATE_NOOP("QIODevice", "Permission denied")},
        {EMFILE, QT_TRANSLATE_NOOP("QIODevice", "Too many open files")},
        {ENOENT, QT_TRANSLATE_NOOP("QIODevice", "No such file or directory")},
        {ENOSPC, QT_TRANSLATE_NOOP("QIODevice", "No space left on device")},
    };
    for (const auto& [error, text] : kQtTexts)
        if (error == e.systemError()) return QCoreApplication::translate("QIODevice", text);
    return QString::fromLocal8Bit(std::strerror(e.systemError()));
}

}  // namespace

QString errorText(const std::exception& e, const LanguageTexts& t) {
    if (const auto* fe = dynamic_cast<const platform::FileError*>(&e)) {
        const QString path = platform::readableFileName(fe->path());
        const QString text =
            formatS(fe->kind() == platform::FileError::Kind::Open ? t.fileOpenError : t.fileCreateError, path);
        const QString reason = reasonOf(*fe, t);
        return reason.isEmpty() ? text : text + QStringLiteral("\r\n") + reason;
    }
    if (const auto* re = dynamic_cast<const platform::RegistryError*>(&e)) {
        if (re->isLockBusy()) return t.settingsLocked.arg(re->file(), re->reason());
        if (re->kind() == platform::RegistryError::Kind::WriteFailed && !re->file().isEmpty())
            return t.settingsNotWritable.arg(re->file(), re->reason());
        switch (re->kind()) {
        case platform::RegistryError::Kind::ReadFailed: return formatS(t.registryReadError, re->valueName());
        case platform::RegistryError::Kind::WriteFailed: return formatS(t.registryWriteError, re->valueName());
        case platform::RegistryError::Kind::InvalidType: return formatS(t.registryTypeError, re->valueName());
        }
    }
    if (const auto* ie = dynamic_cast<const platform::IniWriteError*>(&e)) return formatS(t.fileCreateError, ie->path());
    return QString::fromLocal8Bit(e.what());
}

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

}  // namespace core
