// Shrinks the preview and the bottom panel where they would crowd out the editor or grow the window.
#include "EditorRoom.h"

#include <QEvent>
#include <QLayout>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>

namespace app {

SideHeights fitAroundEditor(int room, int editorMin, SideHeights wanted, SideHeights minimum, bool panelChanged) {
    int excess = wanted.preview + wanted.panel - std::max(0, room - editorMin);
    const auto giveWay = [&excess](int& height, int least) {
        const int by = std::clamp(excess, 0, std::max(0, height - least));
        height -= by;
        excess -= by;
    };
    SideHeights fitted = wanted;
    if (panelChanged) {
        giveWay(fitted.preview, minimum.preview);
        giveWay(fitted.panel, minimum.panel);
    } else {
        giveWay(fitted.panel, minimum.panel);
        giveWay(fitted.preview, minimum.preview);
    }
    return fitted;
}

EditorRoom::EditorRoom(QWidget& window, QWidget& editor, QWidget& preview, QWidget& panel, int panelMinimum)
    : QObject(&window), window_(window), central_(*editor.parentWidget()), editor_(editor), preview_(preview),
      panel_(panel), panelMinimum_(panelMinimum) {
    // Left to itself the column's layout would make the sides' fixed heights
    // the window's minimum and grow the window to them before any filter
    // could step in; here the sides give way instead.
    if (QLayout* layout = central_.layout()) layout->setSizeConstraint(QLayout::SetNoConstraint);
    central_.setMinimumHeight(1);
    for (QWidget* w : {&central_, &preview_, &panel_}) w->installEventFilter(this);
}

bool EditorRoom::eventFilter(QObject* watched, QEvent* e) {
    if (watched != &central_) {
        // Inside a side's setFixedHeight: changing it here would be undone as
        // that call goes on. The layout request it posts comes next.
        if (e->type() == QEvent::Resize) changed_ = watched;
    } else if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) {
        // After the layout has placed a side's new height: make it fit.
        fit(e->type() == QEvent::LayoutRequest ? changed_ : nullptr);
        changed_ = nullptr;
    }
    return QObject::eventFilter(watched, e);
}

void EditorRoom::fit(const QObject* changed) {
    if (fitting_ || !window_.isVisible()) return;
    const QScopedValueRollback guard(fitting_, true);
    // Everything else in the column (plug-in strip, rules, splitter bars) keeps its height.
    int others = 0;
    if (const QLayout* layout = central_.layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            const QWidget* w = layout->itemAt(i)->widget();
            if (w && w != &editor_ && w != &preview_ && w != &panel_ && !w->isHidden())
                others += layout->itemAt(i)->sizeHint().height();
        }
    }
    // The sides have fixed heights: their maximum is the height the layout will give them.
    const bool previewShown = !preview_.isHidden();
    const SideHeights wanted{previewShown ? preview_.maximumHeight() : 0, panel_.maximumHeight()};
    const SideHeights fitted = fitAroundEditor(central_.height() - others, window_.height() / 3, wanted,
                                               {previewShown ? 1 : 0, panelMinimum_}, changed == &panel_);
    if (fitted.preview != wanted.preview) preview_.setFixedHeight(fitted.preview);
    if (fitted.panel != wanted.panel) panel_.setFixedHeight(fitted.panel);
}

}  // namespace app
