// Everything of the search commands that waits for the user: the dialogs,
// the confirmation, the not-found box, the beep and progress. Tests answer
// in place of the user.
#pragma once

#include "ConfirmPlacement.h"
#include "core/Language.h"

#include <QMargins>
#include <QString>

#include <optional>

namespace search {

class SearchDialog;

// What the confirmation of one occurrence is prepared with.
struct ConfirmRequest {
    ScreenRect bounds;  // the main window's client area on the screen
    int x = 0;          // screen x of the found text's first character
    int y1 = 0, y2 = 0; // screen y of the top and bottom of its line
    QString searchText;
    core::Language language = core::Language::German;
    ScreenRect screen;  // the free area of the screen the found text is on
    QMargins frame;     // the main window's frame around its client area: the
                        // confirmation's stand-in until it has a frame of its own
};

enum class ConfirmAnswer { Yes, No, Cancel, YesToAll };

class SearchAnswerer {
public:
    virtual ~SearchAnswerer() = default;

    // Shows the loaded search (or replace) dialog modally; its result,
    // QDialog::Accepted for OK. The dialog keeps its histories as it closes.
    virtual int execSearchDialog(SearchDialog& dialog) = 0;
    // One prompt of a replace run. The confirmation dialog is created at the
    // run's first prompt and reused until endRun.
    virtual ConfirmAnswer confirmReplace(const ConfirmRequest& request) = 0;
    // The run is over: the confirmation dialog and any progress display go.
    virtual void endRun() = 0;
    // A plain box with one OK button.
    virtual void showNotFound(const QString& text) = 0;
    // The information beep.
    virtual void beep() = 0;
    // A long run: done of total; false cancels it. Lets the window repaint.
    virtual bool progress(const QString& label, const QString& cancelText, qint64 done, qint64 total) = 0;
    // Go to line: a line number from 1 to last, current proposed; nullopt when cancelled.
    virtual std::optional<int> askLineNumber(const QString& title, const QString& label, int current, int last) = 0;
};

}  // namespace search
