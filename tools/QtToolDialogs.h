// The tool commands' dialogs on screen: the platform's colour dialog and the about box.
#pragma once

#include "ToolDialogs.h"

class QWidget;

namespace tools {

class TEditor_Info;

class QtToolDialogs : public ToolDialogs {
public:
    QtToolDialogs(QWidget* parent, TEditor_Info* info) : parent_(parent), info_(info) {}
    std::optional<TColor> chooseColor(TColor current) override;
    void showAboutBox() override;

private:
    QWidget* parent_;
    TEditor_Info* info_;
};

}  // namespace tools
