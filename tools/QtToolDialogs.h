// The tool commands' dialogs on screen: the platform's colour dialog and the about box.
#pragma once

#include "ToolDialogs.h"

class QWidget;

namespace tools {

class AboutBox;

class QtToolDialogs : public ToolDialogs {
public:
    QtToolDialogs(QWidget* parent, AboutBox* info) : parent_(parent), aboutBox_(info) {}
    std::optional<TColor> chooseColor(TColor current) override;
    void showAboutBox() override;

private:
    QWidget* parent_;
    AboutBox* aboutBox_;
};

}  // namespace tools
