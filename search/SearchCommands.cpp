// The search commands: dialog, options, the editor's operation, not-found handling.
#include "SearchCommands.h"

#include "EditorSearch.h"
#include "ReplaceDialog.h"
#include "SearchAnswerer.h"
#include "SearchTexts.h"
#include "core/InterfaceLanguage.h"
#include "platform/editor/CodeEditor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

namespace search {

using search::SearchOptionSet;
using search::ReplaceAction;

// Turns the window's commands into runs of the editor's search-and-replace. The dialog commands
// load Settings into a dialog, take them back after OK and hand over to ExecuteSearch, which the
// search-again commands call directly. During a run the editor's signals call back here:
// confirmReplace writes the answer into Action, and the lambda sets cancel. Both are references
// into the emitter, so the slots must run before the emit returns, as they do with direct delivery
// in one thread.
SearchCommands::SearchCommands(const Context& context, QObject* parent) : QObject(parent), c_(context) {
    connect(c_.editor, &search::EditorSearch::ReplaceText, this, &SearchCommands::confirmReplace);
    connect(c_.editor, &search::EditorSearch::Progress, this, [this](qint64 done, qint64 total, bool& cancel) {
        const RunTexts& t = runTexts(c_.language->current());
        cancel = !c_.answerer->progress(t.progressLabel, t.cancel, done, total);
    });
}

void SearchCommands::OpenSearchDialog(bool replacing) {
    const core::Language lang = c_.language->current();
    std::unique_ptr<SearchDialog> dialog;
    ReplaceDialog* replaceDialog = nullptr;
    // replaceDialog is a second pointer to the same object, for the fields the base class lacks.
    // The unique_ptr deletes the dialog on leaving, which also takes it off its parent window.
    if (replacing) dialog.reset(replaceDialog = new ReplaceDialog(c_.window, lang));
    else dialog.reset(new SearchDialog(c_.window, lang));
    // The constructors set the design title and applyLanguage leaves it alone, so the title in the
    // current language is set here.
    dialog->setWindowTitle(replacing ? searchDialogTexts(lang).replaceTitle : searchDialogTexts(lang).searchTitle);

    SearchSettings& s = Settings;
    dialog->setSearchBackwards(s.backwards);
    dialog->setSearchCaseSensitive(s.caseSensitive);
    dialog->setSearchFromCursor(s.fromCursor);
    dialog->setSearchSelectedOnly(s.selectedOnly);
    dialog->setSearchText(s.searchText);
    // Filling the list puts the edit text back, so the text set just before survives.
    dialog->setSearchTextHistory(s.searchHistory);
    if (replaceDialog) {
        replaceDialog->setReplaceText(s.replaceText);
        replaceDialog->setReplaceTextHistory(s.replaceHistory);
    }
    dialog->setSearchWholeWords(s.wholeWords);

    // Leaving here on anything but OK keeps the stored options, texts and histories as they were.
    if (c_.answerer->execSearchDialog(*dialog) != QDialog::Accepted) return;

    s.backwards = dialog->SearchBackwards();
    s.caseSensitive = dialog->SearchCaseSensitive();
    s.fromCursor = dialog->SearchFromCursor();
    s.selectedOnly = dialog->SearchSelectedOnly();
    s.wholeWords = dialog->SearchWholeWords();
    s.searchText = dialog->SearchText();
    s.searchHistory = dialog->SearchTextHistory();
    if (replaceDialog) {
        s.replaceText = replaceDialog->ReplaceText();
        s.replaceHistory = replaceDialog->ReplaceTextHistory();
    }
    // For this one run the dialog's option decides between the caret and the entire scope. Once it
    // has run, searching again goes on from the caret.
    ContinueFromCaret = s.fromCursor;
    if (!s.searchText.isEmpty()) {
        ExecuteSearch(replacing, s.backwards);
        ContinueFromCaret = true;
        // Set after the run, and for a plain search alone; a replace run or a forward search
        // clears it.
        afterBackwardDialogSearch_ = s.backwards && !replacing;
    }
}

void SearchCommands::findAgain() {
    // After a backward search from the dialog the caret stands at the
    // occurrence's start, and going forward finds it first: that is kept.
    ExecuteSearch(false, false, !std::exchange(afterBackwardDialogSearch_, false));
}

// Clears the flag as well: dialog search backwards, this command, then findAgain passes over the
// selected occurrence as usual.
void SearchCommands::findAgainBackwards() {
    afterBackwardDialogSearch_ = false;
    ExecuteSearch(false, true, true);
}

// Builds the option set from the arguments, Settings and ContinueFromCaret. Replacing with whole
// words on and the caret option off, for example, gives Replace, ReplaceAll, Prompt, EntireScope
// and WholeWord.
void SearchCommands::ExecuteSearch(bool replacing, bool backwards, bool passSelected) {
    SearchOptionSet options;
    if (replacing) options = search::Replace | search::ReplaceAll | search::Prompt;
    if (backwards) options |= search::Backwards;
    if (passSelected) options |= search::PassSelected;
    if (Settings.caseSensitive) options |= search::MatchCase;
    if (!ContinueFromCaret) options |= search::EntireScope;
    if (Settings.selectedOnly) options |= search::SelectedOnly;
    if (Settings.wholeWords) options |= search::WholeWord;

    // Whatever happens, the run's confirmation dialog goes at its end.
    struct EndRun {
        SearchAnswerer* answerer;
        // Runs as ExecuteSearch is left, so after the not-found box below too.
        ~EndRun() { answerer->endRun(); }
    } endRun{c_.answerer};

    search::EditorSearch& editor = *c_.editor;
    // An empty search text also returns 0 and ends in the beep and the box.
    if (editor.SearchReplace(Settings.searchText, Settings.replaceText, options) == 0) {
        c_.answerer->beep();
        c_.answerer->showNotFound(runTexts(c_.language->current()).notFound);
        // Drops the selection at the side the search was heading for: with bytes 10 to 15
        // selected, the caret goes to 10 backwards and to 15 forwards.
        const qsizetype at = backwards ? editor.selectionBegin() : editor.selectionEnd();
        editor.setSelection(at, at);
        editor.setCaretPos(at);
    }
}

void SearchCommands::confirmReplace(const QString& ASearch, const QString& AReplace, int Line, int Column,
                                      ReplaceAction& Action) {
    // Equal texts would change nothing, so the occurrence is skipped without a prompt. The
    // comparison respects case: replacing abc by ABC still asks.
    if (ASearch == AReplace) {
        Action = ReplaceAction::raSkip;
        return;
    }
    const search::EditorSearch& editor = *c_.editor;
    const QPoint at = editor.ClientToScreen(editor.RowColumnToPixels(Line, Column));
    const QWidget* w = c_.window;
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight = w->mapToGlobal(QPoint(w->width(), w->height()));
    const QScreen* screen = QGuiApplication::screenAt(at);
    // screenAt gives null for a point outside every screen, as when the window is partly pushed
    // off the edge.
    if (!screen) screen = w->screen();
    const QRect free = screen->availableGeometry();
    // windowHandle is null until the window has a native one; the margins are then zero.
    const QWindow* frame = w->window()->windowHandle();
    // QRect's right and bottom are the last pixels inside, hence the + 1: a screen 1920 wide from
    // 0 has right() 1919 and is passed as 1920, an edge just past the area like bottomRight.
    const ConfirmRequest request{{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()},
                                 at.x(),
                                 at.y(),
                                 at.y() + editor.LineHeight(),
                                 ASearch,
                                 c_.language->current(),
                                 {free.left(), free.top(), free.right() + 1, free.bottom() + 1},
                                 frame ? frame->frameMargins() : QMargins()};
    switch (c_.answerer->confirmReplace(request)) {
    case ConfirmAnswer::Yes: Action = ReplaceAction::raReplace; break;
    case ConfirmAnswer::No: Action = ReplaceAction::raSkip; break;
    case ConfirmAnswer::YesToAll: Action = ReplaceAction::raReplaceAll; break;
    default: Action = ReplaceAction::raCancel; break;
    }
}

void SearchCommands::goToLine() {
    platform::CodeEditor& editor = *c_.editor->editor();
    const RunTexts& t = runTexts(c_.language->current());
    // At least 1, so that the range from 1 to last is valid for the question and for clamp, which
    // needs its lower bound not above the upper.
    const int last = std::max(1, editor.lines());
    const std::optional<int> line = c_.answerer->askLineNumber(t.goToLineTitle, t.goToLineLabel.arg(last),
                                                                 editor.caretLine(), last);
    // No answer leaves the caret alone. The clamp keeps the line in range even if an answerer does
    // not hold to last.
    if (line) editor.setCaret(std::clamp(*line, 1, last), 1);
}

}  // namespace search
