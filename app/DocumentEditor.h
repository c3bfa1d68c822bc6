// What the document commands need of the editor that shows the text.
#pragma once

#include "platform/textfile/CodePage.h"

#include <QtGlobal>

namespace app {

class DocumentEditor {
public:
    virtual ~DocumentEditor() = default;

    // Replaces the whole text without raising a change; undo history emptied.
    virtual void loadText(const char* data, qsizetype len, platform::CodePage codePage) = 0;
    virtual void clearText() = 0;
    // Line breaks that Enter inserts.
    virtual void setCrLf(bool crlf) = 0;
    // Raises a change still queued for the last edit.
    virtual void flushPendingChange() = 0;
    // Makes the text what a save must write (edited lines lose their trailing
    // blanks) and raises the changes that took, before the bytes are taken.
    virtual void prepareSave() = 0;
    // The bytes without a copy; valid until the next edit.
    virtual const char* characterPointer() = 0;
    virtual qsizetype textLength() = 0;
};

}  // namespace app
