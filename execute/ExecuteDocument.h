// What the execute commands need of the window's document.
#pragma once

#include <QString>

#include <functional>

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

// The document as callbacks of the window that holds it.
class CallbackDocument : public ExecuteDocument {
public:
    CallbackDocument(std::function<QString()> highlighterCode, std::function<QString()> fileName,
                     std::function<bool()> save)
        : code_(std::move(highlighterCode)), fileName_(std::move(fileName)), save_(std::move(save)) {}
    QString highlighterCode() const override { return code_(); }
    QString currentFileName() const override { return fileName_(); }
    bool save() override { return save_(); }

private:
    std::function<QString()> code_, fileName_;
    std::function<bool()> save_;
};

}  // namespace execute
