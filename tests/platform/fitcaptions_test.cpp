// Captions of pixel-placed controls are never cut: they grow into free room, else narrow.
#include "platform/widgets/FitCaptions.h"

#include <QCheckBox>
#include <QFontMetrics>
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

}  // namespace
