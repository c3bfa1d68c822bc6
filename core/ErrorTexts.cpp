// The error boundary's texts, and the message of each typed error in the interface language.
#include "ErrorTexts.h"

#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/TextFile.h"
#include "Format.h"
#include "TranslatableError.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace core {

// Turns a caught exception into the message shown to the user. errorText tests the error's type in
// a fixed order: some errors bring their own message, others fill a sentence from the table, and
// whatever is left shows its what(). For a file error, reasonOf supplies a second line that says
// why. The table is built on the first call and kept, so the references handed out stay valid.
// storedLanguage works apart from this and answers German when reading fails.
const ErrorTexts& errorTexts(Language language) {
    // Entries are matched by position alone: German first, as Language::German is 0, and within a
    // language the order of the fields of ErrorTexts. All fields are QString, so two swapped texts
    // would still compile and show the wrong message.
    static const PerLanguage<ErrorTexts> table{{
        {
            QStringLiteral("Datei %s kann nicht geöffnet werden"),
            QStringLiteral("Datei %s kann nicht erstellt werden"),
            QStringLiteral("Konnte Daten für '%s' nicht holen"),
            QStringLiteral("Konnte Daten für '%s' nicht setzen"),
            QStringLiteral("Ungültiger Datentyp für '%s'"),
            QStringLiteral("Die Datei ist größer als %1 MB; mehr kann Quillmark nicht öffnen."),
            QStringLiteral("Quillmark öffnet keine Pipes (FIFOs) und keine Geräte, die erst auf Daten warten müssten."),
            QStringLiteral("Die Einstellungsdatei war beschädigt. Sie wurde nach %s verschoben; "
                           "Quillmark arbeitet mit leeren Einstellungen weiter."),
            QStringLiteral("Die Einstellungen können nicht in %1 gespeichert werden (%2). "
                           "Quillmark arbeitet weiter, merkt sich aber keine Einstellungen."),
            QStringLiteral("Die Einstellungsdatei %1 ist von einem anderen Programm gesperrt (%2). Quillmark arbeitet "
                           "weiter, speichert aber keine Einstellungen, bis die Sperre aufgehoben ist."),
            QStringLiteral("Nicht genug Arbeitsspeicher: Der Befehl wurde abgebrochen. Schließen Sie"
                           " andere Programme oder Dokumente und versuchen Sie es erneut."),
        },
        {
            QStringLiteral("Cannot open file %s"),
            QStringLiteral("Cannot create file %s"),
            QStringLiteral("Failed to get data for '%s'"),
            QStringLiteral("Failed to set data for '%s'"),
            QStringLiteral("Invalid data type for '%s'"),
            QStringLiteral("The file is larger than %1 MB, the most Quillmark can open."),
            QStringLiteral("Quillmark does not open pipes (FIFOs) or devices that would have to wait for data."),
            QStringLiteral("The settings file was damaged. It has been moved to %s; "
                           "Quillmark goes on with empty settings."),
            QStringLiteral("The settings cannot be saved in %1 (%2). Quillmark goes on but remembers no settings."),
            QStringLiteral("The settings file %1 is locked by another program (%2). Quillmark goes on but saves no "
                           "settings until the lock is released."),
            QStringLiteral("Not enough memory: the command was stopped. Close other programs or documents"
                           " and try again."),
        },
    }};
    return textsIn(table, language);
}

namespace {

// Why a file could not be read or written, on a line of its own.
QString reasonOf(const platform::FileError& e, const ErrorTexts& t) {
    // The two typed refusals have sentences of their own, so they come before the system error
    // number. The limit is shifted from bytes to whole MB: 268435456 >> 20 gives 256.
    if (const auto* large = dynamic_cast<const platform::FileTooLarge*>(&e))
        return t.fileTooLargeReason.arg(large->limit() >> 20);
    if (dynamic_cast<const platform::FileWouldWait*>(&e)) return t.fileWouldWaitReason;
    // Zero means no system call gave a reason; the empty text makes errorText leave out the second
    // line.
    if (e.systemError() == 0) return QString();
    // Qt's catalogues carry these few system texts (and give them in the
    // interface language); the rest are the C library's.
    static const std::pair<int, const char*> kQtTexts[] = {
        {EACCES, QT_TRANSLATE_NOOP("QIODevice", "Permission denied")},
        {EMFILE, QT_TRANSLATE_NOOP("QIODevice", "Too many open files")},
        {ENOENT, QT_TRANSLATE_NOOP("QIODevice", "No such file or directory")},
        {ENOSPC, QT_TRANSLATE_NOOP("QIODevice", "No space left on device")},
    };
    // The translation follows the catalogues installed in the application, not a language passed
    // in; without one, translate gives back the English source text.
    for (const auto& [error, text] : kQtTexts)
        if (error == e.systemError()) return QCoreApplication::translate("QIODevice", text);
    // strerror answers in the C library's locale and encoding, so the bytes are decoded as local
    // ones, not as UTF-8.
    return QString::fromLocal8Bit(std::strerror(e.systemError()));
}

}  // namespace

// The first type that matches decides. The casts are on pointers, so a mismatch gives null and the
// next test runs instead of a std::bad_cast being thrown.
QString errorText(const std::exception& e, Language language) {
    if (const auto* te = dynamic_cast<const TranslatableError*>(&e)) return te->message(language);
    const ErrorTexts& t = errorTexts(language);
    if (const auto* fe = dynamic_cast<const platform::FileError*>(&e)) {
        const QString path = platform::readableFileName(fe->path());
        const QString text =
            formatS(fe->kind() == platform::FileError::Kind::Open ? t.fileOpenError : t.fileCreateError, path);
        const QString reason = reasonOf(*fe, t);
        // For a missing file in English this gives "Cannot open file /a/b.txt" and, below it, "No
        // such file or directory".
        return reason.isEmpty() ? text : text + QStringLiteral("\r\n") + reason;
    }
    if (const auto* re = dynamic_cast<const platform::RegistryError*>(&e)) {
        // Asked before the kind, or a lock failure of kind WriteFailed would get the not-writable
        // sentence. Both values go into one arg call, which fills them in a single pass: a "%2"
        // within the file name stays as it is.
        if (re->isLockBusy()) return t.settingsLocked.arg(re->file(), re->reason());
        // With a file known, the message names the file and the reason; a failed write without one
        // falls to the switch and names the value.
        if (re->kind() == platform::RegistryError::Kind::WriteFailed && !re->file().isEmpty())
            return t.settingsNotWritable.arg(re->file(), re->reason());
        // Without a default, the compiler can warn about a kind that is added but not handled;
        // such an error would run on to the what() text at the end.
        switch (re->kind()) {
        case platform::RegistryError::Kind::ReadFailed: return formatS(t.registryReadError, re->valueName());
        case platform::RegistryError::Kind::WriteFailed: return formatS(t.registryWriteError, re->valueName());
        case platform::RegistryError::Kind::InvalidType: return formatS(t.registryTypeError, re->valueName());
        }
    }
    if (const auto* ie = dynamic_cast<const platform::IniWriteError*>(&e)) return formatS(t.fileCreateError, ie->path());
    // A failed allocation's what() ("std::bad_alloc") tells a user nothing.
    if (dynamic_cast<const std::bad_alloc*>(&e)) return t.outOfMemory;
    return QString::fromLocal8Bit(e.what());
}

Language storedLanguage(platform::SettingsStore& store, const QString& settingsKey) {
    try {
        // Made inside the try, so an error thrown while the registry is set up also ends in
        // German.
        platform::Registry reg(store);
        if (reg.openKey(settingsKey, false)) return languageOfCode(reg.readString(QStringLiteral("Language")));
    } catch (const std::exception&) {
        // An unreadable store: German, as designed; reading the settings says why.
    }
    // Reached when the key does not open as well as after an exception.
    return Language::German;
}

}  // namespace core
