// Finds runs of text without break opportunities between the tags of a page and breaks or shortens them.
#include "LongRuns.h"
#include "MarkupScan.h"

#include <QStringView>

#include <algorithm>
#include <iterator>

namespace preview {

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

// Where the markup starting at the '<' at i ends (a tag with the content of a
// raw-text element, a comment), or i itself when the '<' starts none.
qsizetype markupEnd(QStringView s, qsizetype i) {
    if (s.mid(i, 4) == u"<!--") {
        const qsizetype end = s.indexOf(u"-->", i + 4);
        return end < 0 ? s.size() : end + 3;
    }
    const bool closing = i + 1 < s.size() && s[i + 1] == u'/';
    const qsizetype nameStart = i + (closing ? 2 : 1);
    qsizetype nameEnd = nameStart;
    while (nameEnd < s.size() && (s[nameEnd].isLetterOrNumber() || s[nameEnd] == u'!' || s[nameEnd] == u'?')) ++nameEnd;
    const QStringView name = s.mid(nameStart, nameEnd - nameStart);
    if (name.isEmpty()) return i;
    qsizetype end = tagEnd(s, i);
    if (!closing && rawTextElement(name)) {
        const qsizetype close = s.indexOf(QStringLiteral("</") + name.toString(), end, Qt::CaseInsensitive);
        end = close < 0 ? s.size() : close;
    }
    return end;
}

// The end of an entity ("&amp;", "&#x41;") starting at i, or i when there is none.
qsizetype entityEnd(QStringView s, qsizetype i) {
    qsizetype k = i + 1;
    while (k < s.size() && k - i <= 32 && (s[k].isLetterOrNumber() || s[k] == u'#')) ++k;
    return k < s.size() && s[k] == u';' && k > i + 1 ? k + 1 : i;
}

// Copies the run s[from, to) (no white space, no markup) into out, broken
// every kMaxRun characters (an entity counts as one and is never split) and
// with its middle left out when it is longer than kMaxRunShown.
void appendRun(QStringView s, qsizetype from, qsizetype to, QString& out) {
    // The run's characters as units: the start of each one.
    const auto next = [&](qsizetype at) {
        if (s[at] == u'&') {
            const qsizetype end = entityEnd(s, at);
            if (end > at) return end;
        }
        // A surrogate pair is one character.
        return at + (s[at].isHighSurrogate() && at + 1 < to && s[at + 1].isLowSurrogate() ? 2 : 1);
    };
    qsizetype count = 0;
    for (qsizetype at = from; at < to; at = next(at)) ++count;
    const qsizetype head = count > kMaxRunShown ? kMaxRunShown / 2 : count;
    const qsizetype tailFrom = count > kMaxRunShown ? count - kMaxRunShown / 2 : count;
    qsizetype index = 0, inPiece = 0;
    for (qsizetype at = from; at < to; ++index) {
        const qsizetype end = next(at);
        if (index == head && head < tailFrom) {
            out += QStringLiteral(" … [%1] … ").arg(tailFrom - head);
            inPiece = 0;
        }
        if (index < head || index >= tailFrom) {
            if (inPiece == kMaxRun) {
                out += kZeroWidthSpace;
                inPiece = 0;
            }
            out.append(s.mid(at, end - at));
            ++inPiece;
        }
        at = end;
    }
}

}  // namespace

QString withLongRunsBroken(const QString& html) {
    const QStringView s(html);
    // Quick way out: most pages have no run near the bound.
    {
        qsizetype run = 0;
        bool any = false;
        for (const QChar c : s) {
            run = (c.isSpace() || c == u'<' || c == u'>') ? 0 : run + 1;
            if (run > kMaxRun) {
                any = true;
                break;
            }
        }
        if (!any) return html;
    }
    QString out;
    out.reserve(html.size() + html.size() / kMaxRun + 16);
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'<') {
            const qsizetype end = markupEnd(s, i);
            if (end > i) {
                out.append(s.mid(i, end - i));
                i = end;
                continue;
            }
        }
        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        // A run: up to white space or markup ('<' that starts none is part of the text).
        qsizetype end = i + 1;
        while (end < s.size() && !s[end].isSpace() && !(s[end] == u'<' && markupEnd(s, end) > end)) ++end;
        if (end - i > kMaxRun) appendRun(s, i, end, out);
        else out.append(s.mid(i, end - i));
        i = end;
    }
    return out;
}

QString withoutAddedBreaks(QString text) { return text.remove(kZeroWidthSpace); }

}  // namespace preview
