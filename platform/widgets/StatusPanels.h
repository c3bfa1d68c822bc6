// The status bar with its four text panels.
#pragma once

#include <QWidget>

#include <array>

class QLabel;

namespace platform {

// The status bar: four text panels, 80, 80 and 80 pixels wide, the last one
// taking the rest of the width.
class StatusPanels : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    // Widens a fixed panel so that each of texts fits (never below its designed 80 pixels).
    void fitPanel(int index, const QStringList& texts);

private:
    std::array<QLabel*, 4> panels_{};
};

}  // namespace platform
