// The error boundary's texts: the message a thrown error shows, in the interface language.
#pragma once

#include "Language.h"

#include <QString>

#include <exception>

namespace platform {
class SettingsStore;
}

namespace core {

// The platform layer's errors, each "%s" or "%1"/"%2" as noted.
struct ErrorTexts {
    QString fileOpenError;       // %s the file
    QString fileCreateError;     // %s the file
    QString registryReadError;   // %s the value
    QString registryWriteError;  // %s the value
    QString registryTypeError;   // %s the value
    // Why a file could not be opened, on the line below the open error:
    // %1 the most it may hold in MB; a FIFO or a device that would wait.
    QString fileTooLargeReason;
    QString fileWouldWaitReason;
    QString settingsMovedAside;  // %s where the damaged file went
    // The settings file cannot be written: %1 the file, %2 the system's reason.
    QString settingsNotWritable;
    // Another process holds the settings file's lock: %1 the file, %2 the lock and its holder.
    QString settingsLocked;
    QString outOfMemory;  // an allocation failed: the command stopped
};

const ErrorTexts& errorTexts(Language language);

// The message of a thrown error: the platform's typed errors and every
// TranslatableError in language; anything else by its what().
QString errorText(const std::exception& e, Language language);

// The stored "Language" of the settings key; German when there is none or
// the store cannot be read (the settings are read later, and say so then).
Language storedLanguage(platform::SettingsStore& store, const QString& settingsKey);

}  // namespace core
