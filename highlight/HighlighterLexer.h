// The bridge that shows a highlighter's token stream in the editor control.
#pragma once

#include "Highlighter.h"
#include "platform/editor/EditorLexer.h"

#include <QByteArray>
#include <QFont>

#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {
class CodeEditor;
}

namespace highlight {

// Plain text: each line one token without colours of its own.
class PlainTextHighlighter : public Highlighter {
public:
    PlainTextHighlighter() { text_ = addAttribute(QStringLiteral("Text")); }
    QString languageName() const override { return QStringLiteral("Text"); }

protected:
    void scan() override {
        pos_ = len_;
        attr_ = text_;
    }

private:
    HighlighterAttributes* text_;
};

// Shows a highlighter's tokens in the editor. Each line's state at its end is
// kept as the line's state in the editor, so styling restarts at any line.
// Only what the editor asks for is lexed, cut at the end of the visible
// area (the editor asks again for more as the view moves).
//
// The editor keeps one lexer for its whole life and only swaps the
// highlighter inside: installing a lexer clears the style of every byte of
// the document, which takes a noticeable time in a big file.
class HighlighterLexer : public platform::EditorLexer {
    Q_OBJECT
public:
    explicit HighlighterLexer(QObject* parent = nullptr);

    // Where the shown part of a line of UTF-8 ends: at a character boundary
    // near kShownLineBytes, or at its end.
    static std::size_t shownLength(const char* line, std::size_t length);
    // The window of the caret's line, as an offset from the line's start:
    // one of a grid at half the window's size, the one whose middle half
    // holds the caret (so it moves once in many keys, not at every key).
    static std::size_t windowStartFor(std::size_t caretOffset);
    void hideLongLineTails(long from, long to) override;
    void caretMoved(long pos) override;
    void textReplaced() override { caretWindow_ = {}; }
    void styleInserted(long pos, long length) override;
    void styleDeleted(long pos, long length) override;
    // After an edit, before the editor paints: plain text styles what
    // changed on screen itself. Asked by the editor instead, every line on
    // screen would be compared with its last layout again, which for a very
    // long line costs as much as laying it out.
    void styleAfterEdit() override;

    // nullptr: plain text. Restyles what is on screen.
    void setHighlighter(Highlighter* highlighter);
    Highlighter* highlighter() const { return highlighter_ == &plain_ ? nullptr : highlighter_; }
    // The editor's text font; every style, plain text's included, takes it at once.
    void setBaseFont(const QFont& font) override {
        baseFont_ = font;
        applyStyles();
    }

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
    // The shown part of a long line (positions in the text): its start and a
    // character boundary near kShownLineBytes behind it, or the line's end.
    struct Window {
        long from, to;
    };
    Window shownWindow(long line, long lineStart, long lineEnd) const;
    // Styles a long line's window 0 and the rest hidden (plain text).
    void styleWindowPlain(long line, long lineStart, long lineEnd);
    // Restyles a line already styled, for a window that moved.
    void restyleLine(long line);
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
    const HighlighterAttributes* attributeOf(int style) const;
    // Styles 32..39 are Scintilla's own.
    static int styleFor(std::size_t index) { return index < 32 ? int(index) : int(index) + 8; }

    void applyStyles();

    PlainTextHighlighter plain_;
    Highlighter* highlighter_ = &plain_;
    QByteArray language_ = "Quillmark";
    std::vector<const HighlighterAttributes*> attributes_;
    std::unordered_map<const HighlighterAttributes*, char> styleOf_;
    QFont baseFont_;
    bool catchUpQueued_ = false;
    // The line whose window lies around the caret, and the window's start
    // from the line's start; -1: none (every long line shows its start).
    struct CaretWindow {
        long line = -1;
        std::size_t start = 0;
        bool operator==(const CaretWindow&) const = default;
    };
    CaretWindow caretWindow_;
    // A long line at the end of the text (nothing but empty lines behind it)
    // whose hidden tail was not lexed: its state matters only to a later line
    // with text, which has it lexed first. -1: none.
    long tailPending_ = -1;
};

// Installs the editor's lexer (once, while its document is empty) and
// returns it; the editor owns it.
HighlighterLexer& installHighlighterLexer(platform::CodeEditor& editor);
// The editor's lexer, or nullptr when none was installed.
HighlighterLexer* highlighterLexerOf(const platform::CodeEditor& editor);
// The highlighter an editor shows; nullptr: plain text.
Highlighter* highlighterOf(const platform::CodeEditor& editor);
void setHighlighter(platform::CodeEditor& editor, Highlighter* highlighter);

}  // namespace highlight
