// Enabling Execute and its settings item, the key while Execute is disabled, and the status note.
#include "QtExecuteMenu.h"

#include "platform/widgets/StatusPanels.h"

#include <QAction>
#include <QShortcut>
#include <QWidget>

namespace execute {

QtExecuteMenu::QtExecuteMenu(QWidget& window, platform::StatusPanels& statusBar)
    : QObject(&window),
      run_(window.findChild<QAction*>(QStringLiteral("Aussfhren1"))),
      settings_(window.findChild<QAction*>(QStringLiteral("EinstellungenfrAusfhren1"))),
      keyWhileDisabled_(new QShortcut(run_ ? run_->shortcut() : QKeySequence(), &window)),
      statusBar_(statusBar) {
    // Only one of the item and this shortcut is ever enabled: two enabled
    // owners of one key would make it ambiguous and do nothing at all.
    keyWhileDisabled_->setEnabled(run_ && !run_->isEnabled());
    connect(keyWhileDisabled_, &QShortcut::activated, this, [this] {
        if (handler_) handler_();
    });
}

void QtExecuteMenu::setCommandsEnabled(bool enabled) {
    if (run_) run_->setEnabled(enabled);
    if (settings_) settings_->setEnabled(enabled);
    keyWhileDisabled_->setEnabled(run_ && !enabled);
}

void QtExecuteMenu::setKeyWhileDisabled(std::function<void()> handler) { handler_ = std::move(handler); }

void QtExecuteMenu::showStatusNote(const QString& text) { statusBar_.setPanelText(kNotePanel, text); }

}  // namespace execute
