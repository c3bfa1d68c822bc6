// The output pane under the editor, as the execute commands drive it.
#pragma once

#include <QString>

namespace execute {

class OutputPane {
public:
    virtual ~OutputPane() = default;
    // Folds the pane to the status bar, or brings it back to its restore
    // height; the state it already has is left alone.
    virtual void setMinimized(bool minimized) = 0;
    // Lets the window handle what is pending (repaints, not the user's
    // input), so a fold and an unfold are both seen.
    virtual void processEvents() = 0;
    // Replaces the page in the pane.
    virtual void showPage(const QString& html) = 0;
    // The caption of the context-menu item that stops the program.
    virtual void setStopCaption(const QString& caption) = 0;
};

}  // namespace execute
