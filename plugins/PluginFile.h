// A plug-in definition file read once: its sections in file order and their values, in the file's code page.
#pragma once

#include "platform/textfile/CodePage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace plugins {

// Why a plug-in file gave no text.
enum class FileProblem {
    None,
    Missing,
    Folder,
    NotRegular,  // a FIFO, device or socket: never read, so never waited for
    TooLarge,
    Binary,      // holds NUL bytes, which no INI text has
    Unreadable,  // anything else the system refused; reason() says what
};

// The INI rules of platform::IniFile (names without regard to case, the value
// after the first "=" trimmed and cut at 2047 characters, ";" comments, keys
// of repeated sections found in the first that has them), but the file is read
// once instead of once per value, and in one code page for the whole file:
// UTF-8 when all its bytes are valid UTF-8, else Windows-1252.
class PluginFile {
public:
    // Larger files read as empty (FileProblem::TooLarge).
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // Only regular text files are read, without waiting: a missing or
    // unreadable file, a folder, a FIFO, a device or a binary file reads as an
    // empty file whose problem() says why.
    static PluginFile read(const QString& path);
    static PluginFile parse(const QByteArray& bytes);

    FileProblem problem() const { return problem_; }
    // FileProblem::Unreadable: the system's words.
    const QString& reason() const { return reason_; }

    platform::CodePage codePage() const { return codePage_; }
    // Section names in file order, repeated ones included.
    const QStringList& sections() const { return sections_; }
    QString readString(const QString& section, const QString& key, const QString& fallback) const;

private:
    struct Entry {
        QString name;
        QString value;
    };
    platform::CodePage codePage_ = platform::CodePage::Utf8;
    FileProblem problem_ = FileProblem::None;
    QString reason_;
    QStringList sections_;
    // The entries of each section name (repeats merged), in file order.
    std::vector<std::vector<Entry>> entries_;
    QHash<QString, std::size_t> byName_;  // case-folded name -> index into entries_
};

}  // namespace plugins
