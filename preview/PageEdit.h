// Changes between two parsed pages, so that a page on screen can be brought up to date in place.
#pragma once

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <optional>
#include <vector>

class QTextDocument;

namespace preview {

// The blocks of a page that differ from the page before, as values that
// any thread may hand to another: applied to the page before, it gives the
// page after without laying out the rest again.
struct PageEdit {
    struct Run {
        QString text;
        QTextCharFormat format;
    };
    struct Block {
        QTextBlockFormat format;
        QTextCharFormat charFormat;
        std::vector<Run> runs;
    };
    int from = 0;  // where the first block replaced starts
    int to = 0;    // where the text of the last one ends
    int firstBlock = 0, lastBlock = 0;  // the numbers of the new blocks
    std::vector<Block> blocks;

    // The edit that turns before into after, or none when that cannot be
    // done in place (a change of the page as a whole, in a table or frame,
    // or too big to be worth it). An empty edit when they are the same.
    static std::optional<PageEdit> between(const QTextDocument& before, const QTextDocument& after);
    // The edit that replaces the blocks of before that oldPart shows (found
    // exactly once, whole, in plain blocks) by the blocks of newPart: for a
    // part of a page parsed on its own, old and new. Each part starts with
    // a marker block, and ends with one where markedEnd; those are left out.
    static std::optional<PageEdit> replacing(const QTextDocument& before, const QTextDocument& oldPart,
                                             const QTextDocument& newPart, const QString& marker, bool markedEnd);
    void applyTo(QTextDocument& doc) const;
    // Whether applying it to the page before gave edited the same as after.
    bool gave(const QTextDocument& edited, const QTextDocument& after) const;
    bool empty() const { return blocks.empty(); }
};

// Whether two pages show the same: blocks, formats, frames and list numbers.
bool samePage(const QTextDocument& a, const QTextDocument& b);

}  // namespace preview
