// INI file access, one value per call, written atomically.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace platform {

class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& path) : std::runtime_error(path.toStdString()), path_(path) {}
    const QString& path() const { return path_; }

private:
    QString path_;
};

// INI file access one value at a time: every call opens the file, reads or
// writes one value and closes it. Section and key names compare without
// regard to case; a value is the text after the first "=", trimmed, at most
// 2047 characters. A write changes only the line of its key and replaces the
// file atomically. Only a regular file of at most kMaxFileBytes is read: a
// FIFO or a device throws FileWouldWait, a larger file FileTooLarge (both
// FileErrors naming the file); an absent or unreadable one gives the defaults.
class IniFile {
public:
    static constexpr int kMaxValueLength = 2047;
    static constexpr qint64 kMaxFileBytes = qint64(1) << 20;

    explicit IniFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& fallback = QString()) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    void writeString(const QString& section, const QString& key, const QString& value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool sectionExists(const QString& section) const;

private:
    QString path_;
};

}  // namespace platform
