// The editor control as the document commands see it.
#pragma once

#include "DocumentEditor.h"

namespace platform {
// Adapts the editor control to the DocumentEditor interface, so that the document commands depend
// on that interface and not on the control itself.
class CodeEditor;
}

namespace document {

class CodeEditorText : public DocumentEditor {
public:
    explicit CodeEditorText(platform::CodeEditor& editor) : e_(editor) {}
    void loadText(const std::function<platform::CodePage(platform::TextSink&)>& read) override;
    void clearText() override;
    std::size_t maxTextBytes() const override;
    platform::CodePage fileCodePage() const override;
    void setFileCodePage(platform::CodePage cp) override;
    void setCrLf(bool crlf) override;
    void setTabTypesCharacter(bool on) override;
    ViewPlace viewPlace() const override;
    void setViewPlace(const ViewPlace& place) override;
    void flushPendingChange() override;
    void prepareSave() override;
    const char* characterPointer() override;
    qsizetype textLength() override;

private:
    // Borrowed, not owned: the control must outlive this object. As a reference it cannot be null
    // or be pointed at another control later.
    platform::CodeEditor& e_;
};

}  // namespace document
