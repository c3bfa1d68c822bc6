#pragma once

#include <QDialog>

namespace settings {

// The settings dialog (print options and plug-ins); created at start-up and
// kept for the whole run, since its controls hold the print options.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("Form2"));
        setWindowTitle(QStringLiteral("Einstellungen"));
    }
};

}  // namespace settings
