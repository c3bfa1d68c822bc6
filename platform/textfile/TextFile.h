// Loading and safe saving of document files.
#pragma once

#include "platform/buffer/ByteBuffer.h"
#include "CodePage.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <stdexcept>

namespace platform {

class FileError : public std::runtime_error {
public:
    enum class Kind { Open, Create };
    FileError(Kind kind, const QString& path) : std::runtime_error(path.toStdString()), kind_(kind), path_(path) {}
    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }

private:
    Kind kind_;
    QString path_;
};

// A document file is bytes split into lines at CR LF and LF. A CR not followed
// by LF is an ordinary byte of its line.

// The whole file, with what its bytes say: whether some line ended in CR LF
// (save with CR LF) and its code page. Throws FileError(Open) for a missing
// file, a folder or no read permission.
struct LoadedText {
    ByteBuffer bytes;
    bool crlf = false;
    CodePage codePage = CodePage::Utf8;
};
LoadedText loadTextFile(const QString& path);

bool containsCrLf(const char* data, std::size_t len);

// The bytes a save writes for the editor's text: every line, the last one
// included, followed by the chosen line break; no lines give an empty file.
QByteArray withLineBreaks(const char* data, std::size_t len, bool crlf);

// Replaces the file's contents without ever destroying the old ones: write a
// temporary file beside it, sync, rename. Keeps permission bits (and owner and
// group where allowed), writes through a symbolic link to its target, and
// rewrites in place with a copy of the old bytes kept where a rename would
// break something (several hard links, a folder we may not write).
// Throws FileError(Create); the old file is intact then.
void saveTextFile(const QString& path, const char* data, std::size_t len, bool crlf);

// The same safe replacement for bytes written as they are: the pieces, one
// after the other, are the file's whole content.
void saveFileBytes(const QString& path, std::initializer_list<std::string_view> pieces);

}  // namespace platform
