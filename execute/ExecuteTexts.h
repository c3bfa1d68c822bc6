// Texts only the execute commands and their dialog show, by language.
#pragma once

#include "core/Language.h"

#include <QString>

namespace execute {

struct ExecuteTexts {
    QString writeError;     // %s: the path of execute.ini
    QString droppedLines;   // %1: lines kept, %2: earlier lines dropped
    QString timeLimitCut;   // %1: seconds of collection
    QString timeLimitStopped;  // %1: seconds of collection; the user stopped the program later
    QString stopped;        // the user stopped the program while its output was collected
    // A program that ended by itself during collection: %1 its exit code,
    // resp. %1 the signal's number and %2 the system's name for it.
    QString exitedWithStatus;
    QString endedBySignal;
    QString stopCommand;    // the pane's context-menu item that stops the program
    // Why a captured run started nothing; %1: the program as the command names it.
    QString noProgram;
    QString programNotFound;
    QString programNotExecutable;
    QString folderUnusable;  // %2: the folder it was to run in
    QString startFailed;     // %2: the system's text for the error
    // The settings dialog: its caption before the highlighter code, its labels.
    QString settingsTitle;
    QString commandLabel;
    QString constantsLabel;
    QString saveBeforeExecuting;
    // A command holding a zero byte, which no program's argument can: %1 the
    // highlighter code, %2 the path of execute.ini.
    QString commandWithZeroByte;
    // The status bar, when Execute is asked for a document without a highlighter.
    QString noCommandWithoutHighlighter;
};

const ExecuteTexts& executeTexts(core::Language language);

}  // namespace execute
