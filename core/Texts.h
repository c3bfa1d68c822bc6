// Every user-visible text of an interface language, and the open dialog's filter.
#pragma once

#include <QString>
#include <QStringList>

namespace core {

// The language-dependent prompts and status texts the other parts show.
struct MessageTexts {
    QString TitleSuffix;
    QString UnnamedDocumentName;
    QString OverwritePrompt;
    QString SaveChangesPrompt;
    QString ModifiedText;
    QString InsertModeText;
    QString OverwriteModeText;
    QString ShowLineNumbersText;
    QString HideLineNumbersText;
    QString ExecuteSettingsTitle;
    QString NotFoundText;
    QString UninstallPrompt;
};

// Every user-visible text of one interface language. A further language is
// one more table in Texts.cpp.
struct LanguageTexts {
    QString code;
    MessageTexts messages;
    // Error texts of the platform layer, each with one %s.
    QString fileOpenError;
    QString fileCreateError;
    QString registryReadError;
    QString registryWriteError;
    QString registryTypeError;
    // Why a file could not be opened, shown on the line below the open error:
    // %1 the most it may hold in MB; a FIFO or a device that would wait.
    QString fileTooLargeReason;
    QString fileWouldWaitReason;
    QString settingsMovedAside;
    // The settings file cannot be written: %1 the file, %2 the system's reason.
    QString settingsNotWritable;
    // Another process holds the settings file's lock: %1 the file, %2 the lock and its holder.
    QString settingsLocked;
    // The document's own notices: %1 the file, %2 the copies (one per line).
    QString oldCopyNotice;
    QString changedOnDiskPrompt;
    QString deletedOnDiskPrompt;
    // Save As to a new name with U+FFFD, which Qt's dialogs show for bytes that are not UTF-8.
    QString unwritableNameNotice;
    QString reloadPrompt;

    // Main-menu captions by item object name, in the order they are set.
    QList<QPair<QString, QString>> menuCaptions;

    // Settings dialog.
    QString printTab, pluginTab, cancelButton, okButton, headerLabel, footerLabel, blackAndWhite, useHighlighter,
        printLineNumbers, wordWrap, headerFooterFont, removePlugin, addPlugin;
    // Execute-settings dialog.
    QString commandLabel, constantsLabel, saveBeforeExecuting;
};

// The table of a language code ("DE", "US"; compared exactly), or nullptr.
const LanguageTexts* languageTexts(const QString& code);

// Open dialog filter: (label, patterns) pairs, the same in every language.
struct FileFilter {
    QString label;
    QStringList patterns;
};
QList<FileFilter> openDialogFilters();

// Puts arg in place of the first "%s" of format.
QString formatS(const QString& format, const QString& arg);

}  // namespace core
