// Finds the lines of a page's source around a text change, for a local parse.
#include "SourceRegion.h"

#include <QString>

#include <algorithm>

namespace preview {

namespace {

// Beyond these a page is parsed whole anyway.
constexpr qsizetype kMaxChange = 4 * 1024;
constexpr qsizetype kMaxReach = 16 * 1024;
constexpr qsizetype kMaxContext = 64 * 1024;  // the head is parsed with every region

bool plainText(QStringView s) {
    return std::none_of(s.begin(), s.end(), [](QChar c) { return c == u'<' || c == u'>' || c == u'"' || c == u'\''; });
}

// Whether a block element starts at i: inline content before it cannot run on into it.
bool opensBlock(QStringView s, qsizetype i) {
    static const QStringView blocks[] = {u"p",  u"div", u"h1", u"h2",  u"h3",         u"h4",     u"h5",    u"h6",
                                         u"ul", u"ol",  u"dl", u"pre", u"blockquote", u"center", u"table", u"hr"};
    if (i >= s.size() || s[i] != u'<') return false;
    qsizetype end = i + 1;
    while (end < s.size() && s[end].isLetterOrNumber()) ++end;
    if (end >= s.size() || !(s[end] == u'>' || s[end] == u'/' || s[end].isSpace())) return false;
    const QStringView name = s.mid(i + 1, end - i - 1);
    return std::any_of(std::begin(blocks), std::end(blocks),
                       [&](QStringView b) { return name.compare(b, Qt::CaseInsensitive) == 0; });
}

// Just behind the '>' of the body's start tag, or -1.
qsizetype bodyContentStart(QStringView s, qsizetype before) {
    for (qsizetype at = 0; (at = s.indexOf(u"<body", at, Qt::CaseInsensitive)) >= 0 && at < before; at += 5) {
        const qsizetype next = at + 5;
        if (next < s.size() && s[next] != u'>' && !s[next].isSpace()) continue;  // <bodyx>
        const qsizetype close = s.indexOf(u'>', next);
        return close < 0 ? -1 : close + 1;
    }
    return -1;
}

// Whether position at lies in text at the markup's own level: not in a
// tag, a comment, or an element whose content is not markup (from is
// where the body's content starts).
bool inPlainText(QStringView s, qsizetype from, qsizetype at) {
    struct Raw {
        QStringView name, close;
    };
    static const Raw rawElements[] = {{u"script", u"</script"}, {u"style", u"</style"},       {u"textarea", u"</textarea"},
                                      {u"title", u"</title"},   {u"xmp", u"</xmp"},           {u"plaintext", u"</plaintext"}};
    for (qsizetype i = from; (i = s.indexOf(u'<', i)) >= 0 && i < at;) {
        if (s.mid(i, 4) == u"<!--") {
            const qsizetype end = s.indexOf(u"-->", i + 4);
            if (end < 0 || end + 3 > at) return false;
            i = end + 3;
            continue;
        }
        const qsizetype tagEnd = s.indexOf(u'>', i);
        if (tagEnd < 0 || tagEnd >= at) return false;  // in a tag (or behind a stray '<', which is rare enough)
        for (const Raw& raw : rawElements) {
            const qsizetype name = i + 1, behind = name + raw.name.size();
            if (behind < s.size() && s.mid(name, raw.name.size()).compare(raw.name, Qt::CaseInsensitive) == 0 &&
                (s[behind] == u'>' || s[behind].isSpace())) {
                const qsizetype close = s.indexOf(raw.close, behind, Qt::CaseInsensitive);
                if (close < 0 || close >= at) return false;
                i = close;
                break;
            }
        }
        i = std::max(i + 1, tagEnd + 1);
    }
    return true;
}

}  // namespace

std::optional<SourceRegion> changedRegion(QStringView before, QStringView after) {
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype p = 0;
    while (p < common && before[p] == after[p]) ++p;
    qsizetype q = 0;
    while (q < common - p && before[before.size() - 1 - q] == after[after.size() - 1 - q]) ++q;
    const QStringView removed = before.mid(p, before.size() - q - p), added = after.mid(p, after.size() - q - p);
    if (removed.isEmpty() && added.isEmpty()) return std::nullopt;
    if (removed.size() > kMaxChange || added.size() > kMaxChange || !plainText(removed) || !plainText(added))
        return std::nullopt;

    SourceRegion r;
    r.contextEnd = bodyContentStart(after, p);
    if (r.contextEnd < 0 || r.contextEnd > p || r.contextEnd > kMaxContext || !inPlainText(after, r.contextEnd, p))
        return std::nullopt;
    // Back to a line that opens an element, within the body. (The body's
    // start tag is at least six characters long, so no search runs from before 0.)
    qsizetype a = after.lastIndexOf(u'\n', p - 1) + 1;
    while (!opensBlock(after, a)) {
        if (a <= r.contextEnd || p - a > kMaxReach) return std::nullopt;
        a = after.lastIndexOf(u'\n', a - 2) + 1;
    }
    if (a < r.contextEnd) return std::nullopt;
    r.start = a;
    // On to the next such line behind the change, or the end of the page.
    const qsizetype changeEnd = after.size() - q;
    qsizetype b = a;
    for (;;) {
        const qsizetype nl = after.indexOf(u'\n', b);
        b = nl < 0 ? after.size() : nl + 1;
        if (b - changeEnd > kMaxReach) return std::nullopt;
        if (nl < 0 || (b >= changeEnd && opensBlock(after, b))) break;
    }
    r.endAfter = b;
    r.endBefore = b - after.size() + before.size();
    return r;
}

}  // namespace preview
