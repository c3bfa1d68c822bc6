// The bridge that shows a highlighter's token stream in the editor control.
#pragma once

#include "platform/highlighters/SynHighlighter.h"

#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QFont>

#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

// Plain text: each line one token without colours of its own.
class PlainTextHighlighter : public SynHighlighter {
public:
    PlainTextHighlighter() { text_ = addAttribute(QStringLiteral("Text")); }
    QString languageName() const override { return QStringLiteral("Text"); }

protected:
    void scan() override {
        pos_ = len_;
        attr_ = text_;
    }

private:
    SynHighlighterAttributes* text_;
};

// Shows a highlighter's tokens in the editor. Each line's state at its end is
// kept as the line's state in the editor, so styling restarts at any line.
// Only what the editor asks for is lexed, cut at the end of the visible
// area (the editor asks again for more as the view moves).
//
// The editor keeps one lexer for its whole life and only swaps the
// highlighter inside: installing a lexer clears the style of every byte of
// the document, which takes a noticeable time in a big file.
class HighlighterLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit HighlighterLexer(QObject* parent = nullptr);

    // Text in this style takes no room and is not drawn: the part of a line
    // beyond kShownLineBytes (a line that long cannot usefully be shown, and
    // laying it out whole would take seconds per keystroke). The bytes stay
    // as they are and can be edited.
    static constexpr int kHiddenStyle = 250;
    static constexpr std::size_t kShownLineBytes = 20000;
    // Where the shown part of a line of UTF-8 ends: at a character boundary
    // near kShownLineBytes, or at its end.
    static std::size_t shownLength(const char* line, std::size_t length);
    // Gives the tails of the long lines between two positions kHiddenStyle
    // (text is laid out, when the caret moves, before it is styled).
    void hideLongLineTails(long from, long to);
    // Text just inserted into a long line is styled now: the hidden style in
    // its tail, the highlighter's in its shown part; the editor would lay the
    // line out twice otherwise.
    void styleInserted(long pos, long length);
    // The same after text was deleted from a long line: what came over the
    // border into the shown part shows at once.
    void styleDeleted(long pos, long length);
    // After an edit, before the editor paints: plain text styles what
    // changed on screen itself. Asked by the editor instead, every line on
    // screen would be compared with its last layout again, which for a very
    // long line costs as much as laying it out.
    void styleAfterEdit();

    // nullptr: plain text. Restyles what is on screen.
    void setHighlighter(SynHighlighter* highlighter);
    SynHighlighter* highlighter() const { return highlighter_ == &plain_ ? nullptr : highlighter_; }
    void setBaseFont(const QFont& font) { baseFont_ = font; }

    const char* language() const override { return language_.constData(); }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    bool defaultEolFill(int) const override { return false; }
    void styleText(int start, int end) override;

    // Lines lexed since the counter was last reset (for tests and benchmarks).
    long linesLexed = 0;

private:
    // Asked to style from this many lines above the screen or more, the
    // screen is styled at once and the lines above it in the background.
    static constexpr long kCatchUpLines = 20000;
    // How far above the screen styling starts then.
    static constexpr long kGuessContextLines = 200;

    long send(unsigned msg, unsigned long w = 0, long l = 0) const;
    // Where the shown part of the line from lineStart to lineEnd ends.
    long shownEnd(long lineStart, long lineEnd) const;
    struct LongLine {
        long line, start, end;
    };
    // The line of an edit at pos, when it is (or was, before removed bytes
    // went) too long to show and plain text; with a highlighter such a line
    // is lexed here and none is returned.
    std::optional<LongLine> editedLongLine(long pos, long removed);
    // Gives from..to a style; styling goes on no later than before, nor than editedAt.
    void restyle(long from, long to, int style, long editedAt);
    // Styles and line states of lines line..lastLine, from the state before line.
    void lexLines(long line, long lastLine, std::uint32_t state);
    // One slice of the background styling of the lines above the screen.
    void catchUp();
    const SynHighlighterAttributes* attributeOf(int style) const;
    // Styles 32..39 are Scintilla's own.
    static int styleFor(std::size_t index) { return index < 32 ? int(index) : int(index) + 8; }

    void applyStyles();

    PlainTextHighlighter plain_;
    SynHighlighter* highlighter_ = &plain_;
    QByteArray language_ = "Quillmark";
    std::vector<const SynHighlighterAttributes*> attributes_;
    std::unordered_map<const SynHighlighterAttributes*, char> styleOf_;
    QFont baseFont_;
    bool catchUpQueued_ = false;
    // A long line at the end of the text (nothing but empty lines behind it)
    // whose hidden tail was not lexed: its state matters only to a later line
    // with text, which has it lexed first. -1: none.
    long tailPending_ = -1;
};

}  // namespace platform
