// The bottom of the main window: the splitter, and below it the panel with the output view over the status bar.
#pragma once

#include <QObject>

#include <optional>

class QWidget;

namespace preview {
class HtmlView;
}
namespace platform {
class Splitter;
class StatusPanels;
}  // namespace platform

namespace execute {

// The panel folds to the status bar's height; folded that far, the output
// view would show only scroll-bar scraps, so it hides. The caller puts
// splitter and panel, in that order, at the bottom of its layout.
class OutputArea : public QObject {
    Q_OBJECT
public:
    // Folded, the panel is as high as the status bar; the splitter opens it this high.
    static constexpr int kFoldedHeight = 19;
    static constexpr int kOpenedHeight = 124;

    explicit OutputArea(QWidget* parent, int openedHeight = kOpenedHeight);

    // The height the panel last had open (a stored one, if any): the panel
    // stays folded, empty as it is, and opens this high for the next output.
    void rememberOpenedHeight(std::optional<int> height);

    platform::Splitter* splitter;      // "Splitter"
    QWidget* panel;                    // "Panel1"
    preview::HtmlView* view;           // "Viewer2"
    platform::StatusPanels* statusBar;  // "StatusBar1"

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace execute
