// Gives long runs of text without a break opportunity places to break, so the text layout stays fast.
#pragma once

#include <QString>

namespace preview {

// Qt's line breaking looks for a break across a whole run that has none, for
// every line it fills: a 400 KB word took seconds, a 1 MB line of output
// most of a minute. Runs of text longer than this get a zero-width space
// (U+200B, a break opportunity that shows nothing) after every kMaxRun
// characters.
constexpr qsizetype kMaxRun = 256;
// Beyond this many characters a single run is not shown whole: its middle
// gives way to an ellipsis and a note of how much was left out (the text
// itself, in the editor or the output's source, is untouched).
constexpr qsizetype kMaxRunShown = 16 * 1024;

// The page with its long runs broken (nothing is copied when there are
// none). Only text between tags counts and changes: tags, attribute values,
// comments, entities and the content of script, style and the like stay as
// they are. A run ends at white space or a tag.
QString withLongRunsBroken(const QString& html);

// Text taken from such a page (a copy) without the breaks it was given.
QString withoutAddedBreaks(QString text);

}  // namespace preview
