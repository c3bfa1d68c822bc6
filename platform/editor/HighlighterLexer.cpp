// Shows a highlighter's tokens in the editor: styles per attribute, lazy styling from stored line states.
#include "HighlighterLexer.h"

#include "platform/palette/PaletteColor.h"

#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QPalette>

namespace platform {

// Starts on plain_, which highlighter_ points to from its initializer, so styleText works before
// setHighlighter is ever called.
HighlighterLexer::HighlighterLexer(QObject* parent) : QsciLexerCustom(parent) {
    attributes_ = plain_.allAttributes();
    for (std::size_t i = 0; i < attributes_.size(); ++i) styleOf_[attributes_[i]] = char(styleFor(i));
}

// The pointer is kept and not owned, so the highlighter must outlive its use here. The attribute
// tables are rebuilt before applyStyles, because the default colours and fonts are looked up
// through them.
void HighlighterLexer::setHighlighter(SynHighlighter* highlighter) {
    highlighter_ = highlighter ? highlighter : &plain_;
    attributes_ = highlighter_->allAttributes();
    // The keys are attribute pointers of the previous highlighter, so they must not stay behind.
    styleOf_.clear();
    for (std::size_t i = 0; i < attributes_.size(); ++i) styleOf_[attributes_[i]] = char(styleFor(i));
    applyStyles();
    if (QsciScintilla* ed = editor()) {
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

// The inverse of styleFor: style 5 is attribute 5, style 40 is attribute 32. Scintilla's own
// styles 32 to 39 and numbers past the last attribute give nullptr, for which the callers fall
// back on palette and base font.
const SynHighlighterAttributes* HighlighterLexer::attributeOf(int style) const {
    const int index = style < 32 ? style : style - 8;
    if ((style >= 32 && style < 40) || index < 0 || std::size_t(index) >= attributes_.size()) return nullptr;
    return attributes_[std::size_t(index)];
}

QString HighlighterLexer::description(int style) const {
    const SynHighlighterAttributes* a = attributeOf(style);
    return a ? (a->Name.isEmpty() ? QStringLiteral("Style %1").arg(style) : a->Name) : QString();
}

QColor HighlighterLexer::defaultColor(int style) const {
    const SynHighlighterAttributes* a = attributeOf(style);
    const QColor text = QGuiApplication::palette().color(QPalette::Text);
    return a ? resolveColor(a->Foreground, text) : text;
}

QColor HighlighterLexer::defaultPaper(int style) const {
    const SynHighlighterAttributes* a = attributeOf(style);
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    return a ? resolveColor(a->Background, base) : base;
}

QFont HighlighterLexer::defaultFont(int style) const {
    QFont f = baseFont_;
    if (const SynHighlighterAttributes* a = attributeOf(style)) {
        // Each flag is set either way, so a bold base font does not make every token bold.
        f.setBold(a->Style & fsBold);
        f.setItalic(a->Style & fsItalic);
        f.setUnderline(a->Style & fsUnderline);
        f.setStrikeOut(a->Style & fsStrikeOut);
    }
    return f;
}

// Lexes whole lines, since a highlighter can only start at a line's beginning: start is moved back
// to the start of its line.
void HighlighterLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed || end <= start) return;
    auto send = [ed](unsigned msg, unsigned long w = 0, long l = 0) { return ed->SendScintilla(msg, w, l); };

    const long lineCount = send(QsciScintillaBase::SCI_GETLINECOUNT);
    long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    // end is exclusive; without the -1 a range ending right behind a line break would pull in the
    // next line.
    long lastLine = send(QsciScintillaBase::SCI_LINEFROMPOSITION, end > 0 ? end - 1 : 0);
    // Never further than the end of what is on screen: a request for the
    // whole document (a new highlighter) must not lex a big file at once.
    const long firstVisible = send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const long visibleEnd = firstVisible + send(QsciScintillaBase::SCI_LINESONSCREEN) + 1;
    lastLine = std::min(lastLine, std::max(visibleEnd, line));

    // The state stored for the line above is where this line begins, for instance inside a block
    // comment. The first line begins with 0.
    highlighter_->SetRange(line > 0 ? std::uint32_t(send(QsciScintillaBase::SCI_GETLINESTATE, line - 1)) : 0);
    const long from = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    // Styles are applied from here onwards in sequence, so the buffer must get exactly one byte
    // for each byte of text.
    startStyling(from);

    std::string styles;
    auto flush = [&] {
        if (styles.empty()) return;
        ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
        styles.clear();
    };
    const char defaultStyle = attributes_.empty() ? 0 : styleOf_[attributes_.front()];
    for (; line <= lastLine && line < lineCount; ++line) {
        const long ls = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long le = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        const long next = line + 1 < lineCount ? send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1) : le;
        // Points into Scintilla's own buffer, not to a copy, so it must not be kept beyond this
        // line.
        const auto* text = reinterpret_cast<const char*>(send(QsciScintillaBase::SCI_GETRANGEPOINTER, ls, le - ls));
        char last = defaultStyle;
        for (highlighter_->StartLine(std::string_view(text, std::size_t(le - ls)), int(line) + 1);
             !highlighter_->AtLineEnd(); highlighter_->NextToken()) {
            const auto it = styleOf_.find(highlighter_->TokenAttributes());
            last = it != styleOf_.end() ? it->second : defaultStyle;
            styles.append(highlighter_->TokenText().size(), last);
        }
        // The line break takes the style of the last token, or the default one on an empty line.
        // Leaving its bytes out would shift all later styles.
        styles.append(std::size_t(next - le), last);
        send(QsciScintillaBase::SCI_SETLINESTATE, line, long(highlighter_->GetRange()));
        ++linesLexed;
        // Keeps the buffer near 1 MB; the next flush goes on where this one ended.
        if (styles.size() >= (1u << 20)) flush();
    }
    flush();
}

}  // namespace platform
