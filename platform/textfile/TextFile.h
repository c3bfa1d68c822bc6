// Loading and saving document bytes: line-break rules, code page, safe saving.
#pragma once

#include "platform/buffer/ByteBuffer.h"
#include "CodePage.h"
#include "FileError.h"
#include "FileStamp.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace platform {

// A document file is bytes split into lines at CR LF and LF. A CR not followed
// by LF is an ordinary byte of its line.

// The whole file, with what its bytes say: whether some line ended in CR LF
// (save with CR LF) and its code page, and the file's stamp as it was
// opened (compare it with fileStamp() to see whether another program changed
// the file since). Throws FileError(Open) for a missing file, a folder or no
// read permission (with the system's error number), and FileTooLarge when
// more than maxBytes come (endless input such as /dev/zero); a file whose
// size says so is refused before it is read. A FIFO is read as it comes.
struct LoadedText {
    ByteBuffer bytes;
    bool crlf = false;
    CodePage codePage = CodePage::Utf8;
    FileStamp stamp;
};
LoadedText loadTextFile(const QString& path, std::size_t maxBytes = SIZE_MAX);

// Where a text being read goes, as UTF-8, piece by piece.
class TextSink {
public:
    virtual ~TextSink() = default;
    // A text of about expected bytes comes from its start: anything handed
    // over before is forgotten.
    virtual void begin(std::size_t expected) = 0;
    virtual void append(const char* data, std::size_t len) = 0;
};

// What the bytes of a file streamed into a TextSink said, and its stamp.
struct TextFileInfo {
    bool crlf = false;
    CodePage codePage = CodePage::Utf8;
    FileStamp stamp;
};

// Reads a document file into sink as UTF-8 without holding it whole: a file
// of valid UTF-8 as it is, any other decoded from Windows-1252 (the five
// bytes without a character become U+0081, U+008D, U+008F, U+0090, U+009D).
// The code page and the CR LF rule are decided on the whole file, as
// loadTextFile does: from the first byte above ASCII, the rest of the file is
// read ahead (to its end, or to the first byte that is not UTF-8) before
// anything more is handed over. A file that changes meanwhile so that the
// decision was wrong is handed over again from its start, after
// sink.begin() once more. Throws as loadTextFile; what sink got
// then is incomplete. It never waits: a FIFO or socket, or a device that has
// no bytes at once, throws FileWouldWait (nothing is read from a FIFO).
TextFileInfo streamTextFile(const QString& path, TextSink& sink, std::size_t maxBytes = SIZE_MAX);

// The most a whole-file read should take: a quarter of the memory this
// process may use (the machine's, or less under a ulimit). A growing buffer
// briefly takes twice its size and what is made of the text needs room too,
// so endless input (/dev/zero) ends with an error long before the machine runs short.
std::size_t inputLimit();

bool containsCrLf(const char* data, std::size_t len);

// The bytes a save writes for the editor's text: every line, the last one
// included, followed by the chosen line break; no lines give an empty file.
QByteArray withLineBreaks(const char* data, std::size_t len, bool crlf);

// Replaces the file's contents without ever destroying the old ones, through
// SafeFileWriter (see there: rename or in-place rewrite, FIFOs and devices
// written into, folders and link loops refused). Returns the stamp of the
// file written. Throws FileError(Create); the old file is intact then.
//
// With Windows-1252, data is UTF-8 text that is written in Windows-1252; a
// character that code page cannot hold throws Unencodable1252 (nothing is
// written then).
FileStamp saveTextFile(const QString& path, const char* data, std::size_t len, bool crlf,
                       CodePage codePage = CodePage::Utf8);

// A text holds a character that Windows-1252 cannot hold (the first one found).
struct Unencodable1252 : std::runtime_error {
    explicit Unencodable1252(QString c) : std::runtime_error("text not encodable in Windows-1252"), character(c) {}
    QString character;
};

// The same safe replacement for bytes written as they are: the pieces, one
// after the other, are the file's whole content.
FileStamp saveFileBytes(const QString& path, std::initializer_list<std::string_view> pieces);

}  // namespace platform
