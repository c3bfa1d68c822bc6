// The German and English texts of recovery: the question at start, its confirmation and the notices.
#pragma once

#include "core/Language.h"

#include <QString>

namespace recovery {

struct RecoveryTexts {
    // %1 the document, %2 the time of the last change, %3 the size.
    QString askRecover;
    QString laterButton;
    QString newDocument;
    // %1 the document.
    QString confirmDiscard;
    // %1 the folder or file, %2 the system's reason.
    QString writeFailed;
    // %1 the files, one per line.
    QString setAside;
    QString notMoved;
    // %1 the record, %2 why.
    QString unreadable;
    QString timeFormat;
    QString bytes;  // %1 the number
    // A write's reason when memory ran out.
    QString outOfMemory;
    // The recovery folder is not used this run: %1 the folder, %2 why (one of the three below, %1 in it the detail).
    QString folderRefused;
    QString folderNotOurs;   // %1 the owner's user id
    QString folderOpen;      // %1 the folder's permissions
    QString folderLink;
    // Several records at once: %1 how many, %2 the list (one line each).
    QString askRecoverMany;
    QString listLine;        // %1 the document, %2 the last change, %3 the size
    QString andMore;         // %1 how many more than listed
    QString recoverAllButton;
    QString chooseButton;
    // The list to choose from: its text, its buttons.
    QString chooseText;
    QString recoverCheckedButton;
    QString discardCheckedButton;
    QString confirmDiscardMany;  // %1 how many
};

const RecoveryTexts& recoveryTexts(core::Language language);

}  // namespace recovery
