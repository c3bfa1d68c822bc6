// The plug-in strip's horizontal scroller.
#include "PageScroller.h"

#include <QEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace plugins {

// Scrolls one control by moving it to a negative x inside a viewport that clips it. arrange places
// the arrows and the viewport and ends in setPosition, which clamps the offset; it runs at
// construction, for a new control, and when the scroller or the control changes size. Arrow clicks
// and the wheel call setPosition directly. Both arrows must exist before the first arrange, which
// uses them untested.
PageScroller::PageScroller(QWidget* parent) : QWidget(parent), viewport_(new QWidget(this)) {
    const auto arrow = [this](Qt::ArrowType type, int step) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        b->setAutoRaise(true);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, step] { setPosition(position_ + step); });
        return b;
    };
    left_ = arrow(Qt::LeftArrow, -kStep);
    right_ = arrow(Qt::RightArrow, kStep);
    arrange();
}

void PageScroller::setControl(QWidget* control) {
    if (control_) control_->removeEventFilter(this);
    control_ = control;
    control_->setParent(viewport_);
    control_->installEventFilter(this);
    // Changing the parent hides a widget, so it has to be shown again.
    control_->show();
    position_ = 0;
    arrange();
}

int PageScroller::maxPosition() const {
    return control_ ? std::max(0, control_->width() - viewport_->width()) : 0;
}

void PageScroller::setPosition(int position) {
    position_ = std::clamp(position, 0, maxPosition());
    if (control_) control_->move(-position_, 0);
    left_->setEnabled(position_ > 0);
    right_->setEnabled(position_ < maxPosition());
}

void PageScroller::arrange() {
    // Measured against the full width, not the viewport's: a control of 90 pixels in a scroller of
    // 100 needs no arrows, although only 72 pixels would remain between them.
    const bool arrows = control_ && control_->width() > width();
    left_->setVisible(arrows);
    right_->setVisible(arrows);
    if (arrows) {
        left_->setGeometry(0, 0, kArrowWidth, height());
        right_->setGeometry(width() - kArrowWidth, 0, kArrowWidth, height());
        viewport_->setGeometry(kArrowWidth, 0, std::max(0, width() - 2 * kArrowWidth), height());
    } else {
        viewport_->setGeometry(0, 0, width(), height());
    }
    // The range may have shrunk, so the old position is clamped again and the arrows are enabled
    // to match.
    setPosition(position_);
}

void PageScroller::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    arrange();
}

void PageScroller::wheelEvent(QWheelEvent* e) {
    const QPoint delta = e->angleDelta();
    // One notch (120) moves a step; touchpads send less at a time.
    const int move = (delta.x() != 0 ? delta.x() : delta.y()) * kStep / 120;
    // A delta under 5 rounds to no movement, as 4 * 24 / 120 is 0; ignoring the event leaves it to
    // the parent widget.
    if (move == 0 || maxPosition() == 0) {
        e->ignore();
        return;
    }
    setPosition(position_ - move);
    e->accept();
}

bool PageScroller::eventFilter(QObject* watched, QEvent* e) {
    if (watched == control_ && e->type() == QEvent::Resize) arrange();
    return QWidget::eventFilter(watched, e);
}

}  // namespace plugins
