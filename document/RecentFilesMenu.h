// The "Neu öffnen" submenu: the recent files as items "File1".."File10", refreshed from the settings.
#pragma once

#include <QObject>
#include <QString>

class QMenu;

namespace platform {
class SettingsStore;
}

namespace document {

class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    // The items go into menu below what it holds; owner holds them, so they
    // are found by name from it. The menu item itself is disabled while the
    // list is empty.
    RecentFilesMenu(QMenu* menu, QObject* owner);

    // Shows the stored list (the first settings access of a run creates the key).
    void refresh(platform::SettingsStore& store, const QString& settingsKey);

signals:
    // An item was chosen: the path as stored.
    void chosen(const QString& path);

private:
    QMenu* menu_;
    QObject* owner_;
};

}  // namespace document
