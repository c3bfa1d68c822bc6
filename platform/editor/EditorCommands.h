// The editor commands and the keys bound to them.
#pragma once

#include <QKeyCombination>

#include <vector>

namespace platform {

// The editor's own commands; the key table binds keys to them.
enum class EditorCommand {
    ecUp, ecSelUp, ecScrollUp,
    ecDown, ecSelDown, ecScrollDown,
    ecLeft, ecSelLeft, ecWordLeft, ecSelWordLeft,
    ecRight, ecSelRight, ecWordRight, ecSelWordRight,
    ecPageUp, ecSelPageUp, ecPageTop, ecSelPageTop,
    ecPageDown, ecSelPageDown, ecPageBottom, ecSelPageBottom,
    ecLineStart, ecSelLineStart, ecEditorTop, ecSelEditorTop,
    ecLineEnd, ecSelLineEnd, ecEditorBottom, ecSelEditorBottom,
    ecToggleMode, ecPaste, ecCopy, ecCut,
    ecDeleteChar, ecDeleteLastChar, ecDeleteLastWord,
    ecLineBreak, ecTab, ecShiftTab, ecContextHelp,
    ecSelectAll, ecMatchBracket, ecColumnSelect, ecBlockIndent, ecLineSelect,
    ecInsertLine, ecNormalSelect, ecDeleteWord, ecBlockUnindent,
    ecDeleteLine, ecDeleteEOL, ecUndo, ecRedo,
    ecGotoMarker0, ecGotoMarker1, ecGotoMarker2, ecGotoMarker3, ecGotoMarker4,
    ecGotoMarker5, ecGotoMarker6, ecGotoMarker7, ecGotoMarker8, ecGotoMarker9,
    ecSetMarker0, ecSetMarker1, ecSetMarker2, ecSetMarker3, ecSetMarker4,
    ecSetMarker5, ecSetMarker6, ecSetMarker7, ecSetMarker8, ecSetMarker9,
    // A tab character whatever Tab inserts (make needs one before a rule's commands).
    ecTabCharacter,
};

struct KeyBinding {
    QKeyCombination key;
    EditorCommand command;
};

// The 83 bindings of the editor's keystroke table.
const std::vector<KeyBinding>& defaultKeyBindings();

}  // namespace platform
