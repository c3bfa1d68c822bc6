// The editor control's text as the recovery keeper reads it.
#pragma once

#include "RecoveryKeeper.h"

namespace platform {
class CodeEditor;
}

namespace recovery {

class EditorTextSource : public TextSource {
public:
    explicit EditorTextSource(platform::CodeEditor* editor) : e_(editor) {}
    ChangeSpan takeChangeSpan() override;
    qint64 length() override;
    QByteArray bytes(qint64 from, qint64 to) override;

private:
    platform::CodeEditor* e_;
};

}  // namespace recovery
