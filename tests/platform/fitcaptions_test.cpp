// Captions are never cut: pixel-placed controls grow into free room, else narrow; a message box
// is as wide as its title.
#include "platform/widgets/FitCaptions.h"
#include "platform/widgets/WholeTitle.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(FitCaptions, GrowsIntoFreeRoomElseNarrowsTheFont) {
    QWidget dialog;
    dialog.resize(400, 100);
    auto* free = new QCheckBox(QStringLiteral("A caption much longer than its box"), &dialog);
    free->setGeometry(10, 10, 60, 17);
    auto* left = new QCheckBox(QStringLiteral("Another caption much longer than its box"), &dialog);
    left->setGeometry(10, 40, 60, 17);
    auto* right = new QCheckBox(QStringLiteral("x"), &dialog);
    right->setGeometry(100, 40, 60, 17);
    auto* fits = new QCheckBox(QStringLiteral("ok"), &dialog);
    fits->setGeometry(10, 70, 200, 17);

    platform::fitCaptions(&dialog);

    EXPECT_GE(free->width(), free->sizeHint().width()) << "room enough: it grows";
    EXPECT_LE(left->geometry().right(), right->geometry().left()) << "never over its neighbour";
    EXPECT_LT(left->font().stretch(), 100) << "no room: a narrower font";
    EXPECT_GE(left->font().stretch(), 70) << "but still readable";
    EXPECT_EQ(fits->width(), 200) << "what fits keeps its designed size";
    EXPECT_EQ(fits->font().stretch(), QFont::Unstretched);
}

TEST(WholeTitle, AShortMessageGetsABoxAsWideAsItsTitle) {
    const QString title = QStringLiteral("ein-recht-langer-dateiname.h - Quillmark");
    QMessageBox box(QMessageBox::NoIcon, title, QStringLiteral("Text nicht gefunden"), QMessageBox::Ok);
    platform::showWholeTitle(box);
    box.show();
    QFont bold = box.font();
    bold.setBold(true);
    // The frame puts its icon and three buttons beside the title: some 100 pixels.
    EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(title) + 100);
    EXPECT_EQ(box.windowTitle(), title);
}

}  // namespace
