// The main window's menu bar: its designed tree, its captions in each language and its accelerators.
#pragma once

#include "core/Language.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class QMenu;
class QMenuBar;
class QObject;

namespace app {

class MainWindow;

// Builds the menu tree with the designed (German) captions and connects each
// item to its command; items live under window, so they are found by their
// object names. Returns the submenus by object name.
QHash<QString, QMenu*> buildMainMenu(MainWindow& window, QMenuBar* bar);

// The captions of the language, by item object name, in the order they are set.
const QList<QPair<QString, QString>>& menuCaptions(core::Language language);
void applyMenuCaptions(QObject& window, core::Language language);

// Every menu item reachable by a letter of its caption, in the current language.
void assignMenuAccelerators(QMenuBar* bar);

}  // namespace app
