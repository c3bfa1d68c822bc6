// The menu table of the main window, its captions in both languages, and the accelerator marks.
#include "MainMenu.h"

#include "MainWindow.h"
#include "core/Accelerators.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace app {

namespace {

using Command = void (MainWindow::*)();

// A menu row opens a submenu under its parent (none: the menu bar); a row
// without a name is a separator. Rows without a command are filled by the
// part that owns them (recent files, highlighters, languages' checks).
struct MenuRow {
    // Decides which fields count: a separator uses only parent, a menu also name and caption, an
    // item all of them.
    enum Kind { Item, Menu, Separator } kind;
    // Name of a Menu row further up in the table. The tree is built in one pass, so a parent has
    // to come before its children.
    const char* parent;
    // Becomes the Qt object name and is the key that menuCaptions uses, so both spellings must
    // agree exactly, odd ones like "Rckgngig1" included. A name starting with "File" would keep
    // the item from getting an accelerator; "Menue_File1" does not start that way.
    const char* name;
    // UTF-8 text, shown until applyMenuCaptions replaces it.
    const char* caption;
    QKeyCombination key;
    // Called on the window when the item is triggered. An Item row needs one, because the call is
    // made without a null test.
    Command command;
};

// A default QKeyCombination holds Key_unknown without modifiers, so it equals none of the real
// shortcuts below and can mark their absence.
constexpr QKeyCombination kNoKey{};

// Row order is menu order. Each row is appended to its parent, so the rows of a submenu may stand
// between those of the menu around it: "Neuffnen1" gets its two rows before "Menue_File1" goes on
// with a separator. A new item also needs an entry in each list of menuCaptions if its text is to
// follow the language.
const MenuRow kMenuRows[] = {
    {MenuRow::Menu, nullptr, "Menue_File1", "Datei", kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "New1", "Neu", Qt::CTRL | Qt::Key_N, &MainWindow::newDocument},
    {MenuRow::Separator, "Menue_File1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "open1", "Öffnen ...", Qt::CTRL | Qt::Key_O, &MainWindow::openDocument},
    {MenuRow::Menu, "Menue_File1", "Neuffnen1", "Neu öffnen", kNoKey, nullptr},
    {MenuRow::Item, "Neuffnen1", "Lschen2", "Löschen", kNoKey, &MainWindow::clearRecentFiles},
    {MenuRow::Separator, "Neuffnen1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Separator, "Menue_File1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "Save1", "Speichern...", Qt::CTRL | Qt::Key_S, &MainWindow::save},
    {MenuRow::Item, "Menue_File1", "SaveAs1", "Speichern unter", Qt::CTRL | Qt::SHIFT | Qt::Key_S, &MainWindow::saveAs},
    {MenuRow::Separator, "Menue_File1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "Print1", "Drucken", Qt::CTRL | Qt::Key_P, &MainWindow::print},
    {MenuRow::Separator, "Menue_File1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "Close1", "Beenden", Qt::CTRL | Qt::Key_Q, &MainWindow::quit},

    {MenuRow::Menu, nullptr, "Edit1", "Bearbeiten", kNoKey, nullptr},
    {MenuRow::Item, "Edit1", "Rckgngig1", "Rückgängig", Qt::CTRL | Qt::Key_Z, &MainWindow::undo},
    {MenuRow::Item, "Edit1", "Wiederherstellen1", "Wiederherstellen", Qt::CTRL | Qt::Key_Y, &MainWindow::redo},
    {MenuRow::Separator, "Edit1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Edit1", "Ausschneiden1", "Ausschneiden", kNoKey, &MainWindow::cut},
    {MenuRow::Item, "Edit1", "Kopieren1", "Kopieren", kNoKey, &MainWindow::copy},
    {MenuRow::Item, "Edit1", "Einfgen1", "Einfügen", kNoKey, &MainWindow::paste},
    {MenuRow::Item, "Edit1", "Lschen1", "Löschen", kNoKey, &MainWindow::deleteSelection},
    {MenuRow::Separator, "Edit1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Edit1", "Suchen1", "Suchen", Qt::CTRL | Qt::Key_F, &MainWindow::find},
    {MenuRow::Item, "Edit1", "Ersetzen1", "Ersetzen", Qt::CTRL | Qt::Key_H, &MainWindow::replace},
    {MenuRow::Item, "Edit1", "Weitersuchen1", "Suche wiederholen", QKeyCombination(Qt::Key_F3), &MainWindow::findAgain},
    {MenuRow::Item, "Edit1", "FindAgainBackwards", "Rückwärts weitersuchen", Qt::SHIFT | Qt::Key_F3,
     &MainWindow::findAgainBackwards},
    {MenuRow::Item, "Edit1", "GoToLine", "Gehe zu Zeile ...", Qt::CTRL | Qt::Key_G, &MainWindow::goToLine},
    {MenuRow::Separator, "Edit1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Edit1", "Allesmarkieren1", "Alles markieren", kNoKey, &MainWindow::selectAll},
    {MenuRow::Item, "Edit1", "UhrzeitDatumeinfgen1", "Uhrzeit/Datum einfügen", QKeyCombination(Qt::Key_F5),
     &MainWindow::insertTimeDate},

    {MenuRow::Menu, nullptr, "Ansicht1", "Highlighter", kNoKey, nullptr},
    {MenuRow::Menu, "Ansicht1", "Highlighter1", "Typ", kNoKey, nullptr},
    {MenuRow::Separator, "Ansicht1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Ansicht1", "ExportierennachRTF1", "Exportieren nach *.RTF", kNoKey, &MainWindow::exportRtf},
    {MenuRow::Item, "Ansicht1", "ExportierennachHTML1", "Exportieren nach *.HTML", kNoKey, &MainWindow::exportHtml},
    {MenuRow::Separator, "Ansicht1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Ansicht1", "AlsHTMLindieZwischenablagekopieren1", "Als HTML in die Zwischenablage kopieren",
     kNoKey, &MainWindow::copyHtml},
    {MenuRow::Item, "Ansicht1", "AlsRTFindieZwischenablagekopieren1", "Als RTF in die Zwischenablage kopieren", kNoKey,
     &MainWindow::copyRtf},

    {MenuRow::Menu, nullptr, "Extras1", "Extras", kNoKey, nullptr},
    {MenuRow::Item, "Extras1", "HTMLFarbwerteinfgen1", "HTML Farbwert einfügen", kNoKey, &MainWindow::insertHtmlColor},
    {MenuRow::Separator, "Extras1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Menu, "Extras1", "Sprache1", "Sprache", kNoKey, nullptr},
    {MenuRow::Item, "Sprache1", "Deutsch1", "Deutsch", kNoKey, &MainWindow::useGerman},
    {MenuRow::Item, "Sprache1", "English1", "English", kNoKey, &MainWindow::useEnglish},
    {MenuRow::Separator, "Extras1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Extras1", "Optionen1", "Optionen", kNoKey, &MainWindow::showSettings},
    {MenuRow::Item, "Extras1", "Zeilennummernanzeigen1", "Zeilennummern anzeigen", kNoKey,
     &MainWindow::toggleLineNumbers},
    {MenuRow::Separator, "Extras1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Extras1", "Aussfhren1", "Aussführen !", Qt::CTRL | Qt::Key_F9, &MainWindow::run},
    {MenuRow::Item, "Extras1", "EinstellungenfrAusfhren1", "Einstellungen für \"Ausführen\"", kNoKey,
     &MainWindow::editRunSettings},
    {MenuRow::Separator, "Extras1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Extras1", "Menueintrgedeinstallieren1", "Menueeinträge deinstallieren", kNoKey,
     &MainWindow::removeMenuEntries},

    {MenuRow::Item, nullptr, "Hife1", "Info", kNoKey, &MainWindow::showAbout},
};

}  // namespace

// Walks the table once and keeps each submenu by name, so that later rows can find their parent.
// For "Lschen2" the lookup of "Neuffnen1" gives the menu made a few rows earlier, and the item is
// added there.
QHash<QString, QMenu*> buildMainMenu(MainWindow& window, QMenuBar* bar) {
    QHash<QString, QMenu*> menus;
    for (const MenuRow& row : kMenuRows) {
        // An unknown name gives null just as a missing parent does, so a misspelled one would put
        // an item or menu on the bar.
        QMenu* parent = row.parent ? menus.value(QLatin1String(row.parent)) : nullptr;
        // Separators have neither caption nor name; both conversions turn a null pointer into an
        // empty string, so they can run before the switch.
        const QString caption = QString::fromUtf8(row.caption);
        const QString name = QLatin1String(row.name);
        switch (row.kind) {
        // There is no way to the bar here as in the other cases, so a separator row must name a
        // parent.
        case MenuRow::Separator: parent->addSeparator(); break;
        case MenuRow::Menu: {
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            // The action carries the name too, because applyMenuCaptions looks for actions only.
            // Setting the action's text changes the menu's title.
            menu->menuAction()->setObjectName(name);
            menus.insert(name, menu);
            break;
        }
        case MenuRow::Item: {
            QAction* item = parent ? parent->addAction(caption) : bar->addAction(caption);
            item->setObjectName(name);
            // The menu or bar that created the action would own it. Owned by the window, it is not
            // deleted when its menu is cleared.
            item->setParent(&window);
            if (row.key != kNoKey) item->setShortcut(QKeySequence(row.key));
            // The lambda takes its own copy of the pointer, as it runs long after this loop has
            // ended.
            const Command command = row.command;
            // With the window as context object, the connection ends when the window is destroyed.
            QObject::connect(item, &QAction::triggered, &window, [&window, command] { (window.*command)(); });
            break;
        }
        }
    }
    // F10 opens the menu bar, as in other desktop programs.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F10), &window), &QShortcut::activated, bar,
                     [bar] { bar->setActiveAction(bar->actions().value(0)); });
    return menus;
}

// The table is built on the first call and kept, so the returned reference stays valid. The German
// list comes first, then the English one. Only the German captions from "Menue_File1" to "Edit1"
// bring their own & marks.
const QList<QPair<QString, QString>>& menuCaptions(core::Language language) {
    static const core::PerLanguage<QList<QPair<QString, QString>>> table{{
        {
            {"Menue_File1", "&Datei"}, {"New1", "&Neu"}, {"open1", "&Öffnen ..."}, {"Neuffnen1", "N&eu öffnen"},
            {"Lschen2", "&Löschen"}, {"Save1", "&Speichern ..."}, {"SaveAs1", "Speichern &unter"},
            {"Print1", "D&rucken"}, {"Close1", "&Beenden"}, {"Edit1", "&Bearbeiten"}, {"Rckgngig1", "Rückgängig"},
            {"Wiederherstellen1", "Wiederherstellen"}, {"Ausschneiden1", "Ausschneiden"}, {"Kopieren1", "Kopieren"},
            {"Einfgen1", "Einfügen"}, {"Lschen1", "Löschen"}, {"Suchen1", "Suchen"}, {"Ersetzen1", "Ersetzen"},
            {"Weitersuchen1", "Suche wiederholen"}, {"FindAgainBackwards", "Rückwärts weitersuchen"},
            {"GoToLine", "Gehe zu Zeile ..."}, {"UhrzeitDatumeinfgen1", "Uhrzeit/Datum einfügen"},
            {"Allesmarkieren1", "Alles markieren"}, {"Ansicht1", "Highlighter"}, {"Highlighter1", "Typ"},
            {"Kein1", "(kein)"}, {"ExportierennachRTF1", "Exportieren nach *.RTF"},
            {"ExportierennachHTML1", "Exportieren nach *.HTML"},
            {"AlsHTMLindieZwischenablagekopieren1", "Als HTML in die Zwischenablage kopieren"},
            {"AlsRTFindieZwischenablagekopieren1", "AlS RTF in die Zwischenablage kopieren"}, {"Extras1", "Extras"},
            {"HTMLFarbwerteinfgen1", "HTML Farbwert einfügen"}, {"Optionen1", "Optionen"}, {"Sprache1", "Sprache"},
            {"Aussfhren1", "Ausführen"}, {"EinstellungenfrAusfhren1", "Einstellungen für \"Ausführen\""},
            {"Menueintrgedeinstallieren1", "Programm von der Registry entfernen"}, {"Hife1", "Info"},
        },
        {
            {"Menue_File1", "File"}, {"New1", "New"}, {"open1", "Open ..."}, {"Neuffnen1", "Reopen"},
            {"Lschen2", "Delete history"}, {"Save1", "Save ..."}, {"SaveAs1", "Save as"}, {"Print1", "Print"},
            {"Close1", "Quit"}, {"Edit1", "Edit"}, {"Rckgngig1", "Undo"}, {"Wiederherstellen1", "Redo"},
            {"Ausschneiden1", "Cut"}, {"Kopieren1", "Copy"}, {"Einfgen1", "Paste"}, {"Lschen1", "Delete"},
            {"Suchen1", "Search"}, {"Ersetzen1", "Replace"}, {"Weitersuchen1", "Repeat search"},
            {"FindAgainBackwards", "Repeat search backwards"}, {"GoToLine", "Go to line ..."},
            {"UhrzeitDatumeinfgen1", "Put in time/date"}, {"Allesmarkieren1", "Mark all"},
            {"Ansicht1", "Highlighter"}, {"Highlighter1", "Type"}, {"Kein1", "(no one)"},
            {"ExportierennachRTF1", "Export to *.RTF"}, {"ExportierennachHTML1", "Export to *.HTML"},
            {"AlsHTMLindieZwischenablagekopieren1", "Copy to clipboard as HTML"},
            {"AlsRTFindieZwischenablagekopieren1", "Copy to clipboard as RTF"}, {"Extras1", "Extra"},
            {"HTMLFarbwerteinfgen1", "Put in a HTML-Color-Value"}, {"Optionen1", "Options"},
            {"Sprache1", "Language"}, {"Aussfhren1", "Execute"}, {"EinstellungenfrAusfhren1", "Config for \"Execute\""},
            {"Menueintrgedeinstallieren1", "Delete program from Registry"}, {"Hife1", "Info"},
        },
    }};
    return core::textsIn(table, language);
}

// setText replaces the whole caption and with it any mark set before, so assignMenuAccelerators
// has to run after this. Items without an entry keep their text.
void applyMenuCaptions(QObject& window, core::Language language) {
    // A listed name may have no action, for instance "Kein1", which is not in kMenuRows; it is
    // then passed over.
    for (const auto& [item, caption] : menuCaptions(language))
        if (QAction* a = window.findChild<QAction*>(item)) a->setText(caption);
}

// Works on the captions as they stand, so items added or renamed later get their marks only when
// it runs again.
void assignMenuAccelerators(QMenuBar* bar) {
    // Handles one menu level at a time: a letter has to be unique only among the entries that are
    // visible together, so "Datei" and "Drucken" do not compete.
    const auto assign = [](const QList<QAction*>& actions) {
        // items and captions grow in step, so an index means the same entry in both; an action
        // that is skipped must be left out of both.
        QList<QAction*> items;
        QStringList captions;
        for (QAction* a : actions) {
            // Recent files show paths: a mark in them would only confuse.
            if (a->isSeparator() || a->objectName().startsWith(QLatin1String("File"))) continue;
            items << a;
            captions << a->text();
        }
        // The loop below relies on getting back one caption for each one passed in, in the same
        // order.
        const QStringList marked = core::withAccelerators(captions);
        for (qsizetype i = 0; i < items.size(); ++i) items[i]->setText(marked[i]);
    };
    assign(bar->actions());
    // findChildren searches at every depth, so nested menus such as "Sprache1" are covered without
    // recursion here.
    for (QMenu* menu : bar->findChildren<QMenu*>()) assign(menu->actions());
}

}  // namespace app
