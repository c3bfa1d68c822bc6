// Keeps the tables of a page shallow enough for Qt's text layout, which recurses per nested table.
#pragma once

#include <QString>

namespace platform {

// Tables nested deeper than this are shown as text: Qt lays out every
// level twice over, so each level doubles the time (16 deep took seconds).
constexpr int kMaxTableDepth = 8;

// The page as it is when no table lies more than maxDepth tables deep
// (nothing is copied then). Otherwise the tags that would open, close or
// divide a table deeper than that are taken out: a cell becomes a blank, a
// row or a table a line break, other table parts nothing, and their text and other markup stay. Tags
// in comments, in quoted attribute values and in script, style and the like
// are not counted.
QString withTablesFlattenedBeyond(const QString& html, int maxDepth = kMaxTableDepth);

}  // namespace platform
