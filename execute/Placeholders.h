// The placeholders that tie an execute command to the current file.
#pragma once

#include <QString>
#include <QStringList>

namespace execute {

// Replaces every occurrence of the eight placeholders, written exactly so:
// %FULLFILENAME_W% the file, %FILENAME_W% its name part, %FILENAME_P_W% the
// name part without its last "." and what follows, %FILEPATH_W% its folder
// ("/" kept only for the root); the _D forms give the same from the short
// form of the path, which on Linux is the path itself. Other text, "%" signs
// and unknown names included, stays as typed. One pass over the command: a
// file name that itself looks like a placeholder is not expanded again.
QString ExpandExecutePlaceholders(const QString& command, const QString& currentFileName);

// The command split into program and arguments by the POSIX shell's quoting
// rules (platform::splitCommandLine), then each expanded: a file name becomes part of
// one argument whatever it holds (blanks, quotes, a line break), and no
// quoting around a placeholder is needed.
QStringList expandCommandLine(const QString& command, const QString& currentFileName);

}  // namespace execute
