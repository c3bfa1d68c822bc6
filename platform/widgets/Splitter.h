// The splitter bar between the editor and the preview or the bottom panel.
#pragma once

#include <QWidget>

namespace platform {

// A bar that resizes the panel next to it by dragging and folds it to its
// minimum size and back with a double click.
class Splitter : public QWidget {
    Q_OBJECT
public:
    // targetBelow: the resized panel lies below the bar (dragging up grows it).
    Splitter(QWidget* target, bool targetBelow, QWidget* parent = nullptr);

    void setMinSize(int px) { minSize_ = px; }
    void setRestoreSize(int px) { restoreSize_ = px; }
    bool isMinimized() const;
    // The panel's size while open; folded, the size it opens at again.
    int openSize() const;
    void minimize();
    void restore();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setTargetHeight(int h);

    QWidget* target_;
    bool targetBelow_;
    int minSize_ = 1;
    int restoreSize_ = 100;
    int pressY_ = 0;
    int pressHeight_ = 0;
};

}  // namespace platform
