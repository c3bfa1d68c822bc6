// The two code pages a document can have, and conversion for Windows-1252.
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

// Windows-1252 has no Qt codec; these use our own table. Bytes without a
// character (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// number so that they round-trip.
QString decode1252(const QByteArray& bytes);
QByteArray encode1252(const QString& text, char replacement = '?');

}  // namespace platform
