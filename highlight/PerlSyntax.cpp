// Perl's share of the source lexer: variables with punctuation names, quote-like
// operators and here-documents.
#include "SourceHighlighter.h"

#include "LexChars.h"

#include <cstring>

namespace highlight {

using namespace lexchars;

namespace {

// Quote state: the closing delimiter, the depth of nested brackets, whether a
// second part follows (s, tr, y) and whether its opening delimiter is still to come.
struct QuoteState {
    char close;
    std::uint32_t depth;
    bool more;
    bool awaitOpen;

    static QuoteState from(std::uint32_t arg) {
        return {char(arg & 0xFF), (arg >> 8) & 0x3F, ((arg >> 14) & 1) != 0, ((arg >> 15) & 1) != 0};
    }
    std::uint32_t pack() const {
        return std::uint32_t(std::uint8_t(close)) | (depth << 8) | (more ? 1u << 14 : 0) | (awaitOpen ? 1u << 15 : 0);
    }
};

char closerOf(char open) {
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
    }
}

char openerOf(char close) {
    switch (close) {
    case ')': return '(';
    case ']': return '[';
    case '}': return '{';
    case '>': return '<';
    default: return 0;
    }
}

// A here-document's terminator is kept as a 23-bit hash: the state has no room for
// its text, and a false match needs a line that hashes alike.
std::uint32_t terminatorHash(const char* p, std::size_t n) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ std::uint8_t(p[i])) * 16777619u;
    return (h ^ (h >> 23)) & 0x7FFFFF;
}

}  // namespace

bool SourceHighlighter::scanPerlVariable() {
    const std::size_t start = pos_;
    const char sigil = line_[pos_];
    std::size_t p = pos_ + 1;
    if (p >= len_) return false;
    if (sigil == '$' && line_[p] == '#') {  // $#array, $#$ref, $#{expr}, $#
        ++p;
        if (p >= len_ || (line_[p] != '$' && !isIdentStart(line_[p]))) {
            pos_ = p;
            attr_ = VariableAttri;
            return true;
        }
    }
    while (p < len_ && line_[p] == '$') ++p;  // $$ref, @$list, %$hash
    if (p < len_ && line_[p] == '{') {
        // ${name} and ${^NAME} are names; in ${ expr } and @{[ ... ]} only the sigil is.
        std::size_t q = p + 1;
        if (q < len_ && line_[q] == '^') ++q;
        while (q < len_ && isIdentChar(line_[q])) ++q;
        if (q < len_ && line_[q] == '}' && q > p + 1) p = q + 1;
    } else if (p < len_ && (isIdentStart(line_[p]) || (line_[p] == ':' && p + 1 < len_ && line_[p + 1] == ':'))) {
        while (p < len_ && (isIdentChar(line_[p]) || (line_[p] == ':' && p + 1 < len_ && line_[p + 1] == ':')))
            p += line_[p] == ':' ? 2 : 1;
    } else if (sigil == '$' && p < len_ && isDigit(line_[p])) {
        while (p < len_ && isDigit(line_[p])) ++p;  // $1, $10
    } else if (sigil == '$' && p + 1 < len_ && line_[p] == '^' && line_[p + 1] >= 'A' && line_[p + 1] <= 'Z') {
        p += 2;  // $^W
    } else if (p > start + 1) {
        // $$ alone: the process id.
    } else if (sigil == '$' && p < len_ && !isBlank(line_[p])) {
        ++p;  // $_ is a name; $] $' $" $; $/ $, $. $! $@ $& ... are one punctuation byte
    } else {
        return false;
    }
    pos_ = p;
    attr_ = VariableAttri;
    return true;
}

// At the end of a word of at most two letters: q qq qw qr qx m s tr y followed by a
// delimiter start a quote-like literal, the operator word included. A word used as a
// hash key ({s}, y =>), a method (->s) or a file test (-s) is left alone.
bool SourceHighlighter::startQuoteLike(std::size_t wordStart) {
    const std::string_view word(line_ + wordStart, pos_ - wordStart);
    bool twoParts;
    if (word == "s" || word == "tr" || word == "y") twoParts = true;
    else if (word == "q" || word == "qq" || word == "qw" || word == "qr" || word == "qx" || word == "m") twoParts = false;
    else return false;
    if (wordStart > 0) {
        const char before = line_[wordStart - 1];
        if (before == '-' || before == ':' || before == '&' || before == '*') return false;
        if (before == '>' && wordStart > 1 && line_[wordStart - 2] == '-') return false;  // ->s(...)
    }
    std::size_t q = pos_;
    while (q < len_ && isBlank(line_[q])) ++q;
    if (q >= len_) return false;
    const char d = line_[q];
    const bool spaced = q > pos_;
    if (isIdentChar(d) || d == ')' || d == ';' || d == '}' || d == '>') return false;
    if (d == '=' && (spaced || (q + 1 < len_ && (line_[q + 1] == '>' || line_[q + 1] == '='))))
        return false;
    if (spaced && (d == '#' || d == ',')) return false;
    if (wordStart > 0 && line_[wordStart - 1] == '{' && d == '}') return false;
    pos_ = q;
    startQuote(twoParts);
    return true;
}

// At the opening delimiter.
void SourceHighlighter::startQuote(bool twoParts) {
    setMode(Quote, QuoteState{closerOf(line_[pos_]), 0, twoParts, false}.pack());
    ++pos_;
    scanQuoteRest();
}

void SourceHighlighter::scanQuoteRest() {
    attr_ = StringAttri;
    QuoteState st = QuoteState::from(modeArg());
    for (;;) {
        if (st.awaitOpen) {
            while (pos_ < len_ && isBlank(line_[pos_])) ++pos_;
            if (pos_ >= len_) break;
            st = {closerOf(line_[pos_]), 0, false, false};
            ++pos_;
        }
        const char open = openerOf(st.close);
        bool closed = false;
        while (pos_ < len_) {
            const char c = line_[pos_];
            if (c == '\\') {
                pos_ += 2;
                continue;
            }
            ++pos_;
            if (c == st.close) {
                if (st.depth == 0) {
                    closed = true;
                    break;
                }
                --st.depth;
            } else if (c == open && open) {
                if (st.depth < 0x3F) ++st.depth;
            }
        }
        if (!closed) break;
        if (!st.more) {
            while (pos_ < len_ && ((line_[pos_] >= 'a' && line_[pos_] <= 'z') || (line_[pos_] >= 'A' && line_[pos_] <= 'Z')))
                ++pos_;  // modifiers
            setMode(Normal);
            operandExpected_ = false;
            return;
        }
        // s{a}{b} takes a fresh pair of brackets; s/a/b/ goes on with the same delimiter.
        st.more = false;
        st.awaitOpen = open != 0;
        st.depth = 0;
    }
    if (pos_ > len_) pos_ = len_;
    setMode(Quote, st.pack());
}

// At "<": <<"EOT", <<'EOT', <<EOT and <<~EOT begin a here-document on the next line.
// The marker is string; the rest of this line stays code.
bool SourceHighlighter::startHeredoc() {
    if (pos_ + 1 >= len_ || line_[pos_ + 1] != '<') return false;
    std::size_t p = pos_ + 2;
    const bool indented = p < len_ && line_[p] == '~';
    if (indented) ++p;
    const std::size_t afterMarker = p;
    while (p < len_ && isBlank(line_[p])) ++p;
    std::size_t nameStart, nameEnd, end;
    if (p < len_ && (line_[p] == '"' || line_[p] == '\'')) {
        const char* close = static_cast<const char*>(std::memchr(line_ + p + 1, line_[p], len_ - p - 1));
        if (!close) return false;
        nameStart = p + 1;
        nameEnd = std::size_t(close - line_);
        end = nameEnd + 1;
    } else if (p == afterMarker && p < len_ && isIdentStart(line_[p])) {
        // 1<<BITS is a shift.
        if (!operandExpected_ && !(pos_ > 0 && isBlank(line_[pos_ - 1]))) return false;
        nameStart = p;
        while (p < len_ && isIdentChar(line_[p])) ++p;
        nameEnd = end = p;
    } else {
        return false;
    }
    const std::uint32_t arg = (terminatorHash(line_ + nameStart, nameEnd - nameStart) << 1) | (indented ? 1 : 0);
    pendingHeredoc_ = Heredoc | (arg << 4);
    pos_ = end;
    attr_ = StringAttri;
    operandExpected_ = false;
    return true;
}

// A line of a here-document: string, the terminator line included.
void SourceHighlighter::scanHeredocLine() {
    attr_ = StringAttri;
    const std::uint32_t arg = modeArg();
    std::size_t from = 0;
    if (arg & 1)
        while (from < len_ && isBlank(line_[from])) ++from;
    if (terminatorHash(line_ + from, len_ - from) == (arg >> 1)) setMode(Normal);
    pos_ = len_;
}

}  // namespace highlight
