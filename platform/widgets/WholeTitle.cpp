// Widens a message box to its title with a spacer, the one width QMessageBox honours.
#include "WholeTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace platform {

void showWholeTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // QMessageBox allows the title only 50 pixels beyond its text, too few for
    // a frame's icon and three buttons. The frame's font is the window
    // manager's; a bold application font is a fair guess.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    constexpr int kFrameButtons = 120;
    int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kFrameButtons;
    if (const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 4 / 5);
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QString boxTitle(const QWidget* parent) {
    if (parent && !parent->window()->windowTitle().isEmpty()) return parent->window()->windowTitle();
    return QApplication::applicationDisplayName();
}

}  // namespace platform
