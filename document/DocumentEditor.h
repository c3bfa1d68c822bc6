// What the document commands need of the editor that shows the text.
#pragma once

#include "platform/textfile/CodePage.h"
#include "platform/textfile/TextFile.h"

#include <QtGlobal>

#include <cstddef>

#include <functional>

namespace document {

// Lines and columns from 1, the top line from 0, the offset in pixels.
struct ViewPlace {
    int caretLine = 1;
    int caretColumn = 1;
    int topLine = 0;
    int xOffset = 0;
};

class DocumentEditor {
public:
    virtual ~DocumentEditor() = default;

    // Replaces the whole text by what read streams into the sink it is given
    // (UTF-8), once read has returned the code page the text is saved in;
    // no change is raised and the undo history is emptied. When read throws,
    // the text stays as it was.
    virtual void loadText(const std::function<platform::CodePage(platform::TextSink&)>& read) = 0;
    virtual void clearText() = 0;
    // The most text (UTF-8 bytes) the editor can hold; a larger file is refused.
    virtual std::size_t maxTextBytes() const = 0;
    // The code page a save writes: the one loadText was given, or another
    // set since (the document became UTF-8).
    virtual platform::CodePage fileCodePage() const = 0;
    virtual void setFileCodePage(platform::CodePage codePage) = 0;
    // Tab types a tab character instead of blanks.
    virtual void setTabTypesCharacter(bool on) = 0;
    // Line breaks that Enter inserts.
    virtual void setCrLf(bool crlf) = 0;
    // Where the caret stands and how the view is scrolled, to be given back
    // after a reload: the same line and column where the new text still has
    // them (else the nearest), the same top line and horizontal offset.
    virtual ViewPlace viewPlace() const = 0;
    virtual void setViewPlace(const ViewPlace& place) = 0;
    // Raises a change still queued for the last edit.
    virtual void flushPendingChange() = 0;
    // Makes the text what a save must write (edited lines lose their trailing
    // blanks) and raises the changes that took, before the bytes are taken.
    virtual void prepareSave() = 0;
    // The text as UTF-8 without a copy; valid until the next edit.
    virtual const char* characterPointer() = 0;
    virtual qsizetype textLength() = 0;
};

}  // namespace document
