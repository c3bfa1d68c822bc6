// The most-recently-used lists of search and replacement texts.
#pragma once

#include <QString>
#include <QStringList>

namespace search {

constexpr int kHistoryLength = 10;

// Puts text first; an entry equal to it but for letter case goes.
void rememberInHistory(QStringList& entries, const QString& text);
// At most kHistoryLength entries, newest first, joined with CR LF.
QString historyText(const QStringList& entries);
// The entries of a history text, split at its line breaks.
QStringList historyEntries(const QString& text);

}  // namespace search
