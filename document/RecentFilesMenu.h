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
    RecentFilesMenu(QMenu* menu, QObject* owner, platform::SettingsStore& store, QString settingsKey);

    // Shows the stored list (the first settings access of a run creates the key).
    void refresh();
    // Puts path on top of the stored list, and shows it.
    void add(const QString& path);
    // Empties the stored list.
    void clear();

signals:
    // An item was chosen: the path as stored.
    void chosen(const QString& path);

private:
    QMenu* menu_;
    QObject* owner_;
    platform::SettingsStore& store_;
    QString settingsKey_;
};

}  // namespace document
