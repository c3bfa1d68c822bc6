// Builds the preview area and shows or hides it with the HTML highlighter.
#include "PreviewArea.h"

#include "HtmlView.h"
#include "platform/widgets/Splitter.h"

#include <QFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace preview {

// Stacks a thin rule, the HTML view and a splitter in the caller's layout and shows or hides them
// as one. They start hidden, with the view one pixel high, which setShown takes to mean not yet
// sized.
PreviewArea::PreviewArea(QWidget* parent, QVBoxLayout* layout) : QObject(parent) {
    rule = new QFrame(parent);
    rule->setObjectName(QStringLiteral("Panel2"));
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    rule->setStyleSheet(QStringLiteral("background-color: black;"));
    rule->hide();

    view = new HtmlView(parent);
    view->setObjectName(QStringLiteral("viewer"));
    view->setFixedHeight(1);
    view->hide();

    splitter = new platform::Splitter(view, false, parent);
    splitter->setObjectName(QStringLiteral("dfsSplitter1"));
    splitter->setMinSize(1);
    splitter->hide();

    // The order added is the order from top to bottom, so the splitter lies under the view it is
    // given.
    layout->addWidget(rule);
    layout->addWidget(view);
    layout->addWidget(splitter);
}

// Also false while an ancestor is hidden, even after setShown(true).
bool PreviewArea::isShown() const { return view->isVisible(); }

bool PreviewArea::setShown(bool shown, int windowHeight) {
    if (!shown) {
        splitter->hide();
        view->hide();
        rule->hide();
        return false;
    }
    // Read before show() changes it: both the sizing and the result depend on it. A windowHeight
    // of 900 gives 300; a height above 1 is kept through hiding.
    const bool wasHidden = !view->isVisible();
    rule->show();
    splitter->show();
    view->show();
    // Built one pixel high; give the preview room the first time it shows.
    if (wasHidden && view->height() <= 1) view->setFixedHeight(std::max(1, windowHeight / 3));
    return wasHidden;
}

void PreviewArea::render(const QString& page) { view->showPage(page); }

}  // namespace preview
