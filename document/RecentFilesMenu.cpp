// Fills the recent-files submenu from the stored list.
#include "RecentFilesMenu.h"

#include "RecentFiles.h"
#include "platform/textfile/FileName.h"

#include <QAction>
#include <QMenu>

namespace document {

RecentFilesMenu::RecentFilesMenu(QMenu* menu, QObject* owner, platform::SettingsStore& store, QString settingsKey)
    : QObject(owner), menu_(menu), owner_(owner), store_(store), settingsKey_(std::move(settingsKey)) {
    for (int n = 1; n <= RecentFiles::kCount; ++n) {
        QAction* item = menu->addAction(QString());
        item->setObjectName(QStringLiteral("File%1").arg(n));
        item->setParent(owner);
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, item] { emit chosen(item->data().toString()); });
    }
}

void RecentFilesMenu::add(const QString& path) {
    RecentFiles::push(store_, settingsKey_, path);
    refresh();
}

void RecentFilesMenu::clear() {
    RecentFiles::clear(store_, settingsKey_);
    refresh();
}

void RecentFilesMenu::refresh() {
    const QStringList entries = RecentFiles::read(store_, settingsKey_);
    bool any = false;
    for (int n = 1; n <= RecentFiles::kCount; ++n) {
        QAction* item = owner_->findChild<QAction*>(QStringLiteral("File%1").arg(n));
        const QString path = entries.value(n - 1);
        // The path itself travels with the item; "&" in the caption is doubled
        // so that it shows as it is instead of marking an accelerator.
        item->setText(platform::readableFileName(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(path);
        item->setVisible(!path.isEmpty());
        any = any || !path.isEmpty();
    }
    menu_->menuAction()->setEnabled(any);
}

}  // namespace document
