// Drawing of the about box's picture.
#include "AboutPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tools {

namespace {

// Paints the picture into a pixmap from back to front: ruled sheet, band with the name, quill,
// then a few strokes. Later steps cover earlier ones, so their order matters; the quill, for one,
// has to follow both the band and the sheet, since it lies across them.
constexpr int kWidth = 400;
constexpr int kHeight = 274;
constexpr int kBand = 96;

void drawQuill(QPainter& p) {
    // Paired with the restore at the end, so the caller goes on drawing in picture coordinates.
    p.save();
    p.translate(338, 14);
    // Positive angles turn clockwise, so the feather leans down to the left: the nib's point (4,
    // 140) lands near (276, 139), below the band.
    p.rotate(28);
    // The vane: two curves meeting at the tip.
    QPainterPath vane;
    vane.moveTo(0, 0);
    vane.cubicTo(22, 18, 24, 64, 4, 112);
    vane.cubicTo(-14, 70, -18, 24, 0, 0);
    QLinearGradient g(-18, 0, 24, 0);
    g.setColorAt(0, QColor(255, 255, 255, 235));
    g.setColorAt(1, QColor(190, 214, 236, 235));
    p.setPen(QPen(QColor(40, 60, 100), 1.2));
    p.setBrush(g);
    p.drawPath(vane);
    // Barbs.
    p.setPen(QPen(QColor(120, 150, 190), 0.8));
    // Thirteen pairs, y from 14 to 98. They shorten towards the nib: the left end moves from about
    // -8.8 to -1.8, the right one from 13 to 7.
    for (int y = 14; y < 100; y += 7) {
        p.drawLine(QPointF(2, y + 6), QPointF(-10 + y / 12.0, y - 2));
        p.drawLine(QPointF(2, y + 6), QPointF(14 - y / 14.0, y - 3));
    }
    // Shaft and nib.
    p.setPen(QPen(QColor(30, 40, 70), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 2), QPointF(4, 128));
    QPainterPath nib;
    nib.moveTo(1, 124);
    nib.lineTo(7, 124);
    nib.lineTo(4, 140);
    nib.closeSubpath();
    p.setBrush(QColor(30, 40, 70));
    p.drawPath(nib);
    p.restore();
}

}  // namespace

QPixmap aboutPicture() {
    QPixmap pixmap(kWidth, kHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The sheet: light, so the labels over it stay readable.
    QLinearGradient paper(0, kBand, 0, kHeight);
    paper.setColorAt(0, QColor(252, 252, 247));
    paper.setColorAt(1, QColor(232, 236, 242));
    // A new pixmap's contents are undefined; this fill covers all of it before anything else is
    // drawn.
    p.fillRect(0, 0, kWidth, kHeight, paper);
    p.setPen(QPen(QColor(200, 215, 235), 1));
    // Rules run from 114 to 258; the next, 276, would lie below the picture.
    for (int y = kBand + 18; y < kHeight; y += 18) p.drawLine(0, y, kWidth, y);
    p.setPen(QPen(QColor(225, 120, 120), 1));
    p.drawLine(176, kBand, 176, kHeight);

    // The band with the name.
    QLinearGradient band(0, 0, kWidth, kBand);
    band.setColorAt(0, QColor(18, 38, 92));
    band.setColorAt(1, QColor(22, 110, 140));
    p.fillRect(0, 0, kWidth, kBand, band);
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(22, 14, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillmark"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(12);
    p.setFont(sub);
    p.setPen(QColor(205, 225, 245));
    p.drawText(QRect(24, 62, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("source code and web pages"));

    drawQuill(p);

    // A few strokes of "writing" on the sheet, left of the margin, above the version.
    p.setPen(QPen(QColor(150, 165, 190), 2, Qt::SolidLine, Qt::RoundCap));
    const int lengths[] = {120, 96, 132, 70};
    for (int i = 0; i < 4; ++i) {
        // Five pixels above a rule: 109, 127, 145, then 163, which ends the loop. So three strokes
        // are drawn, the longest reaching x = 156, short of the margin at 176.
        const int y = kBand + 18 * (i + 1) - 5;
        if (y > 160) break;
        p.drawLine(24, y, 24 + lengths[i], y);
    }
    return pixmap;
}

}  // namespace tools
