// A horizontal scroller for one control: arrow buttons at its ends while the control is wider than itself.
#pragma once

#include <QWidget>

class QToolButton;

namespace plugins {

// Shows its control from the left; while the control is wider than the
// scroller, arrow buttons at both ends (held down, they repeat) and the
// mouse wheel move it sideways.
class PageScroller : public QWidget {
    Q_OBJECT
public:
    static constexpr int kArrowWidth = 14;
    static constexpr int kStep = 24;

    explicit PageScroller(QWidget* parent = nullptr);

    // The scrolled control; it keeps the size it is given.
    void setControl(QWidget* control);
    QWidget* control() const { return control_; }

    // How far the control is scrolled to the left, in pixels.
    int position() const { return position_; }
    void setPosition(int position);
    int maxPosition() const;

    QToolButton* leftArrow() const { return left_; }
    QToolButton* rightArrow() const { return right_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void arrange();

    QWidget* viewport_;
    QWidget* control_ = nullptr;
    QToolButton* left_;
    QToolButton* right_;
    int position_ = 0;
};

}  // namespace plugins
