// The texts of the print command: the progress box, the printer error and the print server's word.
#pragma once

#include "core/Language.h"

#include <QString>

namespace printing {

struct PrintTexts {
    QString progressTitle;   // caption of the progress box
    QString progressText;    // %1 pages printed, %2 pages in all
    QString cancel;
    QString printerError;    // %1 the printer's name
    // %1 the queue, %2 the job's title
    QString queueRejecting;
    QString jobNotTaken;
    QString queueStopped;
    QString jobStopped;
    QString jobFailed;
    QString jobCancelled;
    QString serverNoAnswer;
    QString noLongerFollowed;
    QString serverSays;      // %1 the server's reason
};

const PrintTexts& printTexts(core::Language language);

}  // namespace printing
