// Small steps of reading HTML markup as text: raw-text elements and where a tag ends.
#include "MarkupScan.h"

#include <algorithm>
#include <iterator>

namespace preview {

bool rawTextElement(QStringView name) {
    static const QStringView raw[] = {u"script", u"style", u"textarea", u"title", u"xmp"};
    return std::any_of(std::begin(raw), std::end(raw),
                       [&](QStringView r) { return name.compare(r, Qt::CaseInsensitive) == 0; });
}

qsizetype tagEnd(QStringView s, qsizetype i) {
    QChar quote;
    for (++i; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // Only a quote that starts a value counts: "it's" in a bare word does not.
            if (s[i - 1] == u'=' || (s[i - 1].isSpace() && i >= 2 && s[i - 2] == u'=')) quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return s.size();
}

}  // namespace preview
