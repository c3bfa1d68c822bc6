// The status bar's four panels from the editor and the document: caret, changed mark, typing mode, full path.
#pragma once

#include "core/Language.h"
#include "platform/editor/CodeEditor.h"

namespace platform {
class StatusPanels;
}

namespace document {

class Document;

// Panel 0 the caret as "line:column", 1 the changed mark, 2 insert or
// overwrite, 3 the document's path; changes says which of them moved.
void showStatus(platform::StatusPanels& panels, const platform::CodeEditor& editor, const Document& document,
                platform::CodeEditor::StatusChanges changes, core::Language language);

// Panel 2 is wide enough for either typing mode of the language.
void fitStatusPanels(platform::StatusPanels& panels, core::Language language);

}  // namespace document
