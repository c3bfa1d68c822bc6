// The bridge that shows a highlighter's token stream in the editor control.
#pragma once

#include "platform/highlighters/SynHighlighter.h"

#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QFont>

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
    const SynHighlighterAttributes* attributeOf(int style) const;
    static int styleFor(std::size_t index) { return index < 32 ? int(index) : int(index) + 8; }

    void applyStyles();

    PlainTextHighlighter plain_;
    SynHighlighter* highlighter_ = &plain_;
    QByteArray language_ = "Quillmark";
    std::vector<const SynHighlighterAttributes*> attributes_;
    std::unordered_map<const SynHighlighterAttributes*, char> styleOf_;
    QFont baseFont_;
};

}  // namespace platform
