// File names as Linux stores them, bytes, held in a QString without loss, and their readable form.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Linux file names are bytes; most are UTF-8, but old archives hold Latin-1
// names that Qt's own conversion turns into U+FFFD, which names another file.
// A name that is not valid UTF-8 therefore keeps each such byte as the lone
// low surrogate U+DC80..U+DCFF (the byte plus 0xDC00): such a QString travels
// through the program (and the settings store) and comes back as the very
// same bytes. Every system call on a document's name goes through these.

// The bytes a name stands for.
QByteArray fileNameBytes(const QString& name);
// A name as bytes, in the form above; valid UTF-8 reads as it is.
QString fileNameOf(const QByteArray& bytes);

// What the user is shown: every "/"-separated part that holds bytes which
// are not UTF-8 is read as Windows-1252, as a document's text would be.
QString readableFileName(const QString& name);

}  // namespace platform
