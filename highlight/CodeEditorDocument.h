// The editor control as the highlighted document export and print read.
#pragma once

#include "HighlightedDocument.h"

#include <functional>
#include <string>

namespace platform {
class CodeEditor;
}

namespace highlight {

// The editor holds UTF-8; a Windows-1252 document is handed over in its own
// code page, so its exports stay byte-exact, unless it holds a character
// that code page cannot hold: then it is exported as the UTF-8 it is.
class CodeEditorDocument : public HighlightedDocument {
public:
    // displayName gives the document's display name when asked.
    CodeEditorDocument(platform::CodeEditor& editor, std::function<QString()> displayName);

    std::string_view text() override;
    platform::CodePage codePage() const override;
    Highlighter* highlighter() const override;
    QString displayName() const override { return displayName_(); }

private:
    platform::CodeEditor& editor_;
    std::function<QString()> displayName_;
    std::string encoded_;  // the text in Windows-1252, when it is handed over so
};

}  // namespace highlight
