// The editor control's text as the recovery keeper reads it.
#include "EditorTextSource.h"

#include "platform/editor/CodeEditor.h"

namespace recovery {

TextSource::ChangeSpan EditorTextSource::takeChangeSpan() {
    const platform::CodeEditor::ChangeSpan s = e_->takeChangeSpan();
    return {s.changed, s.head, s.tail};
}

qint64 EditorTextSource::length() { return e_->textLength(); }

QByteArray EditorTextSource::bytes(qint64 from, qint64 to) { return e_->textRange(from, to); }

}  // namespace recovery
