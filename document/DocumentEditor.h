// What the document commands need of the editor that shows the text.
#pragma once

#include "platform/textfile/CodePage.h"
#include "platform/textfile/TextFile.h"

#include <QtGlobal>

#include <cstddef>

#include <functional>

namespace document {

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
    // The save point: the text as loaded, cleared or saved last. Loads and
    // clears set it; undo and redo may come back to it.
    virtual void setSavePoint() = 0;
    virtual bool atSavePoint() const = 0;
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
