// Records what the print engine draws, on a grid of one unit per cell and row.
#pragma once

#include "print/PrintCanvas.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

class PageRecorder : public printing::PrintCanvas {
public:
    struct Text {
        double x, top;
        QString text;
        std::uint8_t style;
        platform::TColor foreground, background;
    };
    struct HeaderFooter {
        double top, left, right;
        QString leftPart, centrePart, rightPart;
    };
    struct Rule {
        double y, left, right;
    };
    std::vector<Text> texts;
    std::vector<HeaderFooter> headerFooter;
    std::vector<Rule> rules;

    void drawText(double x, double top, const QString& text, std::uint8_t style, platform::TColor foreground,
                  platform::TColor background) override {
        texts.push_back({x, top, text, style, foreground, background});
    }
    void drawHeaderFooterText(double top, double left, double right, const QString& l, const QString& c,
                              const QString& r) override {
        headerFooter.push_back({top, left, right, l, c, r});
    }
    void drawRule(double y, double left, double right) override { rules.push_back({y, left, right}); }

    void clear() {
        texts.clear();
        headerFooter.clear();
        rules.clear();
    }

    // The text drawn, as rows of cells from row top and column left; cells
    // nothing was drawn in are blanks, rows end at their last drawn cell.
    QStringList grid(double top = 0, double left = 0) const {
        QStringList rows;
        for (const Text& t : texts) {
            const int row = int(std::lround(t.top - top));
            const int col = int(std::lround(t.x - left));
            while (rows.size() <= row) rows << QString();
            QString& r = rows[row];
            if (r.size() < col + t.text.size()) r = r.leftJustified(col + t.text.size());
            r.replace(col, t.text.size(), t.text);
        }
        return rows;
    }
};
