// Where two versions of an HTML page differ, widened to whole elements that can be parsed on their own.
#pragma once

#include <QStringView>

#include <optional>

namespace preview {

// The lines around a change between two versions of a page's source, from
// the start of a line that opens a block element to the start of the next
// such line behind the change (or the end). Only text changes qualify: a change
// that adds or removes markup characters may reach past its own lines.
struct SourceRegion {
    qsizetype contextEnd = 0;  // the head and the body's start tag end here: the region's context
    qsizetype start = 0;       // where the region starts in both versions
    qsizetype endBefore = 0;   // where it ends in the old version
    qsizetype endAfter = 0;    // and in the new one
};

// None when the versions are the same, when the change is not a plain text
// change inside the body, or when no cut is near enough to it.
std::optional<SourceRegion> changedRegion(QStringView before, QStringView after);

}  // namespace preview
