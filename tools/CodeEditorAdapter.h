// The insertion commands' view of the main window's editor control.
#pragma once

#include "EditorAdapter.h"

namespace platform {
class CodeEditor;
}

namespace tools {

class CodeEditorAdapter : public EditorAdapter {
public:
    explicit CodeEditorAdapter(platform::CodeEditor* editor) : editor_(editor) {}
    // In the document's code page, like typing: caret beyond the line end
    // first fills the blanks up to it; one undo step.
    void replaceSelection(const QString& text) override;

private:
    platform::CodeEditor* editor_;
};

}  // namespace tools
