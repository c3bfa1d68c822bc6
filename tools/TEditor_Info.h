#pragma once

#include <QDialog>

namespace tools {

// The about box; created at start-up and kept for the run.
class TEditor_Info : public QDialog {
    Q_OBJECT
public:
    explicit TEditor_Info(QWidget* parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("Editor_Info")); }
};

}  // namespace tools
