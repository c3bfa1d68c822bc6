// QPainter drawing of printed pages.
#include "QtPrintCanvas.h"

#include "highlight/Highlighter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

namespace printing {

namespace {

// Measures fonts for the page layout and draws the laid-out pieces with a QPainter. pageMetrics
// supplies the cell sizes that place the text, and QtPrintCanvas measures the same fonts again on
// the painter's device. Both must get the same fonts and a device of the same resolution, or
// backgrounds and rows no longer match the grid.
QFont monospace(double points) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system font comes with a size of its own, so the wanted one is set again.
        font.setPointSizeF(points);
    }
    return font;
}

// Paper is white: system colour roles print as a light desktop shows them,
// whatever the screen's theme.
QColor printColor(platform::TColor c) {
    if (platform::isSystemColor(c)) {
        switch (c) {
        case platform::clWindow: return Qt::white;
        case platform::clHighlight: return QColor(0, 120, 215);
        case platform::clHighlightText: return Qt::white;
        case platform::clBtnFace: return QColor(240, 240, 240);
        case platform::clGrayText: return QColor(109, 109, 109);
        default: return Qt::black;
        }
    }
    // The lowest byte is red and the third is blue: 0x0000FF gives QColor(255, 0, 0).
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

PrintFonts defaultPrintFonts() { return {monospace(10), monospace(8)}; }

// Measures in the device's own units, so page must be in those units too. One "M" stands for every
// cell, which works because the fonts are monospace.
PageMetrics pageMetrics(QPaintDevice& device, const QRectF& page, const PrintFonts& fonts) {
    const QFontMetricsF text(fonts.text, &device);
    const QFontMetricsF header(fonts.header, &device);
    PageMetrics m;
    m.page = page;
    m.charWidth = text.horizontalAdvance(QLatin1Char('M'));
    m.lineHeight = text.lineSpacing();
    m.headerLineHeight = header.lineSpacing();
    m.gap = m.lineHeight / 2;
    return m;
}

QtPrintCanvas::QtPrintCanvas(QPainter& painter, const PrintFonts& fonts) : painter_(painter), fonts_(fonts) {
    const QFontMetricsF text(fonts_.text, painter_.device());
    ascent_ = text.ascent();
    lineHeight_ = text.lineSpacing();
    charWidth_ = text.horizontalAdvance(QLatin1Char('M'));
    headerHeight_ = QFontMetricsF(fonts_.header, painter_.device()).lineSpacing();
}

void QtPrintCanvas::drawText(double x, double top, const QString& text, std::uint8_t style, platform::TColor foreground,
                             platform::TColor background) {
    if (background != platform::clNone) {
        const QColor bg = printColor(background);
        // White is the paper itself and needs no fill. The width is one cell for each QString
        // unit, so tabs must already be expanded to blanks.
        if (bg != Qt::white) painter_.fillRect(QRectF(x, top, double(text.size()) * charWidth_, lineHeight_), bg);
    }
    QFont font = fonts_.text;
    font.setBold(style & highlight::fsBold);
    font.setItalic(style & highlight::fsItalic);
    font.setUnderline(style & highlight::fsUnderline);
    font.setStrikeOut(style & highlight::fsStrikeOut);
    painter_.setFont(font);
    painter_.setPen(printColor(foreground));
    // QPainter takes the baseline at this point, while callers pass the top of the row; the ascent
    // makes up the difference.
    painter_.drawText(QPointF(x, top + ascent_), text);
}

void QtPrintCanvas::drawHeaderFooterText(double top, double left, double right, const QString& leftPart,
                                         const QString& centrePart, const QString& rightPart) {
    painter_.setFont(fonts_.header);
    painter_.setPen(Qt::black);
    const QRectF line(left, top, right - left, headerHeight_);
    // The three parts share one rectangle and are not clipped, so a long part runs on past its
    // edge or into its neighbour instead of being cut.
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (!leftPart.isEmpty()) painter_.drawText(line, flags | Qt::AlignLeft, leftPart);
    if (!centrePart.isEmpty()) painter_.drawText(line, flags | Qt::AlignHCenter, centrePart);
    if (!rightPart.isEmpty()) painter_.drawText(line, flags | Qt::AlignRight, rightPart);
}

void QtPrintCanvas::drawRule(double y, double left, double right) {
    QPen pen(Qt::black);
    pen.setWidth(0);  // cosmetic: one device pixel
    painter_.setPen(pen);
    painter_.drawLine(QPointF(left, y), QPointF(right, y));
}

}  // namespace printing
