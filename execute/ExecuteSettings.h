// The execute.ini sections: one command per highlighter code.
#pragma once

#include <QString>

namespace execute {

// Each section is named by a highlighter code and holds "command", "save"
// and "dos". Every access opens, reads or writes one value and closes the
// file, so a hand edit counts at the next read.
class ExecuteSettings {
public:
    explicit ExecuteSettings(QString iniPath) : path_(std::move(iniPath)) {}

    const QString& path() const { return path_; }

    // Empty when absent.
    QString command(const QString& code) const;
    // "save" and "dos" by the truth rule; absent gives absentValue.
    bool flag(const QString& code, const QString& key, bool absentValue) const;
    // Writes "command", "save" and "dos" in this order. A write that fails
    // throws platform::IniWriteError and the keys after it are not written.
    // A line break cannot be part of an INI value: it is stored as a blank.
    void store(const QString& code, const QString& command, bool save, bool dos);

    // True when the value, upper-cased, is "TRUE"; yes, 1 and empty are not.
    static bool isTrue(const QString& value);

private:
    QString path_;
};

}  // namespace execute
