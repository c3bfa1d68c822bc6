#pragma once

#include <QDialog>

namespace execute {

// The execute-settings dialog; created at start-up and kept for the run.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("Form4")); }
};

}  // namespace execute
