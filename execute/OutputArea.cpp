// Builds the output area and hides the view while the panel is folded.
#include "OutputArea.h"

#include "platform/widgets/Splitter.h"
#include "preview/HtmlView.h"

#include <QEvent>
#include <QVBoxLayout>

namespace execute {

OutputArea::OutputArea(QWidget* parent, QWidget* statusBar, int foldedHeight, int openedHeight)
    : QObject(parent), foldedHeight_(foldedHeight) {
    panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view = new preview::HtmlView(panel);
    view->setObjectName(QStringLiteral("Viewer2"));
    layout->addWidget(view, 1);
    if (statusBar) {
        statusBar->setParent(panel);
        layout->addWidget(statusBar);
    }
    panel->setFixedHeight(foldedHeight);
    panel->installEventFilter(this);
    view->hide();

    splitter = new platform::Splitter(panel, true, parent);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setMinSize(foldedHeight);
    splitter->setRestoreSize(openedHeight);
}

bool OutputArea::eventFilter(QObject* watched, QEvent* e) {
    if (watched == panel && e->type() == QEvent::Resize) view->setVisible(panel->height() > foldedHeight_);
    return QObject::eventFilter(watched, e);
}

}  // namespace execute
