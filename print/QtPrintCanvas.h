// Draws the print engine's pages with a QPainter (printer, PDF, image).
#pragma once

#include "PageMetrics.h"
#include "PrintCanvas.h"

#include <QFont>

class QPainter;
class QPaintDevice;

namespace printing {

// The fonts of a printout: Courier New 10 points for the text, 8 points for
// header and footer, or the nearest monospace font installed.
struct PrintFonts {
    QFont text;
    QFont header;
};
PrintFonts defaultPrintFonts();

// The measures of the fonts on a device, for the page area given.
PageMetrics pageMetrics(QPaintDevice& device, const QRectF& page, const PrintFonts& fonts);

class QtPrintCanvas : public PrintCanvas {
public:
    QtPrintCanvas(QPainter& painter, const PrintFonts& fonts);

    void drawText(double x, double top, const QString& text, std::uint8_t style, platform::TColor foreground,
                  platform::TColor background) override;
    void drawHeaderFooterText(double top, double left, double right, const QString& leftPart,
                              const QString& centrePart, const QString& rightPart) override;
    void drawRule(double y, double left, double right) override;

private:
    QPainter& painter_;
    PrintFonts fonts_;
    double ascent_, lineHeight_, charWidth_, headerHeight_;
};

}  // namespace printing
