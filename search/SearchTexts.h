// The texts the search, replace and confirmation dialogs show, per interface language.
#pragma once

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

// Shown while a long replace run works.
struct ProgressTexts {
    QString label, cancel;
};

// The design's texts, kept for a language code without a table.
const SearchDialogTexts& designSearchDialogTexts();
const ConfirmTexts& designConfirmTexts();

// The table of "DE" or "US" (compared exactly), or nullptr.
const SearchDialogTexts* searchDialogTexts(const QString& languageCode);
const ConfirmTexts* confirmTexts(const QString& languageCode);
// English for any code but "DE".
const ProgressTexts& progressTexts(const QString& languageCode);

}  // namespace search
