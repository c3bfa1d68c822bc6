// Splits a command line into program and arguments as a POSIX shell quotes, without a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Words are separated by blanks, tabs and line breaks. Single quotes take
// everything up to the next single quote as it stands; double quotes do the
// same except that a backslash before $, `, ", \ or a line break takes that
// character alone (a backslash and a line break vanish); outside quotes a
// backslash takes the next character as it stands (a backslash and a line
// break vanish). Quotes next to other text join it into one word, and ''
// or "" alone is an empty word. Nothing else is special: $, `, ;, |, * and ~
// are plain characters, since no shell ever sees the command. A quote left
// open runs to the end of the line, a lone backslash at the end stays.
QStringList splitCommandLine(const QString& commandLine);

}  // namespace platform
