// Restoring and storing the main window's placement, fitted to the screens there are.
#include "WindowPlacer.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>

namespace settings {

void restoreWindowPlacement(SettingsAccess access, QMainWindow& window, QWidget& bottomPanel, int minBottomHeight) {
    const WindowPlacement current{false, window.x(), window.y(), window.width(), window.height(), bottomPanel.height()};
    std::optional<WindowPlacement> stored = access.readWindowPlacement(current);
    if (!stored) return;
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
    if (stored->messageHeight) bottomPanel.setFixedHeight(std::max(minBottomHeight, *stored->messageHeight));
}

void storeWindowPlacement(SettingsAccess access, const QMainWindow& window, const QWidget& bottomPanel) {
    access.writeWindowPlacement(
        {window.isMaximized(), window.x(), window.y(), window.width(), window.height(), bottomPanel.height()});
}

}  // namespace settings
