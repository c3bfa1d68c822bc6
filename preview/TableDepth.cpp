// Flattens tables nested too deep for the text layout.
#include "TableDepth.h"
#include "MarkupScan.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace preview {

namespace {

bool tableTag(QStringView name) {
    static const QStringView parts[] = {u"table", u"tr",      u"td",      u"th", u"tbody",
                                        u"thead", u"tfoot",   u"caption", u"colgroup", u"col"};
    return std::any_of(std::begin(parts), std::end(parts),
                       [&](QStringView p) { return name.compare(p, Qt::CaseInsensitive) == 0; });
}

// Calls tag(start, end, level, isTablePart, depthAfter) for each tag of the
// page, where level is the depth of the table a table part belongs to (a
// table's own tags count as inside it), else the depth of the tables around
// the tag, and depthAfter the depth of the text behind it.
template <typename Tag>
void walkTags(QStringView s, Tag&& tag) {
    int depth = 0;
    for (qsizetype i = 0; (i = s.indexOf(u'<', i)) >= 0;) {
        if (s.mid(i, 4) == u"<!--") {
            const qsizetype end = s.indexOf(u"-->", i + 4);
            i = end < 0 ? s.size() : end + 3;
            continue;
        }
        const bool closing = i + 1 < s.size() && s[i + 1] == u'/';
        const qsizetype nameStart = i + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < s.size() && s[nameEnd].isLetterOrNumber()) ++nameEnd;
        const QStringView name = s.mid(nameStart, nameEnd - nameStart);
        if (name.isEmpty()) {
            ++i;  // a '<' that starts no tag
            continue;
        }
        qsizetype end = tagEnd(s, i);
        if (!closing && rawTextElement(name)) {
            const qsizetype close = s.indexOf(QStringLiteral("</") + name.toString(), end, Qt::CaseInsensitive);
            end = close < 0 ? s.size() : close;
        }
        const bool part = tableTag(name);
        const bool table = name.compare(u"table", Qt::CaseInsensitive) == 0;
        int level = depth;
        if (table && !closing) level = ++depth;
        if (table && closing) depth = std::max(0, depth - 1);
        tag(i, end, level, part, depth);
        i = end;
    }
}

}  // namespace

int tableDepthToKeep(QStringView html) {
    if (!html.contains(u"<table", Qt::CaseInsensitive)) return kMaxTableDepth;
    // What lies at each depth: characters, a tag counting as 4.
    std::array<qint64, kMaxTableDepth + 2> weight{};
    qsizetype at = 0;
    int depth = 0;
    walkTags(html, [&](qsizetype start, qsizetype end, int level, bool, int depthAfter) {
        weight[std::min(depth, kMaxTableDepth + 1)] += start - at;  // the text before the tag
        weight[std::min(level, kMaxTableDepth + 1)] += 4;
        at = end;
        depth = depthAfter;
    });
    weight[std::min(depth, kMaxTableDepth + 1)] += html.size() - at;
    for (int keep = kMaxTableDepth; keep > 0; --keep) {
        qint64 cost = 0;
        for (int k = 1; k < int(weight.size()); ++k) cost += weight[k] << (std::min(k, keep) - 1);
        if (cost <= kTableLayoutBudget) return keep;
    }
    return 0;
}

QString withTablesFlattenedBeyond(const QString& html, int maxDepth) {
    QString out;
    bool flattened = false;
    qsizetype copied = 0;  // html before this is in out, or needs no copy while nothing was flattened
    walkTags(html, [&](qsizetype start, qsizetype end, int level, bool part, int) {
        if (!part || level <= maxDepth) return;
        if (!flattened) out.reserve(html.size());
        flattened = true;
        out.append(QStringView(html).mid(copied, start - copied)).append(u' ');
        copied = end;
    });
    if (!flattened) return html;
    out.append(QStringView(html).mid(copied));
    return out;
}

QString withTablesBounded(const QString& html) {
    if (!QStringView(html).contains(u"<table", Qt::CaseInsensitive)) return html;
    return withTablesFlattenedBeyond(html, tableDepthToKeep(html));
}

}  // namespace preview
