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
};

const RecoveryTexts& recoveryTexts(core::Language language);

}  // namespace recovery
