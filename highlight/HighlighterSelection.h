// Which highlighter the editor shows: chosen by the file's name or from the "Typ" menu, marked there, remembered per extension.
#pragma once

#include "HighlighterCatalogue.h"

#include <QString>

class QMenu;
class QObject;

namespace platform {
class CodeEditor;
class SettingsStore;
}  // namespace platform

namespace highlight {

class HighlighterMenu;

class HighlighterSelection {
public:
    // The menu's items go into typeMenu and live under owner.
    HighlighterSelection(platform::CodeEditor& editor, QMenu* typeMenu, QObject* owner, platform::SettingsStore& store,
                         QString settingsKey);

    const HighlighterCatalogue& catalogue() const { return catalogue_; }
    HighlighterMenu& menu() const { return *menu_; }
    const QString& code() const { return code_; }
    bool remembers() const { return remember_; }
    bool isHtml() const;

    // The code for a file's name: its built-in extension, else the choice
    // stored for the extension; a choice made later is stored for it then.
    void pick(const QString& fileName);
    // A code from the menu or a recovered document; remember as pick left it, or as given.
    void setCode(const QString& code) { code_ = code; }
    void setCode(const QString& code, bool remember);
    // Marks the menu item and gives the editor the highlighter; a code that
    // is no row changes neither.
    void show();
    // Stores the code for the extension of fileName when pick said so.
    void rememberFor(const QString& fileName);

private:
    platform::CodeEditor& editor_;
    platform::SettingsStore& store_;
    QString settingsKey_;
    HighlighterCatalogue catalogue_;
    HighlighterMenu* menu_;
    QString code_;
    bool remember_ = false;
};

}  // namespace highlight
