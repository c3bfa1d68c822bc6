// History lists: move-to-front without regard to letter case, CR LF joined.
#include "SearchHistory.h"

#include <QRegularExpression>

namespace search {

void rememberInHistory(QStringList& entries, const QString& text) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0) {
            entries.removeAt(i);
            break;
        }
    }
    entries.prepend(text);
}

QString historyText(const QStringList& entries) { return entries.mid(0, kHistoryLength).join(QStringLiteral("\r\n")); }

QStringList historyEntries(const QString& text) {
    if (text.isEmpty()) return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList out = text.split(lineBreak);
    // A break at the end closes the last entry; it starts no empty one.
    if (out.last().isEmpty()) out.removeLast();
    return out;
}

}  // namespace search
