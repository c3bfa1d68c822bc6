// What the insertion commands need of the editor.
#pragma once

#include <QString>

namespace tools {

class EditorAdapter {
public:
    virtual ~EditorAdapter() = default;
    // Replaces the selection by text, or inserts it at the caret when nothing
    // is selected, as one undo step; the document becomes modified.
    virtual void replaceSelection(const QString& text) = 0;
};

}  // namespace tools
