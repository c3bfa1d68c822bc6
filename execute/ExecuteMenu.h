// What the execute commands need of the window's menu: the enabled state of their items and the status bar.
#pragma once

#include <QString>

#include <functional>

namespace execute {

class ExecuteMenu {
public:
    virtual ~ExecuteMenu() = default;
    // Enables or disables Execute and its settings item together.
    virtual void setCommandsEnabled(bool enabled) = 0;
    // Called when Execute's key is pressed while the item is disabled.
    virtual void setKeyWhileDisabled(std::function<void()> handler) = 0;
    // A short note in the status bar, until the next change of the document's status.
    virtual void showStatusNote(const QString& text) = 0;
};

}  // namespace execute
