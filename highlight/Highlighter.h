// The highlighter interface: tokens with attributes per line, a restartable line state.
#pragma once

#include "platform/palette/Color.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace highlight {

enum FontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct HighlighterAttributes {
    QString Name;
    platform::TColor Background = platform::clNone;
    platform::TColor Foreground = platform::clNone;
    std::uint8_t Style = 0;
};

// A highlighter splits one line at a time into tokens, each with an attribute.
// The state at the end of a line (GetRange) is all it carries to the next, so
// lexing can restart at any line from a stored state. The tokens of a line,
// concatenated, always give the line; no token is empty.
class Highlighter {
public:
    virtual ~Highlighter() = default;

    virtual QString languageName() const = 0;

    // The token stream.
    void ResetState() { SetRange(0); }
    void StartLine(std::string_view line, int lineNumber = 0);
    bool AtLineEnd() const { return atEnd_; }
    std::string_view TokenText() const { return std::string_view(line_ + tokStart_, pos_ - tokStart_); }
    const HighlighterAttributes* TokenAttributes() const { return attr_; }
    std::size_t TokenPos() const { return tokStart_; }
    void NextToken();

    // State between lines; 0 is the state at the start of a text.
    virtual std::uint32_t GetRange() const { return range_; }
    virtual void SetRange(std::uint32_t range) { range_ = range; }

    // Every attribute a token of this highlighter can carry, its parts' included.
    virtual std::vector<const HighlighterAttributes*> allAttributes() const;

protected:
    HighlighterAttributes* addAttribute(const QString& name, platform::TColor foreground = platform::clNone, std::uint8_t style = 0);

    // Called with pos_ < len_: sets pos_ past the token (at least one byte)
    // and attr_, and updates range_.
    virtual void scan() = 0;
    // Called when the line is set; a highlighter made of parts starts them here.
    virtual void lineStarted() {}
    // Moves pos_ over the bytes that satisfy pred.
    template <typename Pred>
    void skipWhile(Pred pred) {
        while (pos_ < len_ && pred(line_[pos_])) ++pos_;
    }

    const char* line_ = "";
    std::size_t len_ = 0;
    std::size_t pos_ = 0;
    std::size_t tokStart_ = 0;
    int lineNumber_ = 0;
    std::uint32_t range_ = 0;
    const HighlighterAttributes* attr_ = nullptr;
    bool atEnd_ = true;

private:
    std::deque<HighlighterAttributes> attributes_;  // stable addresses
};

}  // namespace highlight
