// The plug-in strip "PluginpagCtrl": one tab per plug-in file, each a scrollable row of snippet buttons.
#pragma once

#include "PluginBuild.h"

#include <QList>
#include <QTabWidget>

class QToolButton;

namespace plugins {

// Tab n (from 1) is "PluginTab" n holding the scroller "PluginPag" n and its
// tool bar "PluginTool" n; button k (from 1 over all tabs) is "plugin" k, a
// flat button at (left, 2) with the section's width and height 27. The tool
// bar is the last button's right edge + 50 wide, or 3 x screenWidth without
// buttons.
class PluginStrip : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    static constexpr int kToolBarHeight = 31;
    static constexpr int kButtonTop = 2;
    static constexpr int kButtonHeight = 27;

    PluginStrip(const PluginBuild& build, int screenWidth, QWidget* parent = nullptr);

    // The buttons in order: entry k - 1 is "plugin" k.
    const QList<QToolButton*>& buttons() const { return buttons_; }

private:
    QList<QToolButton*> buttons_;
};

}  // namespace plugins
