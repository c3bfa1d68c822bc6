// The "Typ" submenu: "(Kein)" and the catalogue's highlighters in their groups, the one in use checked and bold.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace highlight {

class HighlighterCatalogue;

class HighlighterMenu : public QObject {
    Q_OBJECT
public:
    // The items go into menu, named by the catalogue (object names "Kein1",
    // "HTML1", ...); owner holds them, so they are found by name from it.
    HighlighterMenu(QMenu* menu, const HighlighterCatalogue& catalogue, QObject* owner);

    // Checks and sets in bold the item of code (compared without regard to
    // ASCII case), "(Kein)" for the empty code; a code that is no row leaves
    // the marks as they are.
    void mark(const QString& code);

signals:
    void chosen(const QString& code);

private:
    QAction* item(const QString& name) const;

    const HighlighterCatalogue& catalogue_;
    QObject* owner_;
};

}  // namespace highlight
