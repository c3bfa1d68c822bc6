// Flattens tables nested too deep for the text layout.
#include "TableDepth.h"

#include <QStringView>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

enum class TableTag { None, Table, Row, Cell, Part };

TableTag tableTag(QStringView name) {
    const auto is = [&](QStringView n) { return name.compare(n, Qt::CaseInsensitive) == 0; };
    if (is(u"table")) return TableTag::Table;
    if (is(u"tr")) return TableTag::Row;
    if (is(u"td") || is(u"th")) return TableTag::Cell;
    if (is(u"tbody") || is(u"thead") || is(u"tfoot") || is(u"caption") || is(u"colgroup") || is(u"col"))
        return TableTag::Part;
    return TableTag::None;
}

// Elements whose content is not markup: a "<table" in them is text.
bool rawTextElement(QStringView name) {
    static const QStringView raw[] = {u"script", u"style", u"textarea", u"title", u"xmp"};
    return std::any_of(std::begin(raw), std::end(raw),
                       [&](QStringView r) { return name.compare(r, Qt::CaseInsensitive) == 0; });
}

// Just behind the '>' that ends the tag starting at i, or the end; a '>' in
// a quoted attribute value does not end it.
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

}  // namespace

QString withTablesFlattenedBeyond(const QString& html, int maxDepth) {
    const QStringView s(html);
    // Most pages have fewer tables than that in all: nothing can lie too deep.
    if (s.count(u"<table", Qt::CaseInsensitive) <= maxDepth) return html;

    QString out;
    bool flattened = false;
    qsizetype copied = 0;  // s before this is in out, or needs no copy while nothing was flattened
    int depth = 0;
    for (qsizetype i = 0; (i = s.indexOf(u'<', i)) >= 0;) {
        if (s.mid(i, 4) == u"<!--") {
            const qsizetype end = s.indexOf(u"-->", i + 4);
            i = end < 0 ? s.size() : end + 3;
            continue;
        }
        const bool closing = i + 1 < s.size() && s[i + 1] == u'/';
        qsizetype nameEnd = i + (closing ? 2 : 1);
        while (nameEnd < s.size() && s[nameEnd].isLetterOrNumber()) ++nameEnd;
        const QStringView name = s.mid(i + (closing ? 2 : 1), nameEnd - i - (closing ? 2 : 1));
        if (name.isEmpty()) {
            ++i;  // a '<' that starts no tag
            continue;
        }
        const qsizetype end = tagEnd(s, i);
        if (!closing && rawTextElement(name)) {
            const qsizetype close = s.indexOf(QStringLiteral("</") + name.toString(), end, Qt::CaseInsensitive);
            i = close < 0 ? s.size() : close;
            continue;
        }
        const TableTag tag = tableTag(name);
        // The depth of the table this tag belongs to.
        int level = depth;
        if (tag == TableTag::Table && !closing) level = ++depth;
        if (tag == TableTag::Table && closing) depth = std::max(0, depth - 1);
        if (tag != TableTag::None && level > maxDepth) {
            if (!flattened) out.reserve(html.size());
            flattened = true;
            out.append(s.mid(copied, i - copied));
            out.append(tag == TableTag::Cell ? QStringView(u" ") : tag == TableTag::Part ? QStringView() : QStringView(u"<br>"));
            copied = end;
        }
        i = end;
    }
    if (!flattened) return html;
    out.append(s.mid(copied));
    return out;
}

}  // namespace platform
