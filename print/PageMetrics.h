// The measures a page is laid out with, in the device's units.
#pragma once

#include <QRectF>

namespace printing {

struct PageMetrics {
    QRectF page;                 // the area within the margins
    double charWidth = 1;        // one cell of the (monospace) text font
    double lineHeight = 1;       // one row of text
    double headerLineHeight = 1; // one header or footer line
    double gap = 0;              // between the header and the text, and the text and the footer
};

}  // namespace printing
