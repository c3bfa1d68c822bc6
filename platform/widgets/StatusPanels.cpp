// The four panels of the status bar.
#include "StatusPanels.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace platform {

namespace {
constexpr int kDesignedWidth = 80;
}

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // Text that looks like HTML is shown as written, not rendered.
        label->setTextFormat(Qt::PlainText);
        if (i < 3) label->setFixedWidth(kDesignedWidth);
        else label->setMinimumWidth(50);
        layout->addWidget(label, i < 3 ? 0 : 1);
        panels_[size_t(i)] = label;
    }
    setFixedHeight(19);
}

// at() throws std::out_of_range for an index outside 0 to 3; a negative one wraps to a huge
// size_t.
QString StatusPanels::panelText(int index) const { return panels_.at(size_t(index))->text(); }

void StatusPanels::setPanelText(int index, const QString& text) { panels_.at(size_t(index))->setText(text); }

// Each call starts again from 80, so shorter texts narrow the panel; on panel 3 the fixed width
// would end its stretching.
void StatusPanels::fitPanel(int index, const QStringList& texts) {
    QLabel* panel = panels_.at(size_t(index));
    int width = kDesignedWidth;
    // Frame and margin count on both sides, plus a space of slack: with 1, 0 and 4 pixels, a 100
    // pixel text needs 106.
    const int chrome = 2 * panel->frameWidth() + 2 * panel->margin() + panel->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    for (const QString& text : texts) width = std::max(width, panel->fontMetrics().horizontalAdvance(text) + chrome);
    panel->setFixedWidth(width);
}

}  // namespace platform
