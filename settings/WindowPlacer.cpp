// Restoring and storing the main window's placement, fitted to the screens and clear of other instances.
#include "WindowPlacer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace settings {

// Puts the window back at its stored placement, then follows its moves so that its normal geometry
// can be stored even while it is maximized. restore remembers both the place it wanted and the
// place it chose, and store needs that pair to leave a step aside out of the settings. In between,
// the event filter restarts two 300 ms timers, which publish the position and record the normal
// geometry once the window rests.
WindowPlacer::WindowPlacer(QMainWindow& window, const QString& rosterFolder)
    : QObject(&window), window_(window), roster_(rosterFolder) {
    publish_.setSingleShot(true);
    publish_.setInterval(300);
    connect(&publish_, &QTimer::timeout, this, [this] { roster_.publish(window_.pos()); });
    settle_.setSingleShot(true);
    settle_.setInterval(300);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // The state is tested when the timer fires, so geometry that turns out to belong to a
        // maximized window is dropped.
        if (inNormalState()) normal_ = QRect(window_.pos(), window_.size());
    });
    normal_ = QRect(window_.pos(), window_.size());
    window_.installEventFilter(this);
}

bool WindowPlacer::inNormalState() const {
    return !(window_.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

std::optional<int> WindowPlacer::restore(SettingsAccess access) {
    const WindowPlacement current{false, window_.x(), window_.y(), window_.width(), window_.height(), std::nullopt};
    std::optional<WindowPlacement> stored = access.readWindowPlacement(current);
    // A hand-edited size or a screen that is gone must not give an unusable window.
    QList<QRect> screens;
    // The primary screen goes first, as fitToScreens expects.
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens << screen->availableGeometry();
    if (stored) stored = fitToScreens(*stored, screens);
    // Resized before the search for a free place, which uses window_.size().
    if (stored) window_.resize(stored->width, stored->height);
    wanted_ = stored ? QPoint(stored->left, stored->top) : window_.pos();
    placed_ = wanted_;
    // A maximized window covers the others anyway; un-maximized it comes back where it was.
    if (!stored || !stored->maximized) {
        const QScreen* screen = QGuiApplication::screenAt(wanted_);
        if (!screen) screen = QGuiApplication::primaryScreen();
        placed_ = clearOfOthers(wanted_, window_.size(), roster_.others(), screen ? screen->availableGeometry() : QRect());
    }
    window_.move(placed_);
    // Recorded before maximizing, so a window closed while still maximized stores this geometry.
    normal_ = QRect(placed_, window_.size());
    if (stored && stored->maximized) window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
    return stored ? stored->messageHeight : std::nullopt;
}

void WindowPlacer::store(SettingsAccess access, int messageHeight) const {
    // The live geometry is preferred, since normal_ can lag behind until the timer fires.
    const QRect normal = inNormalState() ? QRect(window_.pos(), window_.size()) : normal_;
    const QPoint place = placeToStore(normal.topLeft(), wanted_, placed_);
    access.writeWindowPlacement(
        {window_.isMaximized(), place.x(), place.y(), normal.width(), normal.height(), messageHeight});
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* e) {
    if (watched == &window_) {
        if (e->type() == QEvent::Hide) {
            // A publish still pending would otherwise list the hidden window again after it was
            // withdrawn.
            publish_.stop();
            roster_.withdraw();
        } else if (e->type() == QEvent::Show) {
            roster_.publish(window_.pos());
        } else if (e->type() == QEvent::Move && window_.isVisible()) {
            publish_.start();
        }
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::WindowStateChange)
            settle_.start();
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace settings
