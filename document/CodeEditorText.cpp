// The document's text operations carried out on the editor control.
#include "CodeEditorText.h"

#include "platform/editor/CodeEditor.h"

namespace document {

// Forwards the document's text operations to the editor control and keeps no text or state of its
// own. Loading is the one operation with several steps: the caller's function fills a separate
// load object, which is then committed together with the code page that function returned.
void CodeEditorText::loadText(const std::function<platform::CodePage(platform::TextSink&)>& read) {
    const auto load = e_.beginLoad();
    const platform::CodePage cp = read(*load);
    // Reached only when read has returned. If it throws, as Document's size-limiting sink does for
    // a text that is too large, the commit is skipped.
    e_.commitLoad(*load, cp);
}

void CodeEditorText::clearText() { e_.clearText(); }
std::size_t CodeEditorText::maxTextBytes() const { return platform::CodeEditor::kMaxTextBytes; }
platform::CodePage CodeEditorText::fileCodePage() const { return e_.fileCodePage(); }
void CodeEditorText::setFileCodePage(platform::CodePage cp) { e_.setFileCodePage(cp); }
void CodeEditorText::setCrLf(bool crlf) { e_.setCrLf(crlf); }
void CodeEditorText::setTabTypesCharacter(bool on) { e_.setTabTypesCharacter(on); }
ViewPlace CodeEditorText::viewPlace() const {
    return {e_.caretLine(), e_.caretColumn(), e_.topLine(), e_.xOffset()};
}
void CodeEditorText::setViewPlace(const ViewPlace& p) { e_.restoreView(p.caretLine, p.caretColumn, p.topLine, p.xOffset); }
void CodeEditorText::flushPendingChange() { e_.flushPendingChange(); }
void CodeEditorText::prepareSave() { e_.prepareSave(); }
const char* CodeEditorText::characterPointer() { return e_.characterPointer(); }
qsizetype CodeEditorText::textLength() { return e_.textLength(); }

}  // namespace document
