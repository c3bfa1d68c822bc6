// The editor control as the document the export commands work on.
#pragma once

#include "ExportDocument.h"

#include <functional>

namespace platform {
class CodeEditor;
}

namespace exporter {

class CodeEditorDocument : public ExportDocument {
public:
    // displayName gives the document's display name when asked.
    CodeEditorDocument(platform::CodeEditor& editor, std::function<QString()> displayName);

    std::string_view text() override;
    platform::CodePage codePage() const override;
    platform::SynHighlighter* highlighter() const override;
    QString displayName() const override { return displayName_(); }

private:
    platform::CodeEditor& editor_;
    std::function<QString()> displayName_;
};

}  // namespace exporter
