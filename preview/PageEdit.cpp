// Finds the blocks in which two parsed pages differ and replays them on the page on screen.
#include "PageEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

#include <unordered_map>

namespace preview {

namespace {

// Beyond this much changed text a new page is shown whole.
constexpr qsizetype kMaxEditChars = 64 * 1024;
constexpr int kMaxEditBlocks = 2000;

// Compares blocks of two pages. Formats are compared by their numbers in
// each page's table, each pair once; texts in one copy of each page's text.
class BlockComparer {
public:
    BlockComparer(const QTextDocument& a, const QTextDocument& b)
        : textA_(a.toRawText()), textB_(b.toRawText()), formatsA_(a.allFormats()), formatsB_(b.allFormats()) {}

    const QString& textA() const { return textA_; }
    const QString& textB() const { return textB_; }

    bool same(const QTextBlock& a, const QTextBlock& b) {
        // Positions are looked up in a tree: each once, and fragments by their lengths alone.
        const int length = a.length();
        if (length != b.length() || !sameFormat(a.blockFormatIndex(), b.blockFormatIndex()) ||
            !sameFormat(a.charFormatIndex(), b.charFormatIndex()) ||
            QStringView(textA_).mid(a.position(), length) != QStringView(textB_).mid(b.position(), length))
            return false;
        QTextBlock::iterator i = a.begin(), j = b.begin();
        for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
            const QTextFragment f = i.fragment(), g = j.fragment();
            if (f.length() != g.length() || !sameFormat(f.charFormatIndex(), g.charFormatIndex())) return false;
        }
        return i.atEnd() && j.atEnd() && !a.textList() == !b.textList();
    }

private:
    bool sameFormat(int ia, int ib) {
        if (ia < 0 || ib < 0 || ia >= formatsA_.size() || ib >= formatsB_.size()) return ia == ib;
        const auto key = (quint64(quint32(ia)) << 32) | quint32(ib);
        const auto found = known_.find(key);
        if (found != known_.end()) return found->second;
        return known_[key] = formatsA_[ia] == formatsB_[ib];
    }

    QString textA_, textB_;
    QList<QTextFormat> formatsA_, formatsB_;
    std::unordered_map<quint64, bool> known_;
};

bool sameFrames(const QTextFrame* a, const QTextFrame* b) {
    if (a->firstPosition() != b->firstPosition() || a->lastPosition() != b->lastPosition() ||
        a->frameFormat() != b->frameFormat())
        return false;
    const QList<QTextFrame*> ca = a->childFrames(), cb = b->childFrames();
    if (ca.size() != cb.size()) return false;
    for (qsizetype k = 0; k < ca.size(); ++k)
        if (!sameFrames(ca[k], cb[k])) return false;
    return true;
}

bool sameDocumentFormats(const QTextDocument& a, const QTextDocument& b) {
    return a.rootFrame()->frameFormat() == b.rootFrame()->frameFormat() &&
           a.metaInformation(QTextDocument::DocumentTitle) == b.metaInformation(QTextDocument::DocumentTitle) &&
           a.documentMargin() == b.documentMargin() && a.defaultFont() == b.defaultFont();
}

bool inRootFrame(const QTextDocument& doc, const QTextBlock& block) {
    return QTextCursor(block).currentFrame() == doc.rootFrame();
}

// Copies the blocks of page from x through block number last into the
// edit; false where one is not a plain block or they are too many.
bool takeBlocks(PageEdit& edit, const QTextDocument& page, QTextBlock x, int last) {
    qsizetype chars = 0;
    for (; x.isValid() && x.blockNumber() <= last; x = x.next()) {
        if (!inRootFrame(page, x) || x.textList() || (chars += x.length()) > kMaxEditChars) return false;
        PageEdit::Block block{x.blockFormat(), x.charFormat(), {}};
        for (QTextBlock::iterator it = x.begin(); !it.atEnd(); ++it)
            block.runs.push_back({it.fragment().text(), it.fragment().charFormat()});
        edit.blocks.push_back(std::move(block));
    }
    return !edit.blocks.empty();
}

}  // namespace

std::optional<PageEdit> PageEdit::between(const QTextDocument& before, const QTextDocument& after) {
    if (!sameDocumentFormats(before, after)) return std::nullopt;
    // The blocks alike from the start and from the end.
    BlockComparer alike(before, after);
    QTextBlock a = before.firstBlock(), b = after.firstBlock();
    int first = 0;
    for (; a.isValid() && b.isValid() && alike.same(a, b); a = a.next(), b = b.next()) ++first;
    const int nBefore = before.blockCount(), nAfter = after.blockCount();
    if (first == nBefore && first == nAfter) return PageEdit{};
    QTextBlock ea = before.lastBlock(), eb = after.lastBlock();
    int same = 0;
    while (same < nBefore - first && same < nAfter - first && alike.same(ea, eb)) {
        ea = ea.previous();
        eb = eb.previous();
        ++same;
    }
    // Blocks added or removed only: one alike block is replaced too, so that
    // both sides have a block to stand for.
    if (first == nBefore - same || first == nAfter - same) {
        if (first > 0) --first;
        else --same;
    }
    const int lastBefore = nBefore - same - 1, lastAfter = nAfter - same - 1;
    if (lastAfter - first >= kMaxEditBlocks || lastBefore - first >= kMaxEditBlocks) return std::nullopt;
    PageEdit edit;
    const QTextBlock from = before.findBlockByNumber(first), to = before.findBlockByNumber(lastBefore);
    edit.from = from.position();
    edit.to = to.position() + to.length() - 1;
    edit.firstBlock = first;
    edit.lastBlock = lastAfter;
    // Only plain blocks are edited in place: a list's numbers or a table's
    // cells may depend on blocks outside the edit.
    for (QTextBlock x = from;; x = x.next()) {
        if (!inRootFrame(before, x) || x.textList()) return std::nullopt;
        if (x == to) break;
    }
    if (!takeBlocks(edit, after, after.findBlockByNumber(first), lastAfter)) return std::nullopt;
    return edit;
}

std::optional<PageEdit> PageEdit::replacing(const QTextDocument& before, const QTextDocument& oldPart,
                                            const QTextDocument& newPart, const QString& marker, bool markedEnd) {
    if (!sameDocumentFormats(before, newPart)) return std::nullopt;
    // The blocks of a part between its markers, as numbers; none where a marker is not where it should be.
    const auto ownBlocks = [&](const QTextDocument& part) -> std::optional<std::pair<int, int>> {
        const int last = part.blockCount() - (markedEnd ? 2 : 1);
        if (last < 1 || part.firstBlock().text() != marker || (markedEnd && part.lastBlock().text() != marker))
            return std::nullopt;
        return std::pair{1, last};
    };
    const auto oldOwn = ownBlocks(oldPart), newOwn = ownBlocks(newPart);
    if (!oldOwn || !newOwn) return std::nullopt;
    const QTextBlock oldFirst = oldPart.findBlockByNumber(oldOwn->first);
    const QTextBlock oldLast = oldPart.findBlockByNumber(oldOwn->second);
    BlockComparer alike(before, oldPart);  // holds both texts
    const QString& all = alike.textA();
    const int partEnd = oldLast.position() + oldLast.length() - 1;
    const QStringView part = QStringView(alike.textB()).mid(oldFirst.position(), partEnd - oldFirst.position());
    if (part.isEmpty()) return std::nullopt;  // empty blocks alone cannot be told apart
    const QChar separator(QChar::ParagraphSeparator);
    qsizetype found = -1;
    for (qsizetype at = 0; (at = all.indexOf(part, at)) >= 0; ++at) {
        const qsizetype end = at + part.size();
        if ((at > 0 && all[at - 1] != separator) || (end < all.size() && all[end] != separator)) continue;
        if (found >= 0) return std::nullopt;  // twice: which one is meant is not known
        found = at;
    }
    if (found < 0) return std::nullopt;
    const QTextBlock first = before.findBlock(int(found));
    QTextBlock x = first, last;
    for (QTextBlock y = oldFirst; y.isValid() && y.blockNumber() <= oldOwn->second; y = y.next(), x = x.next()) {
        if (!x.isValid() || !inRootFrame(before, x) || x.textList() || !inRootFrame(oldPart, y) || !alike.same(x, y))
            return std::nullopt;
        last = x;
    }
    PageEdit edit;
    edit.from = first.position();
    edit.to = last.position() + last.length() - 1;
    edit.firstBlock = first.blockNumber();
    edit.lastBlock = edit.firstBlock + newOwn->second - newOwn->first;
    if (!takeBlocks(edit, newPart, newPart.findBlockByNumber(newOwn->first), newOwn->second)) return std::nullopt;
    return edit;
}

void PageEdit::applyTo(QTextDocument& doc) const {
    if (blocks.empty()) return;
    QTextCursor c(&doc);
    c.beginEditBlock();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const Block& block = blocks[k];
        if (k == 0) {
            c.setBlockFormat(block.format);
            c.setBlockCharFormat(block.charFormat);
        } else {
            c.insertBlock(block.format, block.charFormat);
        }
        for (const Run& run : block.runs) c.insertText(run.text, run.format);
    }
    c.endEditBlock();
}

bool samePage(const QTextDocument& a, const QTextDocument& b) {
    if (a.blockCount() != b.blockCount() || a.characterCount() != b.characterCount() || !sameDocumentFormats(a, b) ||
        !sameFrames(a.rootFrame(), b.rootFrame()))
        return false;
    BlockComparer alike(a, b);
    for (QTextBlock x = a.firstBlock(), y = b.firstBlock(); x.isValid(); x = x.next(), y = y.next()) {
        if (!alike.same(x, y)) return false;
        const QTextList *lx = x.textList(), *ly = y.textList();
        if (lx && (lx->format() != ly->format() || lx->count() != ly->count())) return false;
    }
    return true;
}

bool PageEdit::gave(const QTextDocument& edited, const QTextDocument& after) const {
    // Blocks before the edit were not touched, those behind it only moved:
    // the edit's own blocks and their neighbours tell whether it was exact.
    if (edited.blockCount() != after.blockCount() || edited.characterCount() != after.characterCount() ||
        !sameDocumentFormats(edited, after) || !sameFrames(edited.rootFrame(), after.rootFrame()))
        return false;
    BlockComparer alike(edited, after);
    const int last = std::min(lastBlock + 1, after.blockCount() - 1);
    for (int k = std::max(0, firstBlock - 1); k <= last; ++k)
        if (!alike.same(edited.findBlockByNumber(k), after.findBlockByNumber(k))) return false;
    return true;
}

}  // namespace preview
