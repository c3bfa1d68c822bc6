// The search state kept for the whole run of the program (never stored).
#pragma once

#include <QString>

namespace search {

struct SearchSettings {
    bool backwards = false;
    bool caseSensitive = false;
    bool fromCursor = false;
    bool selectedOnly = false;
    bool wholeWords = false;
    QString searchText;
    QString searchHistory;  // CR LF separated, newest first, at most ten
    QString replaceText;
    QString replaceHistory;
};

}  // namespace search
