// The editor control as the document the export commands work on.
#include "CodeEditorDocument.h"

#include "platform/editor/CodeEditor.h"

namespace exporter {

// Presents the editor's content in the code page chosen for export. UTF-8 text is passed on as a
// view of the editor's own memory, while Windows-1252 text is converted into encoded_, so that
// view lasts only until the next call of text().
CodeEditorDocument::CodeEditorDocument(platform::CodeEditor& editor, std::function<QString()> displayName)
    : editor_(editor), displayName_(std::move(displayName)) {}

std::string_view CodeEditorDocument::text() {
    const std::string_view utf8(editor_.characterPointer(), std::size_t(editor_.textLength()));
    encoded_ = std::string();
    if (codePage() == platform::CodePage::Utf8) return utf8;
    encoded_.resize(utf8.size());
    std::size_t consumed = 0;
    // Windows-1252 takes one byte per character, so the UTF-8 size is always enough; the second
    // resize cuts the string to the length written.
    encoded_.resize(platform::win1252OfUtf8(utf8.data(), utf8.size(), encoded_.data(), consumed));
    return encoded_;
}

platform::CodePage CodeEditorDocument::codePage() const {
    if (editor_.fileCodePage() == platform::CodePage::Utf8) return platform::CodePage::Utf8;
    // One character outside Windows-1252 is enough to export the whole text as UTF-8.
    return platform::fitsWindows1252(editor_.characterPointer(), std::size_t(editor_.textLength()))
               ? platform::CodePage::Windows1252
               : platform::CodePage::Utf8;
}

platform::SynHighlighter* CodeEditorDocument::highlighter() const { return editor_.highlighter(); }

}  // namespace exporter
