// The editor control as the document the export commands work on.
#include "CodeEditorDocument.h"

#include "platform/editor/CodeEditor.h"

namespace exporter {

CodeEditorDocument::CodeEditorDocument(platform::CodeEditor& editor, std::function<QString()> displayName)
    : editor_(editor), displayName_(std::move(displayName)) {}

std::string_view CodeEditorDocument::text() {
    return std::string_view(editor_.characterPointer(), std::size_t(editor_.textLength()));
}

platform::CodePage CodeEditorDocument::codePage() const { return editor_.codePage(); }

platform::SynHighlighter* CodeEditorDocument::highlighter() const { return editor_.highlighter(); }

}  // namespace exporter
