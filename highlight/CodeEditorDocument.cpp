// The editor control as the highlighted document export and print read.
#include "CodeEditorDocument.h"

#include "HighlighterLexer.h"
#include "platform/editor/CodeEditor.h"

namespace highlight {

// Hands the editor's UTF-8 bytes to export and print, recoded when needed. text() asks codePage()
// for the form, so bytes and reported code page agree as long as the document is unchanged.
CodeEditorDocument::CodeEditorDocument(platform::CodeEditor& editor, std::function<QString()> displayName)
    : editor_(editor), displayName_(std::move(displayName)) {}

std::string_view CodeEditorDocument::text() {
    const std::string_view utf8(editor_.characterPointer(), std::size_t(editor_.textLength()));
    encoded_ = std::string();
    if (codePage() == platform::CodePage::Utf8) return utf8;
    // A character takes one byte in Windows-1252 and at least one in UTF-8, so the UTF-8 length is
    // room enough; the next resize cuts the buffer to the returned length.
    encoded_.resize(utf8.size());
    std::size_t consumed = 0;
    encoded_.resize(platform::win1252OfUtf8(utf8.data(), utf8.size(), encoded_.data(), consumed));
    return encoded_;
}

platform::CodePage CodeEditorDocument::codePage() const {
    if (editor_.fileCodePage() == platform::CodePage::Utf8) return platform::CodePage::Utf8;
    return platform::fitsWindows1252(editor_.characterPointer(), std::size_t(editor_.textLength()))
               ? platform::CodePage::Windows1252
               : platform::CodePage::Utf8;
}

Highlighter* CodeEditorDocument::highlighter() const { return highlighterOf(editor_); }

}  // namespace highlight
