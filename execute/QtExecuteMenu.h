// Execute and its settings item of the window's Extras menu, and the status bar's note, as widgets.
#pragma once

#include "ExecuteMenu.h"

#include <QObject>

class QAction;
class QShortcut;
class QWidget;

namespace platform {
class StatusPanels;
}

namespace execute {

// Finds the window's items Aussfhren1 and EinstellungenfrAusfhren1 by name.
// While Execute is disabled its key goes to a shortcut of the window instead
// (a disabled item's key would do nothing), which calls the handler.
class QtExecuteMenu : public QObject, public ExecuteMenu {
    Q_OBJECT
public:
    // The note goes into the status bar's last panel, which the document's status rewrites.
    static constexpr int kNotePanel = 3;

    QtExecuteMenu(QWidget& window, platform::StatusPanels& statusBar);

    void setCommandsEnabled(bool enabled) override;
    void setKeyWhileDisabled(std::function<void()> handler) override;
    void showStatusNote(const QString& text) override;

private:
    QAction* run_;
    QAction* settings_;
    QShortcut* keyWhileDisabled_;
    platform::StatusPanels& statusBar_;
    std::function<void()> handler_;
};

}  // namespace execute
