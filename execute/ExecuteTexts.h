// Texts only the execute commands and their dialog show, by language.
#pragma once

#include <QString>

namespace execute {

struct ExecuteTexts {
    QString writeError;     // %s: the path of execute.ini
    QString droppedLines;   // %1: lines kept, %2: earlier lines dropped
    QString timeLimitCut;   // %1: seconds of collection
    QString timeLimitStopped;  // %1: seconds of collection; the user stopped the program later
    QString stopped;        // the user stopped the program while its output was collected
    QString stopCommand;    // the pane's context-menu item that stops the program
};

// The table of "DE" or "US"; any other code gets the German one, the
// language of the form designs.
const ExecuteTexts& executeTexts(const QString& languageCode);

}  // namespace execute
