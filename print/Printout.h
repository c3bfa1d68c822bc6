// The print engine: lays a text out in pages and paints them one at a time.
#pragma once

#include "PageMetrics.h"
#include "PrintCanvas.h"
#include "PrintMoment.h"
#include "highlight/Highlighter.h"
#include "platform/textfile/CodePage.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace printing {

// Text prints in a monospace font on a grid of cells: a character takes one
// cell, a tab runs to the next tab stop of its line. Header and footer lines
// take the top and the bottom of every page. Only the start of each page is
// kept, so memory does not grow with the number of pages; a page is laid out
// again when it is painted.
class Printout {
public:
    // The text to print, as the editor holds it, in its code page. Lines end
    // at LF or CR LF; a final line break adds no empty line.
    void setLines(QByteArray text, platform::CodePage codePage);

    QStringList Header;
    QStringList Footer;
    bool BlackAndWhite = false;       // highlighter styles without colours
    highlight::Highlighter* highlighter = nullptr;  // none: plain text
    bool LineNumbers = false;
    bool Wrap = true;                 // off: lines are cut at the right margin
    int TabWidth = 8;
    QString Title;
    PrintMoment Moment;

    // Lays the pages out for the page measures; the number of pages. A text
    // without lines has none.
    int layout(const PageMetrics& metrics);
    int pageCount() const { return int(pages_.size()); }
    int lineCount() const { return lineCount_; }
    // Paints page (from 1) of the last layout.
    void paintPage(int page, PrintCanvas& canvas);

private:
    struct PageStart {
        std::size_t lineOffset;  // where its first line starts in the text
        int line;                // that line, from 0
        std::size_t byte;        // where its first row starts in that line
        int column;              // the line's column there
    };
    struct Row {
        std::size_t begin, end;  // bytes of the line printed on the row
        int column;              // the line's column at begin
        bool first;              // the line's first row
    };

    // Lays out the row that starts at begin and column col of a line (trailing
    // blanks already cut off): sets rowEnd and col, and returns where the next
    // row starts (the line's length after its last row).
    std::size_t wrapRow(std::string_view line, std::size_t begin, int& col, std::size_t& rowEnd) const;
    std::size_t charLength(std::string_view line, std::size_t pos) const;
    // The line that starts at offset, without its break; next is set to the
    // start of the following line.
    std::string_view lineAt(std::size_t offset, std::size_t& next) const;
    static std::size_t printedLength(std::string_view line);

    void paintHeaderFooter(int page, PrintCanvas& canvas) const;
    void paintRowPiece(PrintCanvas& canvas, double top, const Row& row, std::string_view line, std::size_t from,
                       std::size_t to, const highlight::HighlighterAttributes* attr) const;
    // Moves the lexing on to the state before line.
    void lexUpTo(int line);

    QByteArray text_;
    platform::CodePage codePage_ = platform::CodePage::Utf8;
    int lineCount_ = 0;
    std::vector<PageStart> pages_;

    PageMetrics metrics_;
    int columns_ = 1;
    int rowsPerPage_ = 1;
    int digits_ = 1;
    double textLeft_ = 0;
    double bodyTop_ = 0;

    // How far the highlighter has been run: the state before line.
    struct LexCursor {
        const highlight::Highlighter* highlighter = nullptr;
        int line = 0;
        std::size_t offset = 0;
        std::uint32_t range = 0;
    } lex_;
};

}  // namespace printing
