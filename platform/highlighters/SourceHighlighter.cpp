/*
 * Cuts a line of source text into tokens, steered by the SourceLanguage table instead of by code
 * for each language. Each call of scan moves pos_ behind one token and puts its attribute in
 * attr_. What is still open at the end of a line lives in range_: the mode in the low four bits
 * and its argument, a comment index or a quote character, above them. operandExpected_ only
 * matters within a line and tells a regex from a division. The order of the tests in scan is part
 * of the grammar, as the first one that matches takes the token.
 */
#include "SourceHighlighter.h"

#include <cstring>

namespace platform {

namespace {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as letters, so a UTF-8 character is never split between tokens.
inline bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (unsigned char)c >= 0x80;
}
inline bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }
inline bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

}  // namespace

// The keyword sets are built from lang_, as the parameter has been moved from by then. This relies
// on lang_ being declared before them in the class.
SourceHighlighter::SourceHighlighter(SourceLanguage language)
    : lang_(std::move(language)),
      keywords_(lang_.keywords, lang_.caseSensitive),
      keywords2_(lang_.keywords2, lang_.caseSensitive) {
    CommentAttri = addAttribute(QStringLiteral("Comment"), clGray, fsItalic);
    IdentifierAttri = addAttribute(QStringLiteral("Identifier"));
    KeyAttri = addAttribute(QStringLiteral("Reserved Word"), clNone, fsBold);
    SecondaryAttri = addAttribute(QStringLiteral("Secondary"), clTeal);
    NumberAttri = addAttribute(QStringLiteral("Number"), clNavy);
    SpaceAttri = addAttribute(QStringLiteral("Space"));
    StringAttri = addAttribute(QStringLiteral("String"), clMaroon);
    SymbolAttri = addAttribute(QStringLiteral("Symbol"));
    DirecAttri = addAttribute(QStringLiteral("Preprocessor"), clGreen);
    VariableAttri = addAttribute(QStringLiteral("Variable"), clPurple);
    LabelAttri = addAttribute(QStringLiteral("Label"), clOlive, fsBold);
}

// Compares without moving pos_. The subtraction is unsigned, so pos_ must not exceed len_. An
// empty string never matches, otherwise an empty table entry would match everywhere.
bool SourceHighlighter::at(std::string_view s) const {
    if (s.empty() || len_ - pos_ < s.size()) return false;
    if (lang_.caseSensitive) return std::memcmp(line_ + pos_, s.data(), s.size()) == 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (lower(line_[pos_ + i]) != lower(s[i])) return false;
    return true;
}

// The word must be given in lower case, as only the line's side is folded. The end is checked for
// a word border, so "rem" matches "REM x" but not "remove"; the start is left to the caller.
bool SourceHighlighter::atWord(std::string_view word) const {
    if (len_ - pos_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(line_[pos_ + i]) != word[i]) return false;
    const std::size_t end = pos_ + word.size();
    return end == len_ || !isIdentChar(line_[end]);
}

// '@' passes as a blank, so that "@rem" in a batch file is still seen as first on its line.
bool SourceHighlighter::onlyBlanksBefore(std::size_t end) const {
    for (std::size_t i = 0; i < end; ++i)
        if (!isBlank(line_[i]) && line_[i] != '@') return false;
    return true;
}

// Runs from behind the opener, or from the start of a line that begins inside the comment. Without
// a closer the rest of the line is taken and the index kept: pair 1 gives range_ 1 | (1 << 4) =
// 17, from which scan finds the same closer on the next line.
void SourceHighlighter::scanBlockRest(std::size_t which) {
    const std::string_view close = lang_.blockComments[which].second;
    attr_ = CommentAttri;
    const char* end = line_ + len_;
    for (const char* p = line_ + pos_; p + close.size() <= end;) {
        // Jumps to the next byte that could begin the closer; the length check that follows keeps
        // memcmp inside the line.
        p = static_cast<const char*>(std::memchr(p, close[0], std::size_t(end - p)));
        if (!p || p + close.size() > end) break;
        if (std::memcmp(p, close.data(), close.size()) == 0) {
            pos_ = std::size_t(p - line_) + close.size();
            setMode(Normal);
            return;
        }
        ++p;
    }
    pos_ = len_;
    setMode(Block, std::uint32_t(which));
}

// Expects pos_ behind the opening quote, or at the start of a line the string runs on into.
void SourceHighlighter::scanStringRest(char quote) {
    attr_ = StringAttri;
    while (pos_ < len_) {
        const char c = line_[pos_];
        if (c == '\\' && lang_.backslashEscapes) {
            // A backslash as the last byte takes pos_ one past the end; it is pulled back after
            // the loop.
            pos_ += 2;
            continue;
        }
        ++pos_;
        if (c == quote) {
            // With doubled quotes 'it''s' stays one token: the second quote of the pair is skipped
            // instead of ending the string.
            if (lang_.doubledQuotes && pos_ < len_ && line_[pos_] == quote) {
                ++pos_;
                continue;
            }
            setMode(Normal);
            return;
        }
    }
    if (pos_ > len_) pos_ = len_;
    const bool continues = (lang_.multilineStrings &&
                            (lang_.multilineQuotes.empty() || lang_.multilineQuotes.find(quote) != std::string_view::npos)) ||
                           (lang_.backslashEscapes && len_ > 0 && line_[len_ - 1] == '\\' &&
                            (len_ < 2 || line_[len_ - 2] != '\\'));
    // The quote is stored so that the next line knows what closes the string: '"' is 34, giving 2
    // | (34 << 4) = 546. The cast keeps a byte from 0x80 up from being sign-extended into the
    // upper bits.
    if (continues) setMode(String, std::uint8_t(quote));
    else setMode(Normal);
}

void SourceHighlighter::scanNumber() {
    attr_ = NumberAttri;
    const char c = line_[pos_];
    if (c == '0' && pos_ + 1 < len_ && (line_[pos_ + 1] == 'x' || line_[pos_ + 1] == 'X')) {
        pos_ += 2;
        while (pos_ < len_ && (isHex(line_[pos_]) || line_[pos_] == '_' || line_[pos_] == '\'')) ++pos_;
    } else {
        // Hex digits are taken without a prefix too, which covers 0FFh and also lets the e of an
        // exponent through. In 1e+5 the step below moves from e to the sign, and the one at the
        // loop's end passes it.
        while (pos_ < len_ && (isHex(line_[pos_]) || line_[pos_] == '.' || line_[pos_] == '_' || line_[pos_] == '\'')) {
            // An exponent sign belongs to the number.
            if ((line_[pos_] == 'e' || line_[pos_] == 'E') && pos_ + 1 < len_ &&
                (line_[pos_ + 1] == '+' || line_[pos_ + 1] == '-'))
                ++pos_;
            // "1..2" in Pascal is a range, not a number.
            if (line_[pos_] == '.' && pos_ + 1 < len_ && line_[pos_ + 1] == '.') break;
            ++pos_;
        }
    }
    // Suffixes: 10u, 1.5f, 0FFh.
    skipWhile(isIdentChar);
}

// Moves pos_ only on success, so after false scan can try its other rules on the same character.
bool SourceHighlighter::scanVariable() {
    const std::size_t start = pos_;
    std::size_t p = pos_ + 1;
    while (p < len_ && lang_.variablePrefixes.find(line_[p]) != std::string_view::npos && p - start < 2) ++p;  // @@x, $$x
    if (p < len_ && line_[p] == '{') {
        // A brace that is not closed on this line makes no variable.
        const char* close = static_cast<const char*>(std::memchr(line_ + p, '}', len_ - p));
        if (!close) return false;
        pos_ = std::size_t(close - line_) + 1;
    } else if (p < len_ && isIdentStart(line_[p])) {
        // In $Foo::Bar the condition itself steps onto the second colon and the body passes it.
        // The increment comes last, so it happens only when both colons are there and podBlocks is
        // set.
        while (p < len_ && (isIdentChar(line_[p]) || (line_[p] == ':' && p + 1 < len_ && line_[p + 1] == ':' &&
                                                      lang_.podBlocks && ++p)))
            ++p;
        pos_ = p;
    } else if (lang_.podBlocks && p < len_ && !isBlank(line_[p])) {
        pos_ = p + 1;  // Perl's $_, $0, $#, $@ ...
    } else {
        return false;
    }
    attr_ = VariableAttri;
    return true;
}

// Needs the closing slash on the same line and at least one character between. A slash inside
// brackets does not close, so /[/]x/g is one token of seven bytes. On false pos_ is unchanged and
// the slash becomes a symbol.
bool SourceHighlighter::scanRegex() {
    std::size_t p = pos_ + 1;
    bool inClass = false;
    while (p < len_) {
        const char c = line_[p];
        if (c == '\\') {
            p += 2;
            continue;
        }
        if (c == '[') inClass = true;
        else if (c == ']') inClass = false;
        else if (c == '/' && !inClass) break;
        ++p;
    }
    // Also catches an escape at the end of the line, which takes p past len_.
    if (p >= len_ || p == pos_ + 1) return false;
    ++p;
    while (p < len_ && isIdentChar(line_[p])) ++p;  // flags
    pos_ = p;
    attr_ = StringAttri;
    return true;
}

// Open constructs from an earlier line come first, as none of the normal rules hold inside them.
// Normal mode reads line_[pos_] at once, so it must not be entered at the end of a line.
void SourceHighlighter::scan() {
    switch (mode()) {
    case Block: return scanBlockRest((range_ >> 4) < lang_.blockComments.size() ? (range_ >> 4) : 0);
    case String: return scanStringRest(char(range_ >> 4));
    case Directive:
        attr_ = DirecAttri;
        pos_ = len_;
        setMode(len_ > 0 && line_[len_ - 1] == '\\' ? Directive : Normal);
        return;
    case Pod:
        attr_ = CommentAttri;
        // The =cut line itself is still a comment; normal scanning resumes on the line after it.
        if (pos_ == 0 && len_ >= 4 && std::memcmp(line_, "=cut", 4) == 0) setMode(Normal);
        pos_ = len_;
        return;
    case Normal: break;
    }

    const std::size_t start = pos_;
    const char c = line_[pos_];

    if (isBlank(c)) {
        skipWhile(isBlank);
        attr_ = SpaceAttri;
        return;
    }
    if (lang_.podBlocks && pos_ == 0 && c == '=' && len_ > 1 && isIdentStart(line_[1])) {
        attr_ = CommentAttri;
        pos_ = len_;
        // The min keeps memcmp inside a short line, and the length check stops "=cu" from passing
        // as a match. A =cut without an open block leaves the mode at Normal.
        setMode(std::memcmp(line_, "=cut", std::min<std::size_t>(len_, 4)) == 0 && len_ >= 4 ? Normal : Pod);
        return;
    }
    if (lang_.preprocessor && c == '#' && onlyBlanksBefore(pos_)) {
        attr_ = DirecAttri;
        pos_ = len_;
        setMode(line_[len_ - 1] == '\\' ? Directive : Normal);
        return;
    }
    // A prefix character with no variable behind it falls through, which lets $ or @ still be a
    // number prefix or a symbol.
    if (!lang_.variablePrefixes.empty() && lang_.variablePrefixes.find(c) != std::string_view::npos && scanVariable()) {
        operandExpected_ = false;
        return;
    }
    for (std::string_view lc : lang_.lineComments) {
        if (at(lc)) {
            attr_ = CommentAttri;
            pos_ = len_;
            return;
        }
    }
    // The first match wins, so where one opener is the beginning of another, the longer must stand
    // earlier in the table.
    for (std::size_t k = 0; k < lang_.blockComments.size(); ++k) {
        if (at(lang_.blockComments[k].first)) {
            pos_ += lang_.blockComments[k].first.size();
            scanBlockRest(k);
            return;
        }
    }
    if (lang_.remComments && atWord("rem") && onlyBlanksBefore(pos_)) {
        attr_ = CommentAttri;
        pos_ = len_;
        return;
    }
    if (lang_.batchSyntax) {
        if (c == ':' && onlyBlanksBefore(pos_)) {
            attr_ = LabelAttri;
            pos_ = len_;
            return;
        }
        if (c == '%') {
            std::size_t p = pos_ + 1;
            if (p < len_ && line_[p] == '%') ++p;  // %%i
            if (p < len_ && line_[p] == '~') {
                // %~dp0, %%~nxf: modifier letters, then the digit (or they end in the loop letter).
                ++p;
                while (p < len_ && ((line_[p] >= 'a' && line_[p] <= 'z') || (line_[p] >= 'A' && line_[p] <= 'Z'))) ++p;
                if (p < len_ && isDigit(line_[p])) ++p;
                pos_ = p;
                attr_ = VariableAttri;
                return;
            }
            if (p < len_ && (isDigit(line_[p]) || line_[p] == '*')) {
                pos_ = p + 1;
                attr_ = VariableAttri;
                return;
            }
            // Two percent signs were passed, so this is a loop variable of a single letter: %%file
            // gives %%f and then the identifier ile.
            if (p == pos_ + 2 && p < len_ && isIdentStart(line_[p])) {
                pos_ = p + 1;
                attr_ = VariableAttri;
                return;
            }
            const char* close = static_cast<const char*>(std::memchr(line_ + p, '%', len_ - p));
            // %PATH% is taken up to its second percent sign. With nothing in between, or no second
            // sign, the % goes on to the rules below.
            if (close && close > line_ + p) {
                pos_ = std::size_t(close - line_) + 1;
                attr_ = VariableAttri;
                return;
            }
        }
    }
    if (lang_.quotes.find(c) != std::string_view::npos) {
        ++pos_;
        scanStringRest(c);
        operandExpected_ = false;
        return;
    }
    // Quoted identifiers end with their line: an unclosed one takes the rest and sets no mode.
    // Characters also listed in quotes never get here.
    if (!lang_.identifierQuotes.empty() && lang_.identifierQuotes.find(c) != std::string_view::npos) {
        const char close = c == '[' ? ']' : c;
        const char* end = static_cast<const char*>(std::memchr(line_ + pos_ + 1, close, len_ - pos_ - 1));
        pos_ = end ? std::size_t(end - line_) + 1 : len_;
        attr_ = IdentifierAttri;
        operandExpected_ = false;
        return;
    }
    if (isDigit(c) || (c == '.' && pos_ + 1 < len_ && isDigit(line_[pos_ + 1])) ||
        (lang_.pascalNumbers && (c == '$' || c == '#') && pos_ + 1 < len_ && isHex(line_[pos_ + 1])) ||
        (lang_.vbNumbers && c == '&' && pos_ + 2 < len_ && (line_[pos_ + 1] == 'H' || line_[pos_ + 1] == 'h') &&
         isHex(line_[pos_ + 2]))) {
        // scanNumber must start at the digits, so the prefix is skipped here: one byte for $FF and
        // #13, two for &HFF.
        if (c == '$' || c == '#' || c == '&') pos_ += (c == '&') ? 2 : 1;
        scanNumber();
        if (c == '#') attr_ = StringAttri;  // Pascal character code
        operandExpected_ = false;
        return;
    }
    if (isIdentStart(c)) {
        skipWhile(isIdentChar);
        const std::size_t n = pos_ - start;
        // Only the first word of a line can be a label. The colon belongs to the token, and
        // operandExpected_ stays as it was.
        if (lang_.labels && pos_ < len_ && line_[pos_] == ':' && onlyBlanksBefore(start)) {
            ++pos_;
            attr_ = LabelAttri;
            return;
        }
        if (keywords_.contains(line_ + start, n)) {
            attr_ = KeyAttri;
            // After most keywords an operand follows ("return /re/").
            operandExpected_ = true;
        } else {
            attr_ = keywords2_.contains(line_ + start, n) ? SecondaryAttri : IdentifierAttri;
            operandExpected_ = false;
        }
        return;
    }
    // In "a / b" the identifier cleared the flag, so the slash is a symbol; in "x = /b/" the
    // equals sign set it again. Blanks and comments leave it alone.
    if (lang_.regexLiterals && c == '/' && operandExpected_ && scanRegex()) {
        operandExpected_ = false;
        return;
    }
    // A symbol: one byte, so that a comment or string right behind it is seen.
    ++pos_;
    attr_ = SymbolAttri;
    // A closing bracket ends an operand, so a slash behind it divides.
    operandExpected_ = c != ')' && c != ']' && c != '}';
}

}  // namespace platform
