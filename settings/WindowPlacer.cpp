// Restoring and storing the main window's placement, fitted to the screens and clear of other instances.
#include "WindowPlacer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace settings {

WindowPlacer::WindowPlacer(QMainWindow& window, const QString& rosterFolder)
    : QObject(&window), window_(window), roster_(rosterFolder) {
    publish_.setSingleShot(true);
    publish_.setInterval(300);
    connect(&publish_, &QTimer::timeout, this, [this] { roster_.publish(window_.pos()); });
    window_.installEventFilter(this);
}

std::optional<int> WindowPlacer::restore(SettingsAccess access) {
    const WindowPlacement current{false, window_.x(), window_.y(), window_.width(), window_.height(), std::nullopt};
    std::optional<WindowPlacement> stored = access.readWindowPlacement(current);
    // A hand-edited size or a screen that is gone must not give an unusable window.
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens << screen->availableGeometry();
    if (stored) stored = fitToScreens(*stored, screens);
    if (stored && stored->maximized) {
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
        return stored->messageHeight;
    }
    if (stored) window_.resize(stored->width, stored->height);
    const QPoint wanted = stored ? QPoint(stored->left, stored->top) : window_.pos();
    const QScreen* screen = QGuiApplication::screenAt(wanted);
    if (!screen) screen = QGuiApplication::primaryScreen();
    window_.move(clearOfOthers(wanted, window_.size(), roster_.others(), screen ? screen->availableGeometry() : QRect()));
    return stored ? stored->messageHeight : std::nullopt;
}

void WindowPlacer::store(SettingsAccess access, const QWidget& bottomPanel) const {
    access.writeWindowPlacement(
        {window_.isMaximized(), window_.x(), window_.y(), window_.width(), window_.height(), bottomPanel.height()});
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* e) {
    if (watched == &window_) {
        if (e->type() == QEvent::Hide) {
            publish_.stop();
            roster_.withdraw();
        } else if (e->type() == QEvent::Show) {
            roster_.publish(window_.pos());
        } else if (e->type() == QEvent::Move && window_.isVisible()) {
            publish_.start();
        }
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace settings
