// The bottom of the main window: the splitter, and below it the panel with the output view over the status bar.
#pragma once

#include <QObject>

class QWidget;

namespace preview {
class HtmlView;
}
namespace platform {
class Splitter;
}

namespace execute {

// The panel folds to the status bar's height; folded that far, the output
// view would show only scroll-bar scraps, so it hides. The caller puts
// splitter and panel, in that order, at the bottom of its layout.
class OutputArea : public QObject {
    Q_OBJECT
public:
    // statusBar goes below the view; none: the panel holds the view alone.
    OutputArea(QWidget* parent, QWidget* statusBar, int foldedHeight, int openedHeight);

    platform::Splitter* splitter;  // "Splitter"
    QWidget* panel;                // "Panel1"
    preview::HtmlView* view;       // "Viewer2"

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int foldedHeight_;
};

}  // namespace execute
