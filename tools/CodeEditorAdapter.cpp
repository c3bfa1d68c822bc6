// Replacing the editor's selection for the insertion commands.
#include "CodeEditorAdapter.h"

#include "platform/editor/CodeEditor.h"

namespace tools {

void CodeEditorAdapter::replaceSelection(const QString& text) { editor_->replaceSelectionAsTyped(text); }

}  // namespace tools
