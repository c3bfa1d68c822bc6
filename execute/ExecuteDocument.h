// What the execute commands need of the window's document.
#pragma once

#include <QString>

namespace execute {

class ExecuteDocument {
public:
    virtual ~ExecuteDocument() = default;
    virtual QString highlighterCode() const = 0;
    virtual QString currentFileName() const = 0;
    // The Save command: Save As for an unnamed document. False when nothing
    // was written (Save As cancelled); a failed write throws.
    virtual bool save() = 0;
};

}  // namespace execute
