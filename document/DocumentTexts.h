// The texts of the document commands and the status bar, per interface language; the open dialog's filter.
#pragma once

#include "core/Language.h"
#include "core/Prompter.h"

#include <QString>

namespace document {

struct DocumentTexts {
    QString unnamedDocument;
    QString overwritePrompt;     // %s the file
    QString saveChangesPrompt;   // %s the document
    // %1 the file, %2 the copies (one per line).
    QString oldCopyNotice;
    QString changedOnDiskPrompt;  // %1 the file
    QString deletedOnDiskPrompt;  // %1 the file
    // Save As to a new name with U+FFFD, which Qt's dialogs show for bytes that are not UTF-8.
    QString unwritableNameNotice;  // %1 the name
    QString reloadPrompt;          // %1 the file
    // %1 the file, %2 the character Windows-1252 lacks.
    QString unencodablePrompt;
    // The status bar's panels.
    QString modified, insertMode, overwriteMode;
    // The open dialog's last filter: every file, those without an extension too.
    QString allFilesFilter;
};

const DocumentTexts& documentTexts(core::Language language);

// The open dialog's filters: the designed two, the same in every language
// (the first is the default), then every file in the language's words.
QList<core::FileFilter> openDialogFilters(core::Language language);

}  // namespace document
