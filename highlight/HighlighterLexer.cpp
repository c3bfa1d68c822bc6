// Shows a highlighter's tokens in the editor: styles per attribute, lazy styling from stored line states.
#include "HighlighterLexer.h"

#include "platform/editor/CodeEditor.h"

#include "platform/palette/PaletteColor.h"

#include <Qsci/qsciscintilla.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace highlight {

namespace {
using Sci = QsciScintillaBase;
}  // namespace

HighlighterLexer::HighlighterLexer(QObject* parent) : EditorLexer(parent) {
    attributes_ = plain_.allAttributes();
    for (std::size_t i = 0; i < attributes_.size(); ++i) styleOf_[attributes_[i]] = char(styleFor(i));
}

void HighlighterLexer::setHighlighter(Highlighter* highlighter) {
    const bool wasPlain = highlighter_ == &plain_;
    highlighter_ = highlighter ? highlighter : &plain_;
    attributes_ = highlighter_->allAttributes();
    styleOf_.clear();
    for (std::size_t i = 0; i < attributes_.size(); ++i) styleOf_[attributes_[i]] = char(styleFor(i));
    applyStyles();
    if (QsciScintilla* ed = editor()) {
        // Plain text is style 0 throughout: what another highlighter styled goes back to it.
        if (highlighter_ == &plain_ && !wasPlain) {
            send(Sci::SCI_CLEARDOCUMENTSTYLE);
            hideLongLineTails(0, send(Sci::SCI_GETLENGTH));
        }
        // Everything is unstyled again; only the screen gets lexed now.
        ed->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        ed->viewport()->update();
    }
}

void HighlighterLexer::applyStyles() {
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        const int style = styleFor(i);
        setColor(defaultColor(style), style);
        setPaper(defaultPaper(style), style);
        setFont(defaultFont(style), style);
    }
}

const HighlighterAttributes* HighlighterLexer::attributeOf(int style) const {
    const int index = style < 32 ? style : style - 8;
    if ((style >= 32 && style < 40) || index < 0 || std::size_t(index) >= attributes_.size()) return nullptr;
    return attributes_[std::size_t(index)];
}

QString HighlighterLexer::description(int style) const {
    const HighlighterAttributes* a = attributeOf(style);
    return a ? (a->Name.isEmpty() ? QStringLiteral("Style %1").arg(style) : a->Name) : QString();
}

QColor HighlighterLexer::defaultColor(int style) const {
    const HighlighterAttributes* a = attributeOf(style);
    const QColor text = QGuiApplication::palette().color(QPalette::Text);
    return a ? platform::resolveColor(a->Foreground, text) : text;
}

QColor HighlighterLexer::defaultPaper(int style) const {
    const HighlighterAttributes* a = attributeOf(style);
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    return a ? platform::resolveColor(a->Background, base) : base;
}

QFont HighlighterLexer::defaultFont(int style) const {
    QFont f = baseFont_;
    if (const HighlighterAttributes* a = attributeOf(style)) {
        f.setBold(a->Style & fsBold);
        f.setItalic(a->Style & fsItalic);
        f.setUnderline(a->Style & fsUnderline);
        f.setStrikeOut(a->Style & fsStrikeOut);
    }
    return f;
}

std::size_t HighlighterLexer::shownLength(const char* line, std::size_t length) {
    std::size_t shown = std::min(length, kShownLineBytes);
    while (shown < length && shown > 0 && (static_cast<unsigned char>(line[shown]) & 0xC0) == 0x80) --shown;
    return shown;
}

std::size_t HighlighterLexer::windowStartFor(std::size_t caretOffset) {
    constexpr std::size_t step = kShownLineBytes / 2, margin = kShownLineBytes / 4;
    return caretOffset < margin ? 0 : (caretOffset - margin) / step * step;
}

namespace {
// Where a window whose start is at p ends, and how far its start moves to a
// character's first byte; rest is what the line has from p on.
std::pair<std::size_t, std::size_t> windowAt(const char* p, std::size_t rest) {
    std::size_t skip = 0;
    while (skip < 3 && skip < rest && (static_cast<unsigned char>(p[skip]) & 0xC0) == 0x80) ++skip;
    return {skip, skip + HighlighterLexer::shownLength(p + skip, rest - skip)};
}
}  // namespace

long HighlighterLexer::send(unsigned msg, unsigned long w, long l) const { return editor()->SendScintilla(msg, w, l); }

HighlighterLexer::Window HighlighterLexer::shownWindow(long line, long lineStart, long lineEnd) const {
    const long length = lineEnd - lineStart;
    if (length <= long(kWholeLineBytes)) return {lineStart, lineEnd};
    long start = line == caretWindow_.line ? long(caretWindow_.start) : 0;
    if (start >= length) start = 0;
    // Only the bytes of the window are read: the line may be hundreds of megabytes.
    const long reach = std::min(length - start, long(kShownLineBytes) + 5);
    const auto* p = reinterpret_cast<const char*>(send(Sci::SCI_GETRANGEPOINTER, lineStart + start, reach));
    const auto [skip, end] = windowAt(p, std::size_t(length - start));
    return {lineStart + start + long(skip), lineStart + start + long(end)};
}

void HighlighterLexer::styleWindowPlain(long line, long lineStart, long lineEnd) {
    const Window w = shownWindow(line, lineStart, lineEnd);
    const auto style = [&](long from, long to, int s) {
        if (to <= from) return;
        send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(from), 0);
        send(Sci::SCI_SETSTYLING, static_cast<unsigned long>(to - from), s);
    };
    style(lineStart, w.from, kHiddenStyle);
    // Plain text is style 0; a window that moved shows what was hidden before.
    style(w.from, w.to, 0);
    style(w.to, lineEnd, kHiddenStyle);
}

void HighlighterLexer::restyleLine(long line) {
    const long styled = send(Sci::SCI_GETENDSTYLED);
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, line);
    if (styled <= lineStart) return;  // styled with its window when the editor asks
    if (highlighter_ == &plain_) styleWindowPlain(line, lineStart, send(Sci::SCI_GETLINEENDPOSITION, line));
    else lexLines(line, line, line > 0 ? std::uint32_t(send(Sci::SCI_GETLINESTATE, line - 1)) : 0);
    // Styling goes on from where the editor had it.
    send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(styled), 0);
}

void HighlighterLexer::caretMoved(long pos) {
    if (!editor()) return;
    const long line = send(Sci::SCI_LINEFROMPOSITION, pos);
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, line);
    CaretWindow now;
    if (send(Sci::SCI_GETLINEENDPOSITION, line) - lineStart > long(kWholeLineBytes))
        now = {line, windowStartFor(std::size_t(pos - lineStart))};
    if (now == caretWindow_) return;
    const CaretWindow before = std::exchange(caretWindow_, now);
    // A window at the line's start is what every long line shows: nothing to restyle for it.
    const std::size_t beforeNow = before.line == now.line ? before.start : 0;
    if (before.line >= 0 && before.line != now.line && before.start != 0 && before.line < send(Sci::SCI_GETLINECOUNT))
        restyleLine(before.line);
    if (now.line >= 0 && now.start != beforeNow) {
        restyleLine(now.line);
        // The caret's place in the line moved with the window: the view puts
        // it in the middle, with the text before and behind it on screen.
        const long xOffset = send(Sci::SCI_GETXOFFSET);
        const long lineX = send(Sci::SCI_POINTXFROMPOSITION, 0, lineStart);  // the window's start: the head takes no room
        const long caretX = send(Sci::SCI_POINTXFROMPOSITION, 0, pos) - lineX;
        const long textWidth = long(editor()->viewport()->width()) - (lineX + xOffset);
        send(Sci::SCI_SETXOFFSET, static_cast<unsigned long>(std::max(0L, caretX - textWidth / 2)));
    }
}

void HighlighterLexer::hideLongLineTails(long from, long to) {
    if (!editor() || to <= from) return;
    const long first = send(Sci::SCI_LINEFROMPOSITION, from);
    from = send(Sci::SCI_POSITIONFROMLINE, first);
    const auto length = std::size_t(to - from);
    const auto* text = reinterpret_cast<const char*>(send(Sci::SCI_GETRANGEPOINTER, from, long(length)));
    // Short lines are passed a window of kWholeLineBytes at a time, from the
    // last line break in it, so a file of short lines costs a few thousand
    // short searches; only a long line is read whole.
    const std::size_t window = kWholeLineBytes + 1;
    for (std::size_t line = 0; line < length;) {
        const std::size_t reach = std::min(length - line, window);
        const void* nl = memrchr(text + line, '\n', reach);
        if (!nl) nl = memrchr(text + line, '\r', reach);  // a file of CR line ends
        if (nl) {
            line = std::size_t(static_cast<const char*>(nl) - text) + 1;
            continue;
        }
        // The line starting here may go on beyond `to`.
        const long lineNo = send(Sci::SCI_LINEFROMPOSITION, from + long(line));
        const long end = send(Sci::SCI_GETLINEENDPOSITION, lineNo);
        if (end - (from + long(line)) > long(kWholeLineBytes)) styleWindowPlain(lineNo, from + long(line), end);
        text = reinterpret_cast<const char*>(send(Sci::SCI_GETRANGEPOINTER, from, long(length)));
        line = std::size_t(send(Sci::SCI_POSITIONFROMLINE, lineNo + 1) - from);
        if (lineNo + 1 >= send(Sci::SCI_GETLINECOUNT)) break;
    }
}

std::optional<HighlighterLexer::LongLine> HighlighterLexer::editedLongLine(long pos, long removed) {
    if (!editor()) return std::nullopt;
    const long line = send(Sci::SCI_LINEFROMPOSITION, pos);
    const LongLine l{line, send(Sci::SCI_POSITIONFROMLINE, line), send(Sci::SCI_GETLINEENDPOSITION, line)};
    if (l.end - l.start + removed <= long(kWholeLineBytes)) return std::nullopt;
    // With a highlighter the line is lexed now (its tail too, unless nothing
    // follows it); the lines below still wait for the editor to ask.
    if (highlighter_ != &plain_) {
        if (send(Sci::SCI_GETENDSTYLED) >= l.start)
            lexLines(line, line, line > 0 ? std::uint32_t(send(Sci::SCI_GETLINESTATE, line - 1)) : 0);
        return std::nullopt;
    }
    return l;
}

void HighlighterLexer::restyle(long from, long to, int style, long editedAt) {
    const long styled = send(Sci::SCI_GETENDSTYLED);
    send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(from), 0);
    send(Sci::SCI_SETSTYLING, static_cast<unsigned long>(to - from), style);
    // Styling goes on from where the editor had it.
    send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(std::min(styled, editedAt)), 0);
}

void HighlighterLexer::styleInserted(long pos, long length) {
    if (length <= 0) return;
    const long line = send(Sci::SCI_LINEFROMPOSITION, pos);
    if (send(Sci::SCI_LINEFROMPOSITION, pos + length) != line) return;  // a line break: styled as usual
    const std::optional<LongLine> l = editedLongLine(pos, 0);
    if (!l) return;
    const Window w = shownWindow(l->line, l->start, l->end);
    // Inserted into the hidden head: it stays hidden, and what it pushed over
    // the window's start shows.
    if (pos < w.from) {
        restyle(pos, w.from, kHiddenStyle, pos);
        restyle(w.from, std::min(w.to, w.from + length + 4), 0, pos);
    }
    // Inserted into the tail, or pushing the window's end into it (a UTF-8
    // character more at most, for where the border moved).
    const long from = std::max(pos, w.to);
    if (from < l->end) restyle(from, std::min(l->end, from + length + 4), kHiddenStyle, pos);
}

void HighlighterLexer::styleDeleted(long pos, long length) {
    if (length <= 0) return;
    // Only a line that was too long to show before: the line break deleted or not.
    const std::optional<LongLine> l = editedLongLine(pos, length);
    if (!l) return;
    const Window w = shownWindow(l->line, l->start, l->end);
    if (pos >= w.to) return;  // deleted in the tail: nothing moved over the border
    // Deleted in the head: what the deletion pulled out of the window is hidden.
    if (pos < w.from) restyle(std::max(pos, w.from - length - 4), w.from, kHiddenStyle, pos);
    // Plain text shows in style 0: what the deletion pulled into the window.
    restyle(std::max({pos, w.from, w.to - length - 4}), w.to, 0, pos);
}

void HighlighterLexer::styleAfterEdit() {
    if (!editor() || highlighter_ != &plain_) return;
    const long from = send(Sci::SCI_GETENDSTYLED);
    const long firstVisible = send(Sci::SCI_DOCLINEFROMVISIBLE, send(Sci::SCI_GETFIRSTVISIBLELINE));
    const long lastVisible = firstVisible + send(Sci::SCI_LINESONSCREEN) + 1;
    const long caretLine = send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETCURRENTPOS));
    const long to = send(Sci::SCI_GETLINEENDPOSITION, std::max(lastVisible, caretLine));
    styleText(int(from), int(to));  // as the editor would ask at its paint
}

void HighlighterLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed || end <= start) return;
    if (highlighter_ == &plain_) {
        // Plain text is style 0, as is text never styled: only the tails of
        // long lines need styling, and nothing needs lexing.
        hideLongLineTails(start, end);
        send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(end), 0);
        return;
    }
    long line = send(Sci::SCI_LINEFROMPOSITION, start);
    long lastLine = send(Sci::SCI_LINEFROMPOSITION, end > 0 ? end - 1 : 0);
    // Never further than the end of what is on screen: a request for the
    // whole document (a new highlighter) must not lex a big file at once.
    const long firstVisible = send(Sci::SCI_DOCLINEFROMVISIBLE, send(Sci::SCI_GETFIRSTVISIBLELINE));
    const long visibleEnd = firstVisible + send(Sci::SCI_LINESONSCREEN) + 1;
    lastLine = std::min(lastLine, std::max(visibleEnd, line));
    if (firstVisible - line <= kCatchUpLines) {
        lexLines(line, lastLine, line > 0 ? std::uint32_t(send(Sci::SCI_GETLINESTATE, line - 1)) : 0);
        return;
    }
    // Far below what is styled (a jump to the end of a big file): the screen
    // is styled now, from the state its lines had when last lexed, and the
    // lines above it in the background; the screen's styles are put right
    // when the background lexing passes it. Styling still ends at `line`
    // for the editor, so it asks again at every paint until then.
    const long guessLine = std::max(line, firstVisible - kGuessContextLines);
    lexLines(guessLine, lastLine, std::uint32_t(send(Sci::SCI_GETLINESTATE, guessLine - 1)));
    send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(send(Sci::SCI_POSITIONFROMLINE, line)), 0);
    if (!catchUpQueued_) {
        catchUpQueued_ = true;
        QTimer::singleShot(0, this, &HighlighterLexer::catchUp);
    }
}

void HighlighterLexer::catchUp() {
    catchUpQueued_ = false;
    if (!editor() || highlighter_ == &plain_) return;
    const long lineCount = send(Sci::SCI_GETLINECOUNT);
    const long firstVisible = send(Sci::SCI_DOCLINEFROMVISIBLE, send(Sci::SCI_GETFIRSTVISIBLELINE));
    const long target = std::min(lineCount - 1, firstVisible + send(Sci::SCI_LINESONSCREEN) + 1);
    QElapsedTimer slice;
    slice.start();
    // A few milliseconds at a time, so that typing goes on meanwhile.
    while (slice.elapsed() < 4) {
        const long line = send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETENDSTYLED));
        if (line > target || send(Sci::SCI_GETENDSTYLED) >= send(Sci::SCI_GETLENGTH)) return;
        lexLines(line, std::min(target, line + 1999), line > 0 ? std::uint32_t(send(Sci::SCI_GETLINESTATE, line - 1)) : 0);
    }
    catchUpQueued_ = true;
    QTimer::singleShot(0, this, &HighlighterLexer::catchUp);
}

void HighlighterLexer::lexLines(long line, long lastLine, std::uint32_t state) {
    QsciScintilla* ed = editor();
    const long lineCount = send(Sci::SCI_GETLINECOUNT);
    const long textEnd = send(Sci::SCI_GETLENGTH);
    const auto onlyLineBreaks = [&](long from, long to) {
        if (to - from > 4) return false;  // a line break or two
        for (long p = from; p < to; ++p) {
            const auto c = char(send(Sci::SCI_GETCHARAT, p));
            if (c != '\n' && c != '\r') return false;
        }
        return true;
    };
    bool tailNeeded = false;  // a line with text comes after a pending tail
    if (tailPending_ >= 0) {
        if (line <= tailPending_) {
            tailPending_ = -1;  // lexed again below, or later
        } else {
            const long pendingEnd = send(Sci::SCI_GETLINEENDPOSITION, tailPending_);
            const long upTo = send(Sci::SCI_GETLINEENDPOSITION, std::min(lastLine, lineCount - 1));
            if (!onlyLineBreaks(pendingEnd, upTo)) {
                if (onlyLineBreaks(pendingEnd, send(Sci::SCI_POSITIONFROMLINE, line))) {
                    line = tailPending_;
                    state = line > 0 ? std::uint32_t(send(Sci::SCI_GETLINESTATE, line - 1)) : 0;
                    tailNeeded = true;
                }
                tailPending_ = -1;
            }
        }
    }
    highlighter_->SetRange(state);
    const long from = send(Sci::SCI_POSITIONFROMLINE, line);
    startStyling(from);

    std::string styles;
    auto flush = [&] {
        if (styles.empty()) return;
        ed->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
        styles.clear();
    };
    const char defaultStyle = attributes_.empty() ? 0 : styleOf_[attributes_.front()];
    for (; line <= lastLine && line < lineCount; ++line) {
        const long ls = send(Sci::SCI_POSITIONFROMLINE, line);
        const long le = send(Sci::SCI_GETLINEENDPOSITION, line);
        const long next = line + 1 < lineCount ? send(Sci::SCI_POSITIONFROMLINE, line + 1) : le;
        const auto* text = reinterpret_cast<const char*>(send(Sci::SCI_GETRANGEPOINTER, ls, le - ls));
        const std::size_t length = std::size_t(le - ls);
        // A line too long to show whole is shown in a window of about
        // kShownLineBytes; the rest is lexed for the state only.
        std::size_t windowFrom = 0, shown = length;
        if (length > kWholeLineBytes) {
            std::size_t start = line == caretWindow_.line ? caretWindow_.start : 0;
            if (start >= length) start = 0;
            const auto [skip, end] = windowAt(text + start, length - start);
            windowFrom = start + skip;
            shown = start + end;
        }
        const std::size_t lineStart = styles.size();
        char last = defaultStyle;
        // The tail of a long line is lexed for the state it hands on, unless
        // no line with text follows (a file that is one long line).
        const bool tailLater = shown < length && !tailNeeded && onlyLineBreaks(next, textEnd);
        if (tailLater) tailPending_ = line;
        for (highlighter_->StartLine(std::string_view(text, length), int(line) + 1); !highlighter_->AtLineEnd();
             highlighter_->NextToken()) {
            const std::size_t done = styles.size() - lineStart;
            if (done >= shown) {
                if (tailLater) break;
                continue;
            }
            const std::size_t end = std::min(done + highlighter_->TokenText().size(), shown);
            // Before the window: lexed for the state, hidden.
            if (done < windowFrom) styles.append(std::min(end, windowFrom) - done, char(kHiddenStyle));
            if (end <= windowFrom) continue;
            const auto it = styleOf_.find(highlighter_->TokenAttributes());
            last = it != styleOf_.end() ? it->second : defaultStyle;
            styles.append(end - std::max(done, windowFrom), last);
        }
        if (shown < length) {
            flush();
            send(Sci::SCI_SETSTYLING, static_cast<unsigned long>(length - shown), kHiddenStyle);
        }
        styles.append(std::size_t(next - le), last);
        send(Sci::SCI_SETLINESTATE, line, long(highlighter_->GetRange()));
        ++linesLexed;
        if (styles.size() >= (1u << 20)) flush();
    }
    flush();
}

HighlighterLexer& installHighlighterLexer(platform::CodeEditor& editor) {
    auto* lexer = new HighlighterLexer(&editor);
    lexer->setHighlighter(nullptr);
    editor.installLexer(lexer);
    return *lexer;
}

HighlighterLexer* highlighterLexerOf(const platform::CodeEditor& editor) {
    return qobject_cast<HighlighterLexer*>(editor.lexer());
}

Highlighter* highlighterOf(const platform::CodeEditor& editor) {
    const HighlighterLexer* lexer = highlighterLexerOf(editor);
    return lexer ? lexer->highlighter() : nullptr;
}

void setHighlighter(platform::CodeEditor& editor, Highlighter* highlighter) {
    HighlighterLexer* lexer = highlighterLexerOf(editor);
    if (!lexer) lexer = &installHighlighterLexer(editor);
    if (highlighter != lexer->highlighter()) lexer->setHighlighter(highlighter);
}

}  // namespace highlight
