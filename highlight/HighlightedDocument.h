// The edited document as export and print read it: its text, code page, highlighter and name.
#pragma once

#include "Highlighter.h"
#include "platform/textfile/CodePage.h"

#include <QString>

#include <string_view>

namespace highlight {

class HighlightedDocument {
public:
    virtual ~HighlightedDocument() = default;
    // The text as the editor holds it; valid until the document changes.
    virtual std::string_view text() = 0;
    virtual platform::CodePage codePage() const = 0;
    // The editor's current highlighter; nullptr for none.
    virtual Highlighter* highlighter() const = 0;
    // The name the document is shown by (its file name, or the unnamed name).
    virtual QString displayName() const = 0;
};

}  // namespace highlight
