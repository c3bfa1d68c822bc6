// What the print engine draws a page onto: a printer, a PDF or a test's recorder.
#pragma once

#include "platform/palette/Color.h"

#include <QString>

#include <cstdint>

namespace printing {

class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    // A run of text in the text font, starting at x on the row whose top is
    // top. foreground is an RGB colour or a system role; background clNone
    // for none. style holds FontStyle bits.
    virtual void drawText(double x, double top, const QString& text, std::uint8_t style, platform::TColor foreground,
                          platform::TColor background) = 0;
    // One header or footer line in the header font, on the line whose top is
    // top: left part at left, centred part between left and right, right part
    // ending at right.
    virtual void drawHeaderFooterText(double top, double left, double right, const QString& leftPart,
                                      const QString& centrePart, const QString& rightPart) = 0;
    // A horizontal rule one device pixel thick.
    virtual void drawRule(double y, double left, double right) = 0;
};

}  // namespace printing
