// Puts the main window where the settings say it was, clear of the program's other windows, and stores where it is.
#pragma once

#include "SettingsAccess.h"
#include "platform/session/WindowRoster.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QMainWindow;
class QWidget;

namespace settings {

// Lives as long as the window and tells the program's other instances where
// it stands while it is shown.
class WindowPlacer : public QObject {
public:
    // rosterFolder empty: the user's runtime folder.
    explicit WindowPlacer(QMainWindow& window, const QString& rosterFolder = {});

    // The window's frame and size or maximized state from the settings, fitted
    // to the screens there are; a window that would stand exactly on another
    // instance's steps aside. Returns the stored height of the bottom panel:
    // the panel itself starts folded, since its output is gone, and opens at
    // that height when there is output again.
    std::optional<int> restore(SettingsAccess access);
    // With the height of the bottom panel.
    void store(SettingsAccess access, const QWidget& bottomPanel) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QMainWindow& window_;
    platform::WindowRoster roster_;
    // A drag moves the window many times a second: its place is written once it rests.
    QTimer publish_;
};

}  // namespace settings
