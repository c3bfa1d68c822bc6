// Builds the output area and hides the view while the panel is folded.
#include "OutputArea.h"

#include "platform/widgets/Splitter.h"
#include "platform/widgets/StatusPanels.h"
#include "preview/HtmlView.h"

#include <QEvent>
#include <QVBoxLayout>

namespace execute {

// Stacks the output view over the status bar in one panel and starts it folded, with the view
// hidden. Every later resize of the panel passes through the event filter, which alone decides
// whether the view shows; the splitter keeps the height to reopen at.
OutputArea::OutputArea(QWidget* parent, int openedHeight) : QObject(parent) {
    panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view = new preview::HtmlView(panel);
    view->setObjectName(QStringLiteral("Viewer2"));
    layout->addWidget(view, 1);
    statusBar = new platform::StatusPanels(panel);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(statusBar);
    panel->setFixedHeight(kFoldedHeight);
    panel->installEventFilter(this);
    view->hide();

    splitter = new platform::Splitter(panel, true, parent);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setMinSize(kFoldedHeight);
    splitter->setRestoreSize(openedHeight);
}

void OutputArea::rememberOpenedHeight(std::optional<int> height) {
    // A missing height, or one of 19 or less, would reopen to nothing visible, so the earlier
    // restore height stays.
    if (height && *height > kFoldedHeight) splitter->setRestoreSize(*height);
}

bool OutputArea::eventFilter(QObject* watched, QEvent* e) {
    // At 19 the view hides, at 20 it shows.
    if (watched == panel && e->type() == QEvent::Resize) view->setVisible(panel->height() > kFoldedHeight);
    return QObject::eventFilter(watched, e);
}

}  // namespace execute
