// Restoring and storing the main window's placement, fitted to the screens there are.
#include "WindowPlacer.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>

namespace settings {

std::optional<int> restoreWindowPlacement(SettingsAccess access, QMainWindow& window) {
    const WindowPlacement current{false, window.x(), window.y(), window.width(), window.height(), std::nullopt};
    std::optional<WindowPlacement> stored = access.readWindowPlacement(current);
    if (!stored) return std::nullopt;
    // A hand-edited size or a screen that is gone must not give an unusable window.
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens << screen->availableGeometry();
    stored = fitToScreens(*stored, screens);
    if (stored->maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    } else {
        window.resize(stored->width, stored->height);
        window.move(stored->left, stored->top);
    }
    return stored->messageHeight;
}

void storeWindowPlacement(SettingsAccess access, const QMainWindow& window, const QWidget& bottomPanel) {
    access.writeWindowPlacement(
        {window.isMaximized(), window.x(), window.y(), window.width(), window.height(), bottomPanel.height()});
}

}  // namespace settings
