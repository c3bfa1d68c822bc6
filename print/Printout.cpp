// Page layout and painting of the print engine.
#include "Printout.h"

#include "HeaderFooter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace printing {

namespace {

// Splits a byte text into pages on a grid of character cells and paints a single page on a
// PrintCanvas on request. setLines stores the bytes and counts the lines, layout derives the grid
// from the measures and records where each page starts, and paintPage picks up one of those
// records and repeats the same row breaking. Both passes must therefore see the same text, Wrap,
// TabWidth, LineNumbers, Header and Footer; a change to one of them needs a new layout before
// painting. With a highlighter, lex_ carries its range state from line to line, so pages painted
// in ascending order go on from the last one.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Divides by ten until one digit is left: 999 gives 3, 1000 gives 4, and 0 gives 1 because the
// count starts there.
int digitsOf(int n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// How many whole units of size fit into length; at least one.
int fitting(double length, double size) {
    if (size <= 0) return 1;
    // The small addition saves an exact fit that rounding left just short: 79.9999999999 counts as
    // 80, not 79. A negative length, as when header and footer fill the page, still gives 1.
    return std::max(1, int(std::floor(length / size + 1e-9)));
}

}  // namespace

// Drops the pages and the lexer state along with the old text, since both hold offsets into it.
// pageCount() is then 0 and paintPage paints nothing until layout runs.
void Printout::setLines(QByteArray text, platform::CodePage codePage) {
    text_ = std::move(text);
    codePage_ = codePage;
    pages_.clear();
    lex_ = {};
    lineCount_ = 0;
    if (text_.isEmpty()) return;
    const char* p = text_.constData();
    const char* end = p + text_.size();
    // A last line without a break counts in advance: "a\nb" gives 1 + 1 = 2, and "a\nb\n" gives 0
    // + 2 = 2. back() needs the early return for an empty text above.
    int n = text_.back() == '\n' ? 0 : 1;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p))))) {
        ++n;
        ++p;
    }
    lineCount_ = n;
}

// The view points into text_, so it holds only until the text is replaced. offset must not lie
// past the end of the text.
std::string_view Printout::lineAt(std::size_t offset, std::size_t& next) const {
    const std::size_t size = std::size_t(text_.size());
    const char* data = text_.constData();
    const char* nl = static_cast<const char*>(std::memchr(data + offset, '\n', size - offset));
    std::size_t end = nl ? std::size_t(nl - data) : size;
    next = nl ? end + 1 : size;
    // end > offset keeps an empty line from looking at the byte before its own start. A CR at the
    // end of the text without an LF stays in the line.
    if (nl && end > offset && data[end - 1] == '\r') --end;
    return std::string_view(data + offset, end - offset);
}

std::size_t Printout::printedLength(std::string_view line) {
    std::size_t n = line.size();
    while (n > 0 && isBlank(line[n - 1])) --n;
    return n;
}

// Gives the bytes of the character at pos, at least 1 and never past the line's end, so loops that
// step by it always move on. A UTF-8 sequence broken off early counts up to the break: E2 82 41
// gives 2, and 41 starts the next character. A stray continuation byte counts as 1.
std::size_t Printout::charLength(std::string_view line, std::size_t pos) const {
    const auto b = static_cast<unsigned char>(line[pos]);
    if (codePage_ != platform::CodePage::Utf8 || b < 0xC0) return 1;
    const std::size_t n = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    for (std::size_t i = 1; i < n; ++i)
        if (pos + i >= line.size() || (static_cast<unsigned char>(line[pos + i]) & 0xC0) != 0x80) return i;
    return n;
}

// Walks the row cell by cell, remembering the last word start, and goes back to it when a
// character no longer fits. With 10 columns, "hello world foo" overflows at the "d" (byte 10), so
// the row ends at 5 and the next starts at 6. col counts from the start of the line, not of the
// row, so tab stops stay those of the line on continued rows.
std::size_t Printout::wrapRow(std::string_view line, std::size_t begin, int& col, std::size_t& rowEnd) const {
    const int startCol = col;
    std::size_t pos = begin;
    std::size_t breakAt = 0;  // the start of the row's last word after a blank
    int breakCol = 0;
    auto endRowAt = [&](std::size_t end) {
        // The blanks before a break end the row unprinted.
        rowEnd = end;
        while (rowEnd > begin && isBlank(line[rowEnd - 1])) --rowEnd;
    };
    while (pos < line.size()) {
        const char c = line[pos];
        const int w = c == '\t' ? TabWidth - col % TabWidth : 1;
        // pos > begin lets the first character through even when it is wider than the row, such as
        // a tab on a narrow page. Without it the row would end where it began and the callers'
        // loops would not finish.
        if (pos > begin && col - startCol + w > columns_) {
            if (isBlank(c)) {
                // Breaks at these blanks; the next row starts after them.
                endRowAt(pos);
                // The skipped blanks still advance col, so tabs on the next row keep their stops.
                while (pos < line.size() && isBlank(line[pos])) {
                    col += line[pos] == '\t' ? TabWidth - col % TabWidth : 1;
                    ++pos;
                }
                return pos;
            }
            // After a blank, the word at pos can move down by itself, so the earlier break is not
            // used. With 6 columns, "a bcd ef" gives "a bcd" and "ef"; without this test "bcd"
            // would move down too.
            if (breakAt > begin && !isBlank(line[pos - 1])) {
                endRowAt(breakAt);
                // col has already run past the break, so it goes back to the column where the
                // moved word starts.
                col = breakCol;
                return breakAt;
            }
            endRowAt(pos);  // a word that starts here, or one longer than the row, cut
            return pos;
        }
        if (!isBlank(c) && pos > begin && isBlank(line[pos - 1])) {
            breakAt = pos;
            breakCol = col;
        }
        col += w;
        pos += charLength(line, pos);
    }
    rowEnd = line.size();
    return line.size();
}

// Needs the text set first, as lineCount_ decides the width of the line numbers and with it the
// columns left for text.
int Printout::layout(const PageMetrics& metrics) {
    metrics_ = metrics;
    const QRectF& page = metrics.page;
    const qsizetype nh = Header.size(), nf = Footer.size();
    bodyTop_ = page.top() + double(nh) * metrics.headerLineHeight + (nh > 0 ? metrics.gap : 0);
    const double bodyBottom = page.bottom() - double(nf) * metrics.headerLineHeight - (nf > 0 ? metrics.gap : 0);
    rowsPerPage_ = fitting(bodyBottom - bodyTop_, metrics.lineHeight);
    digits_ = digitsOf(lineCount_);
    // Two cells more than the digits hold the ": " after the number: 120 lines give 3 + 2 = 5
    // cells.
    const double numberWidth = LineNumbers ? (digits_ + 2) * metrics.charWidth : 0;
    textLeft_ = page.left() + numberWidth;
    columns_ = fitting(page.width() - numberWidth, metrics.charWidth);

    pages_.clear();
    int rowOnPage = 0;
    // Counts rows and records a start only for the first row of a page. With 3 rows a page, rows
    // 0, 3 and 6 start pages, and no empty page follows a full last one.
    auto row = [&](std::size_t lineOffset, int line, std::size_t byte, int col) {
        if (rowOnPage == 0) pages_.push_back({lineOffset, line, byte, col});
        if (++rowOnPage == rowsPerPage_) rowOnPage = 0;
    };
    std::size_t offset = 0;
    for (int line = 0; line < lineCount_; ++line) {
        std::size_t next;
        const std::string_view full = lineAt(offset, next);
        const std::string_view printed = full.substr(0, printedLength(full));
        // A line no longer in bytes than the row is wide, without tabs, takes one row.
        if (!Wrap || (printed.size() <= std::size_t(columns_) && !std::memchr(printed.data(), '\t', printed.size()))) {
            // Without tabs a line has at most as many cells as bytes, so the byte count is enough
            // to rule out a wrap. This spares most short lines the walk through wrapRow.
            row(offset, line, 0, 0);
        } else {
            std::size_t byte = 0;
            int col = 0;
            do {
                row(offset, line, byte, col);
                std::size_t rowEnd;
                byte = wrapRow(printed, byte, col, rowEnd);
            } while (byte < printed.size());
        }
        offset = next;
    }
    return pageCount();
}

void Printout::lexUpTo(int line) {
    if (lex_.highlighter != highlighter || lex_.line > line) lex_ = {highlighter, 0, 0, 0};
    while (lex_.line < line) {
        std::size_t next;
        const std::string_view full = lineAt(lex_.offset, next);
        // The state is set again for every line: the editor shows the same
        // highlighter and may run it between two pages.
        highlighter->SetRange(lex_.range);
        highlighter->StartLine(full, lex_.line + 1);
        while (!highlighter->AtLineEnd()) highlighter->NextToken();
        // The range is read only after the last token, because a token late in the line, such as
        // the start of a block comment, can change it.
        lex_.range = highlighter->GetRange();
        ++lex_.line;
        lex_.offset = next;
    }
}

void Printout::paintHeaderFooter(int page, PrintCanvas& canvas) const {
    const MacroValues values{page, pageCount(), Title, Moment.date, Moment.time};
    const QRectF& area = metrics_.page;
    const double hh = metrics_.headerLineHeight;
    auto paint = [&](const QString& text, double top) {
        // Expanded anew for each page, since the values include the page number.
        const HeaderFooterLine line = expandHeaderFooterLine(text, values);
        switch (line.kind) {
        case HeaderFooterLine::Kind::Blank: break;
        case HeaderFooterLine::Kind::Rule: {
            const double y = line.rule == HeaderFooterLine::RulePosition::Top      ? top
                             : line.rule == HeaderFooterLine::RulePosition::Bottom ? top + hh
                                                                                   : top + hh / 2;
            canvas.drawRule(y, area.left(), area.right());
            break;
        }
        case HeaderFooterLine::Kind::Text:
            canvas.drawHeaderFooterText(top, area.left(), area.right(), line.left, line.centre, line.right);
            break;
        }
    };
    for (qsizetype i = 0; i < Header.size(); ++i) paint(Header[i], area.top() + double(i) * hh);
    // The footer is placed upwards from the bottom edge: of two lines the first starts two heights
    // above it and the last one height above.
    for (qsizetype i = 0; i < Footer.size(); ++i) paint(Footer[i], area.bottom() - double(Footer.size() - i) * hh);
}

// Paints bytes from to to of a row in one style. It walks from the row's start to find the column
// of from, because tabs before it can take several cells.
void Printout::paintRowPiece(PrintCanvas& canvas, double top, const Row& row, std::string_view line,
                                std::size_t from, std::size_t to, const highlight::HighlighterAttributes* attr) const {
    int col = row.column;
    std::size_t pos = row.begin;
    while (pos < from) {
        col += line[pos] == '\t' ? TabWidth - col % TabWidth : 1;
        pos += charLength(line, pos);
    }
    const int startCol = col;
    std::string bytes;
    bool blank = true;
    while (pos < to) {
        const auto b = static_cast<unsigned char>(line[pos]);
        const std::size_t len = charLength(line, pos);
        if (b == '\t') {
            const int w = TabWidth - col % TabWidth;
            // Tabs become blanks so that the string has the same width as its cells, which the
            // canvas relies on for the background.
            bytes.append(std::size_t(w), ' ');
            col += w;
        } else {
            if (b < 0x20 || b == 0x7F) bytes += ' ';  // control characters print as blanks
            else bytes.append(line.data() + pos, len);
            blank = blank && b <= 0x20;
            ++col;
        }
        pos += len;
    }
    const std::uint8_t style = attr ? attr->Style : 0;
    platform::TColor foreground = platform::clBlack, background = platform::clNone;
    if (attr && !BlackAndWhite) {
        if (attr->Foreground != platform::clNone) foreground = attr->Foreground;
        background = attr->Background;
    }
    // Blanks show only when they have a background, so other blank pieces are not sent to the
    // canvas.
    if (blank && background == platform::clNone) return;
    const QString text = codePage_ == platform::CodePage::Utf8
                             ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
                             : platform::decode1252(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    // Both columns count from the start of the line, so their difference is the place on the row:
    // column 84 on a row that starts at 80 prints 4 cells in.
    canvas.drawText(textLeft_ + (startCol - row.column) * metrics_.charWidth, top, text, style, foreground, background);
}

void Printout::paintPage(int page, PrintCanvas& canvas) {
    if (page < 1 || page > pageCount()) return;
    paintHeaderFooter(page, canvas);

    const PageStart& start = pages_[std::size_t(page - 1)];
    int line = start.line;
    std::size_t offset = start.lineOffset;
    std::size_t byte = start.byte;
    int col = start.column;
    // The state before the whole line is needed even when the page starts in its middle, because
    // the line is always lexed from its first byte.
    if (highlighter) lexUpTo(line);

    const double lh = metrics_.lineHeight;
    int rowOnPage = 0;
    std::vector<Row> rows;
    while (rowOnPage < rowsPerPage_ && line < lineCount_) {
        std::size_t next;
        const std::string_view full = lineAt(offset, next);
        const std::string_view printed = full.substr(0, printedLength(full));

        // The rows of this line that go on this page.
        rows.clear();
        bool lineDone = false;
        // Runs at least once, since the outer loop leaves room for a row; rows.front() and
        // rows.back() below depend on that.
        while (int(rows.size()) < rowsPerPage_ - rowOnPage) {
            Row r{byte, printed.size(), col, byte == 0};
            if (Wrap) {
                byte = wrapRow(printed, byte, col, r.end);
            } else {
                // Cut at the right margin.
                int c = 0;
                std::size_t p = 0;
                while (p < printed.size()) {
                    const int w = printed[p] == '\t' ? TabWidth - c % TabWidth : 1;
                    if (c + w > columns_) break;
                    c += w;
                    p += charLength(printed, p);
                }
                r.end = p;
                // A cut line counts as finished after one row, just as layout counted it.
                byte = printed.size();
            }
            rows.push_back(r);
            if (byte >= printed.size()) {
                lineDone = true;
                break;
            }
        }

        const double top = bodyTop_ + rowOnPage * lh;
        if (LineNumbers && rows.front().first)
            canvas.drawText(metrics_.page.left(), top,
                            QString::number(line + 1).rightJustified(digits_) + QStringLiteral(": "), 0, platform::clBlack,
                            platform::clNone);
        if (highlighter) {
            highlighter->SetRange(lex_.range);
            highlighter->StartLine(full, line + 1);
            std::size_t first = 0;
            const std::size_t lastEnd = rows.back().end;
            while (!highlighter->AtLineEnd()) {
                const std::size_t ts = highlighter->TokenPos();
                const std::size_t te = ts + highlighter->TokenText().size();
                while (first < rows.size() && rows[first].end <= ts) ++first;
                // A token can span several rows and a row can hold several tokens, so each overlap
                // is painted by itself. A token at bytes 5 to 15 over rows 0 to 10 and 10 to 20
                // gives the pieces 5 to 10 and 10 to 15. Blanks dropped at a break or at the
                // line's end belong to no row and are left out.
                for (std::size_t k = first; k < rows.size() && rows[k].begin < te; ++k) {
                    const std::size_t a = std::max(ts, rows[k].begin), b = std::min(te, rows[k].end);
                    if (a < b)
                        paintRowPiece(canvas, top + double(k) * lh, rows[k], printed, a, b,
                                      highlighter->TokenAttributes());
                }
                // The state after a line is needed only when it ends on this page.
                if (!lineDone && te >= lastEnd) break;
                highlighter->NextToken();
            }
            // A line that runs on to the next page leaves lex_ at the state before it, so that
            // page can lex the same line again from its start.
            if (lineDone) {
                lex_.range = highlighter->GetRange();
                lex_.line = line + 1;
                lex_.offset = next;
            }
        } else {
            for (std::size_t k = 0; k < rows.size(); ++k)
                paintRowPiece(canvas, top + double(k) * lh, rows[k], printed, rows[k].begin, rows[k].end, nullptr);
        }

        rowOnPage += int(rows.size());
        // The page is full in the middle of a line; the rest is painted from the next page's own
        // start record.
        if (!lineDone) break;
        ++line;
        offset = next;
        byte = 0;
        col = 0;
    }
}

}  // namespace printing
