// The options and answers of the editor's search-and-replace operation.
#pragma once

#include <QFlags>

namespace search {

enum SearchOption {
    MatchCase = 1,
    WholeWord = 2,
    Backwards = 4,
    // From the start of the text (its end when backwards) instead of the caret.
    EntireScope = 8,
    // Only inside the selection; ignored when nothing is selected.
    SelectedOnly = 16,
    Replace = 32,
    // Every further occurrence of the scope, not only the first.
    ReplaceAll = 64,
    // Asks before each replacement.
    Prompt = 128,
    // From the caret, an occurrence that is the selection already does not
    // count: search again turning round goes on to the next one.
    PassSelected = 256,
};
Q_DECLARE_FLAGS(SearchOptionSet, SearchOption)

// What to do with one occurrence during a prompted replace run.
enum class ReplaceAction { raCancel, raSkip, raReplace, raReplaceAll };

}  // namespace search

Q_DECLARE_OPERATORS_FOR_FLAGS(search::SearchOptionSet)
