// Replacing the editor's selection for the insertion commands.
#include "CodeEditorAdapter.h"

#include "platform/editor/CodeEditor.h"

namespace tools {

void CodeEditorAdapter::replaceSelection(const QString& text) {
    QByteArray bytes =
        editor_->codePage() == platform::CodePage::Windows1252 ? platform::encode1252(text) : text.toUtf8();
    editor_->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    if (!editor_->hasSelectedText())
        bytes.prepend(QByteArray(editor_->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL), ' '));
    editor_->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, bytes.constData());
    editor_->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

}  // namespace tools
