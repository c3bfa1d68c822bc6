// Texts only the execute commands and their dialog show, by language.
#pragma once

#include <QString>

namespace execute {

struct ExecuteTexts {
    QString writeError;     // %s: the path of execute.ini
    QString droppedLines;   // %1: lines kept, %2: earlier lines dropped
    QString timeLimitCut;   // %1: seconds of collection
};

// The table of "DE" or "US"; any other code gets the German one, the
// language of the form designs.
const ExecuteTexts& executeTexts(const QString& languageCode);

}  // namespace execute
