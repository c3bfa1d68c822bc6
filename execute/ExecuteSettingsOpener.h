// The execute-settings dialog as the execute commands open it.
#pragma once

#include <QString>

namespace execute {

class ExecuteSettingsOpener {
public:
    virtual ~ExecuteSettingsOpener() = default;
    // Shows the dialog modally for the section of one highlighter code.
    virtual void showModal(const QString& caption, const QString& iniPath, const QString& code) = 0;
};

}  // namespace execute
