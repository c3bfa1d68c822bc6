// The window's search, replace and search-again commands.
#pragma once

#include "SearchSettings.h"
#include "SearchOptions.h"

#include <QObject>

class QWidget;

namespace core {
class InterfaceLanguage;
}
namespace search {
class EditorSearch;
}

namespace search {

class SearchAnswerer;

// Holds the search state of the run (SearchSettings, ContinueFromCaret),
// shows the dialogs through the answerer and drives the editor's
// search-and-replace. The window's menu handlers call find,
// replace and findAgain.
class SearchCommands : public QObject {
    Q_OBJECT
public:
    // What the window lends; all of it outlives the commands.
    struct Context {
        QWidget* window = nullptr;  // owns the dialogs; its client area bounds the confirmation
        search::EditorSearch* editor = nullptr;
        SearchAnswerer* answerer = nullptr;
        const core::InterfaceLanguage* language = nullptr;
    };

    explicit SearchCommands(const Context& context, QObject* parent = nullptr);

    void find() { OpenSearchDialog(false); }
    void replace() { OpenSearchDialog(true); }
    // Search again: forward, never replacing, with the stored options. Turning
    // round goes on past the occurrence selected; only right after a backward
    // search from the dialog does it find that occurrence first.
    void findAgain();
    // The same backwards.
    void findAgainBackwards();
    // Asks for a line number and puts the caret at the start of that line.
    void goToLine();

    void OpenSearchDialog(bool replacing);
    void ExecuteSearch(bool replacing, bool backwards, bool passSelected = false);
    // The editor's prompt for one occurrence of a replace run.
    void confirmReplace(const QString& ASearch, const QString& AReplace, int Line, int Column,
                          search::ReplaceAction& Action);

    SearchSettings Settings;
    // False until a search has run from the dialog: search again then goes
    // on from the caret instead of covering the whole scope.
    bool ContinueFromCaret = false;

private:
    Context c_;
    bool afterBackwardDialogSearch_ = false;
};

}  // namespace search
