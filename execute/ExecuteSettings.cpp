// Reading and writing the execute.ini keys.
#include "ExecuteSettings.h"

#include "platform/ini/IniFile.h"
#include "platform/strings/AsciiCase.h"

namespace execute {

namespace {
// Translates between a section's strings and the values the settings dialog edits. No file is held
// open or cached here: each method makes its own IniFile from path_.
const QString kCommand = QStringLiteral("command");
}

QString ExecuteSettings::command(const QString& code) const {
    return platform::IniFile(path_).readString(code, kCommand);
}

bool ExecuteSettings::flag(const QString& code, const QString& key, bool absentValue) const {
    // The default passes through isTrue too: "true" for a true absentValue, an empty string, which
    // counts as false, for the other.
    return isTrue(platform::IniFile(path_).readString(code, key, absentValue ? QStringLiteral("true") : QString()));
}

void ExecuteSettings::store(const QString& code, const QString& command, bool save, bool dos) {
    QString oneLine = command;
    // The pair goes first, so "a\r\nb" becomes "a b"; single replacements alone would leave two
    // blanks.
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    platform::IniFile ini(path_);
    ini.writeString(code, kCommand, oneLine);
    ini.writeString(code, QStringLiteral("save"), save ? QStringLiteral("true") : QStringLiteral("false"));
    ini.writeString(code, QStringLiteral("dos"), dos ? QStringLiteral("true") : QStringLiteral("false"));
}

bool ExecuteSettings::isTrue(const QString& value) { return platform::asciiUpper(value) == QLatin1String("TRUE"); }

}  // namespace execute
