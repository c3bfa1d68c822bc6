// Widens or narrows the captions of pixel-placed controls so that none is cut.
#include "FitCaptions.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

bool placedByHand(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && (!parent->layout() || parent->layout()->indexOf(const_cast<QWidget*>(w)) < 0);
}

// How far w may reach to the right: the nearest sibling beside it, else its parent's edge.
int roomTo(const QWidget* w) {
    int right = w->parentWidget()->width();
    const QRect g = w->geometry();
    for (const QObject* o : w->parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(o);
        if (!sibling || sibling == w || sibling->isHidden() || !sibling->isWidgetType()) continue;
        const QRect s = sibling->geometry();
        const bool beside = s.top() < g.bottom() && s.bottom() > g.top();
        if (beside && s.left() >= g.right()) right = std::min(right, s.left() - 2);
    }
    return right - g.left();
}

void fit(QWidget* w) {
    if (!placedByHand(w) || w->isHidden()) return;
    QFont font = w->font();
    font.setStretch(QFont::Unstretched);
    w->setFont(font);
    const int wanted = w->sizeHint().width();
    if (wanted <= w->width()) return;
    const int room = std::max(w->width(), roomTo(w));
    w->resize(std::min(wanted, room), w->height());
    if (wanted <= room) return;
    // Still too wide: the same text, a little narrower.
    font.setStretch(std::max(70, 100 * room / wanted));
    w->setFont(font);
}

}  // namespace

void fitCaptions(QWidget* root) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty()) fit(b);
    for (QLabel* l : root->findChildren<QLabel*>())
        if (!l->text().isEmpty() && !l->wordWrap()) fit(l);
}

}  // namespace platform
