// Code pages of documents: the UTF-8 check, and Windows-1252 through a table of our own.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace platform {

// Each document gets one code page when it is loaded: UTF-8 when its bytes
// are valid UTF-8 (an empty document too), Windows-1252 otherwise.
enum class CodePage { Utf8, Windows1252 };

bool isValidUtf8(const char* data, std::size_t len);
CodePage detectCodePage(const char* data, std::size_t len);

// The UTF-8 check over bytes that arrive in pieces (a sequence may be cut
// between two pieces).
class Utf8Validator {
public:
    // False once the bytes so far cannot be valid UTF-8.
    bool feed(const char* data, std::size_t len);
    // Whether everything fed is valid UTF-8, nothing cut short at the end.
    bool complete() const { return valid_ && pendingLen_ == 0; }
    // Whether a byte above 0x7F has been fed.
    bool sawNonAscii() const { return nonAscii_; }

private:
    bool valid_ = true;
    bool nonAscii_ = false;
    unsigned char pending_[4] = {};
    std::size_t pendingLen_ = 0;
};

// Windows-1252 has no Qt codec; these use our own table. Bytes without a
// character (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// number so that they round-trip.
QString decode1252(const QByteArray& bytes);
QByteArray encode1252(const QString& text, char replacement = '?');

// How many bytes at the start are ASCII.
std::size_t asciiLength(const char* data, std::size_t len);

// Writes the UTF-8 form of Windows-1252 bytes to out, which has room for
// 3 * len bytes; returns the number of bytes written.
std::size_t utf8Of1252(const char* data, std::size_t len, char* out);

// Writes the Windows-1252 form of UTF-8 text to out (room for len bytes) up
// to the first character Windows-1252 cannot hold (or a byte that is not
// valid UTF-8); consumed tells how far it got (len when all of it fits).
// Returns the number of bytes written.
std::size_t win1252OfUtf8(const char* utf8, std::size_t len, char* out, std::size_t& consumed);
// Whether every character of UTF-8 text has a byte in Windows-1252.
bool fitsWindows1252(const char* utf8, std::size_t len);

}  // namespace platform
