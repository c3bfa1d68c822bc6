// What the export, clipboard and print commands need of the edited document.
#pragma once

#include "platform/highlighters/SynHighlighter.h"
#include "platform/textfile/CodePage.h"

#include <QString>

#include <string_view>

namespace exporter {

class ExportDocument {
public:
    virtual ~ExportDocument() = default;
    // The text as the editor holds it; valid until the document changes.
    virtual std::string_view text() = 0;
    virtual platform::CodePage codePage() const = 0;
    // The editor's current highlighter; nullptr for none.
    virtual platform::SynHighlighter* highlighter() const = 0;
    // The name the document is shown by (its file name, or the unnamed name).
    virtual QString displayName() const = 0;
};

}  // namespace exporter
