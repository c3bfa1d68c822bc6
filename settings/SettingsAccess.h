// Reads and writes the general values of the settings key: placement, gutter, print options, language, registration.
#pragma once

#include "print/PrintOptions.h"

#include <QList>
#include <QRect>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace platform {
class Registry;
class SettingsStore;
}
namespace shell {
class ShellIntegration;
}

namespace settings {

// The main window's placement as stored: frame position, client size (of
// the normal window when it is maximized).
struct WindowPlacement {
    bool maximized = false;
    int left = 0, top = 0, width = 0, height = 0;
    // Height of the bottom panel; none when not stored.
    std::optional<int> messageHeight;
};

// A stored placement made usable on the screens there are (available areas,
// the primary first): a size larger than the screen shrinks to it (and a
// degenerate one grows to a small minimum), a window that would show too little
// of itself on every screen moves onto the one it overlaps most, else the primary
// (the normal placement of a maximized window alike). A placement that fits is
// kept as stored, partly off the screen included. The bottom panel leaves 150
// pixels of the window for the menu and the editor.
WindowPlacement fitToScreens(const WindowPlacement& stored, const QList<QRect>& screens);

// Where a window of size wanted to stand at topLeft goes when other windows of
// the program stand at others: a window stacked exactly on another hides it,
// so it steps down and right by a title bar's height until no other stands
// within half a step; a step that would leave the screen starts again at the
// screen's top left.
QPoint clearOfOthers(QPoint topLeft, QSize size, const QList<QPoint>& others, const QRect& screen);

// The place stored for a window that clearOfOthers put at stepped instead of
// wanted, now standing at now: while it stands within half a step of where it
// was put, the place it was meant for, so that instances opened side by side
// do not carry their steps into the settings; moved further, where it stands.
// A window that was not stepped aside stores where it stands.
QPoint placeToStore(QPoint now, QPoint wanted, QPoint stepped);

// What showing the window takes from the settings.
struct GeneralSettings {
    std::optional<bool> showGutter;  // none: keep the gutter as it is
    QString languageCode;
};

class SettingsAccess {
public:
    // A value of the wrong type (a hand-edited file) is handed to onError and
    // its designed default used instead; other errors are thrown.
    using ErrorSink = std::function<void(const std::exception&)>;

    SettingsAccess(platform::SettingsStore& store, QString settingsKey, ErrorSink onError);

    // The stored placement; none on a first run or without "Window_Maximized".
    // Values missing beside it are taken from current. The size and position
    // are read for a maximized window too: they are its normal placement.
    std::optional<WindowPlacement> readWindowPlacement(const WindowPlacement& current);
    void writeWindowPlacement(const WindowPlacement& placement);

    // Gutter, registration check, print options into holder, language. Writes
    // the defaults that are missing; registers the file-manager entries when
    // no "Version" is stored or "Path" names another program file. Without a
    // holder (no settings dialog) the designed print options stand in.
    GeneralSettings readSettings(printing::PrintOptionHolder* holder, const QString& programFile,
                                 shell::ShellIntegration* shell);
    void writeSettings(const printing::PrintOptions& options);
    // The choices of the Extras menu, stored the moment they are made.
    void writeLanguage(const QString& code);
    void writeShowGutter(bool shown);

private:
    template <typename T>
    T readOr(const std::function<T()>& read, T fallback);

    platform::SettingsStore& store_;
    QString key_;
    ErrorSink onError_;
};

}  // namespace settings
