// Keeps the tables of a page shallow enough for Qt's text layout, which recurses per nested table.
#pragma once

#include <QString>
#include <QStringView>

namespace preview {

// Qt lays out a table inside a table by recursion, and lays out each cell's
// content about twice for every level it lies deep: thousands of levels
// overflow the stack, and 100 KB of text 6 tables deep took six seconds.
// Tables are never kept deeper than this.
constexpr int kMaxTableDepth = 8;
// What a page may cost to lay out: characters (a tag counting as 4) times
// two for every table level beyond the first they lie in; about 2 µs each,
// so about a second at most.
constexpr qint64 kTableLayoutBudget = 512 * 1024;

// How many levels of tables of the page are kept: the most, up to
// kMaxTableDepth, whose cost stays within the budget.
int tableDepthToKeep(QStringView html);

// The page as it is when no table lies more than maxDepth tables deep
// (nothing is copied then). Otherwise the tags that would open, close or
// divide a table deeper than that become blanks: their text and other
// markup stay, as text of the cell at that depth. Tags in comments, in quoted
// attribute values and in script, style and the like are not counted.
QString withTablesFlattenedBeyond(const QString& html, int maxDepth);

// The page with its tables flattened beyond tableDepthToKeep.
QString withTablesBounded(const QString& html);

}  // namespace preview
