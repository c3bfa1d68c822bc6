// The texts the search, replace and confirmation dialogs show, per interface language.
#pragma once

#include "core/Language.h"

#include <QString>

namespace search {

struct SearchDialogTexts {
    QString searchTitle, replaceTitle;
    QString label1, label2, options, caseSensitive, wholeWords, fromCursor, selectedOnly, direction, forward,
        backward, ok, cancel;
};

struct ConfirmTexts {
    QString title, yes, no, cancel, yesToAll;
    // One "%s": the searched text.
    QString questionFormat;
};

// Shown while a long replace run works, and when nothing was found.
struct RunTexts {
    QString progressLabel, cancel, notFound;
    // Go to line: the box's title and its label (%1 the last line).
    QString goToLineTitle, goToLineLabel;
};

// The dialogs' designed captions, shown until a language is applied.
const SearchDialogTexts& designSearchDialogTexts();
const ConfirmTexts& designConfirmTexts();

const SearchDialogTexts& searchDialogTexts(core::Language language);
const ConfirmTexts& confirmTexts(core::Language language);
const RunTexts& runTexts(core::Language language);

}  // namespace search
