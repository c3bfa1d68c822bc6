// Snippet conversion: "|" stands for a line break.
#include "SnippetText.h"

namespace plugins {

QString snippetText(QStringView text, QStringView lineBreak) {
    QString out;
    out.reserve(text.size() + text.count(u'|') * (lineBreak.size() - 1));
    for (const QChar c : text) {
        if (c == u'|') out += lineBreak;
        else out += c;
    }
    return out;
}

}  // namespace plugins
