// A splitter bar that resizes a panel and folds it to its minimum and back.
#include "Splitter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace platform {

Splitter::Splitter(QWidget* target, bool targetBelow, QWidget* parent)
    : QWidget(parent), target_(target), targetBelow_(targetBelow) {
    setFixedHeight(10);
    setCursor(Qt::SplitVCursor);
}

bool Splitter::isMinimized() const { return target_->height() <= minSize_; }

int Splitter::openSize() const { return isMinimized() ? std::max(restoreSize_, minSize_ + 1) : target_->height(); }

void Splitter::minimize() {
    if (!isMinimized()) restoreSize_ = target_->height();
    setTargetHeight(minSize_);
}

void Splitter::restore() { setTargetHeight(std::max(restoreSize_, minSize_ + 1)); }

void Splitter::setTargetHeight(int h) {
    // Leave the editor between the panels some room.
    const int limit = parentWidget() ? std::max(minSize_, parentWidget()->height() - 60) : h;
    target_->setFixedHeight(std::clamp(h, minSize_, std::max(minSize_, limit)));
}

void Splitter::mousePressEvent(QMouseEvent* e) {
    pressY_ = int(e->globalPosition().y());
    pressHeight_ = target_->height();
    // Dragged shut, the panel opens again as high as it was when the drag began.
    if (!isMinimized()) restoreSize_ = pressHeight_;
}

void Splitter::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const int dy = int(e->globalPosition().y()) - pressY_;
    setTargetHeight(targetBelow_ ? pressHeight_ - dy : pressHeight_ + dy);
}

void Splitter::mouseDoubleClickEvent(QMouseEvent*) {
    if (isMinimized()) restore();
    else minimize();
}

void Splitter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int cx = width() / 2;
    p.setPen(palette().color(QPalette::Mid));
    // A small grip in the middle shows the bar can be dragged.
    for (int i = -12; i <= 12; i += 4) p.drawPoint(cx + i, height() / 2);
}

}  // namespace platform
