// Builds the "Typ" submenu and marks the highlighter in use.
#include "HighlighterMenu.h"

#include "HighlighterCatalogue.h"

#include <QAction>
#include <QMenu>

namespace highlight {

namespace {

// Fills a menu with one checkable item for the empty code and one per catalogue row, and reports a
// click as the code of its item. Marking works apart from clicks: mark() finds the items again by
// object name under the owner, clears them and marks one.
const QString kNone = QStringLiteral("Kein1");

void setMarked(QAction* item, bool marked) {
    item->setChecked(marked);
    QFont font = item->font();
    font.setBold(marked);
    item->setFont(font);
}

}  // namespace

HighlighterMenu::HighlighterMenu(QMenu* menu, const HighlighterCatalogue& catalogue, QObject* owner)
    : QObject(owner), catalogue_(catalogue), owner_(owner) {
    const auto add = [&](const QString& code, const QString& name, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        item->setParent(owner);
        item->setCheckable(true);
        // code is captured by value because the reference ends with this call. triggered, unlike
        // toggled, does not fire on setChecked(), so mark() never emits chosen.
        connect(item, &QAction::triggered, this, [this, code] { emit chosen(code); });
    };
    add(QString(), kNone, QStringLiteral("(Kein)"));
    for (const auto& row : catalogue.rows()) {
        if (row.startsGroup) menu->addSeparator();
        add(row.code, row.menuItem, row.caption);
    }
}

QAction* HighlighterMenu::item(const QString& name) const { return owner_->findChild<QAction*>(name); }

void HighlighterMenu::mark(const QString& code) {
    const HighlighterCatalogue::Row* row = catalogue_.rowForCode(code);
    // A code that is no row leaves the marks as they are.
    if (!code.isEmpty() && !row) return;
    setMarked(item(kNone), false);
    for (const auto& r : catalogue_.rows()) setMarked(item(r.menuItem), false);
    // Past the check above, row is null only for the empty code.
    setMarked(item(row ? row->menuItem : kNone), true);
}

}  // namespace highlight
