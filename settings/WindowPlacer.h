// Puts the main window where the settings say it was, clear of the program's other windows, and stores where it is.
#pragma once

#include "SettingsAccess.h"
#include "platform/session/WindowRoster.h"

#include <QObject>
#include <QRect>
#include <QTimer>

#include <optional>

class QMainWindow;

namespace settings {

// Lives as long as the window and tells the program's other instances where
// it stands while it is shown.
class WindowPlacer : public QObject {
public:
    // rosterFolder empty: the user's runtime folder.
    explicit WindowPlacer(QMainWindow& window, const QString& rosterFolder = {});

    // The window's frame and size, and its maximized state, from the settings,
    // fitted to the screens there are; a window that would stand exactly on
    // another instance's steps aside. Returns the stored height of the bottom
    // panel: the panel itself starts folded, since its output is gone, and
    // opens at that height when there is output again.
    std::optional<int> restore(SettingsAccess access);
    // The normal (not maximized) frame and size, the place the window was
    // meant for while it still stands where it stepped aside to, and
    // messageHeight: the bottom panel's height when open, else the height it
    // opens at.
    void store(SettingsAccess access, int messageHeight) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool inNormalState() const;

    QMainWindow& window_;
    platform::WindowRoster roster_;
    // A drag moves the window many times a second: its place is written once it rests.
    QTimer publish_;
    // The frame position and size the window has when neither maximized nor
    // minimized. Taken once the geometry rests in the normal state: a window
    // manager may send the maximized geometry before the maximized state.
    QRect normal_;
    QTimer settle_;
    // Where restore wanted the window and where it put it, clear of others.
    QPoint wanted_, placed_;
};

}  // namespace settings
