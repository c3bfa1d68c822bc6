// A table-driven lexer for the C-like, Basic-like and scripting languages.
#include "SourceHighlighter.h"

#include "LexChars.h"

#include <cstring>

namespace highlight {

using namespace lexchars;

namespace {

// Template-string nesting, kept in bits 16-27 of the state: the number of open ${
// (up to 3) and, for each, the depth of plain braces inside it (up to 7).
constexpr std::uint32_t kMaxLevels = 3;
// Three bits a level hold depths 0 to 7. With the two count bits, three levels take 2 + 3 * 3 = 11
// bits, which fit in the twelve bits of nestMask_.
constexpr std::uint32_t kMaxDepth = 7;
std::uint32_t levels(std::uint32_t nest) { return nest & 3; }
// Level 0 sits in bits 2-4, level 1 in bits 5-7 and level 2 in bits 8-10 of nest, which is the
// state already shifted down by kNestShift.
std::uint32_t depthAt(std::uint32_t nest, std::uint32_t level) { return (nest >> (2 + 3 * level)) & 7; }
// The old field is cleared first. A depth above 7 would spill into the next level's field, so
// callers cap it. withDepth(1, 0, 1) shifts by 2 and gives 1 | 4 = 5: one open ${ holding one
// plain brace.
std::uint32_t withDepth(std::uint32_t nest, std::uint32_t level, std::uint32_t depth) {
    const std::uint32_t shift = 2 + 3 * level;
    return (nest & ~(7u << shift)) | (depth << shift);
}

}  // namespace

// The keyword tables and nestMask_ read lang_, not the moved-from parameter, so lang_ has to be
// declared before them in the class. nestMask_ stays 0 without template strings, which also turns
// off the brace counting in scanToken().
SourceHighlighter::SourceHighlighter(SourceLanguage language)
    : lang_(std::move(language)),
      keywords_(lang_.keywords, lang_.caseSensitive),
      keywords2_(lang_.keywords2, lang_.caseSensitive),
      nestMask_(lang_.templateStrings ? 0x0FFFu << kNestShift : 0) {
    CommentAttri = addAttribute(QStringLiteral("Comment"), platform::clGray, fsItalic);
    IdentifierAttri = addAttribute(QStringLiteral("Identifier"));
    KeyAttri = addAttribute(QStringLiteral("Reserved Word"), platform::clNone, fsBold);
    SecondaryAttri = addAttribute(QStringLiteral("Secondary"), platform::clTeal);
    NumberAttri = addAttribute(QStringLiteral("Number"), platform::clNavy);
    SpaceAttri = addAttribute(QStringLiteral("Space"));
    StringAttri = addAttribute(QStringLiteral("String"), platform::clMaroon);
    SymbolAttri = addAttribute(QStringLiteral("Symbol"));
    DirecAttri = addAttribute(QStringLiteral("Preprocessor"), platform::clGreen);
    VariableAttri = addAttribute(QStringLiteral("Variable"), platform::clPurple);
    LabelAttri = addAttribute(QStringLiteral("Label"), platform::clOlive, fsBold);
}

// Whether s stands at pos_. An empty s is no match, so an empty comment marker cannot swallow the
// line. The subtraction is unsigned and relies on pos_ <= len_.
bool SourceHighlighter::at(std::string_view s) const {
    if (s.empty() || len_ - pos_ < s.size()) return false;
    if (lang_.caseSensitive) return std::memcmp(line_ + pos_, s.data(), s.size()) == 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (lower(line_[pos_ + i]) != lower(s[i])) return false;
    return true;
}

// Only the line's bytes are folded, so word must be passed in lower case. The byte behind the word
// is checked ("remark" is not "rem"), the one before it is not; that is left to the caller.
bool SourceHighlighter::atWord(std::string_view word) const {
    if (len_ - pos_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(line_[pos_ + i]) != word[i]) return false;
    const std::size_t end = pos_ + word.size();
    return end == len_ || !isIdentChar(line_[end]);
}

// An "@" counts as a blank here, so the "rem" of a batch line "@rem text" still comes first on its
// line.
bool SourceHighlighter::onlyBlanksBefore(std::size_t end) const {
    for (std::size_t i = 0; i < end; ++i)
        if (!isBlank(line_[i]) && line_[i] != '@') return false;
    return true;
}

// Resets what holds for one line only. With an operand expected, a "/" that opens the line can be
// a regular expression.
void SourceHighlighter::lineStarted() {
    operandExpected_ = true;
    pendingHeredoc_ = 0;
    // An empty line ends a directive continued onto it; it also closes a here-document
    // whose terminator is empty.
    if (len_ == 0) {
        if (mode() == Directive) setMode(Normal);
        else if (mode() == Heredoc) scanHeredocLine();
    }
}

// Entered behind the opening marker or at the start of a later line. The index of the comment pair
// travels in the state, where scanToken() reads it back from four bits, so it must stay below 16.
void SourceHighlighter::scanBlockRest(std::size_t which, bool inDirective) {
    const std::string_view close = lang_.blockComments[which].second;
    attr_ = CommentAttri;
    const char* end = line_ + len_;
    for (const char* p = line_ + pos_; p + close.size() <= end;) {
        p = static_cast<const char*>(std::memchr(p, close[0], std::size_t(end - p)));
        // The closer's first byte may turn up too near the end of the line for the whole closer to
        // fit; the comment then goes on to the next line.
        if (!p || p + close.size() > end) break;
        if (std::memcmp(p, close.data(), close.size()) == 0) {
            pos_ = std::size_t(p - line_) + close.size();
            // A comment inside a directive is a blank in it: the directive goes on
            // behind the comment, to the end of that line.
            setMode(inDirective && pos_ < len_ ? Directive : Normal);
            return;
        }
        ++p;
    }
    pos_ = len_;
    setMode(Block, std::uint32_t(which) | (inDirective ? kInDirective : 0));
}

// pos_ must be behind the opening quote, or that quote would be taken for the closing one. On a
// later line the quote comes back out of the state.
void SourceHighlighter::scanStringRest(char quote) {
    attr_ = StringAttri;
    while (pos_ < len_) {
        const char c = line_[pos_];
        if (c == '\\' && lang_.backslashEscapes) {
            // Skips the escaped byte unseen, so an escaped quote does not close the string. With
            // the backslash last on the line this overshoots len_, which is put right after the
            // loop.
            pos_ += 2;
            continue;
        }
        ++pos_;
        if (c == quote) {
            if (lang_.doubledQuotes && pos_ < len_ && line_[pos_] == quote) {
                ++pos_;
                continue;
            }
            setMode(Normal);
            return;
        }
    }
    if (pos_ > len_) pos_ = len_;
    const bool continues = lang_.multilineStrings || (lang_.backslashEscapes && len_ > 0 && line_[len_ - 1] == '\\' &&
                                                      (len_ < 2 || line_[len_ - 2] != '\\'));
    if (continues) setMode(String, std::uint8_t(quote));
    else setMode(Normal);
}

// The directive's own text, up to a comment or the end of the line. Quoted text is
// passed over whole, so a "//" in a string starts no comment.
void SourceHighlighter::scanDirective() {
    // The text loop below stops in front of a comment and leaves the mode at Directive, so the
    // next call arrives here with the comment at pos_.
    if (pos_ < len_ && line_[pos_] == '/' && pos_ + 1 < len_ && (line_[pos_ + 1] == '/' || line_[pos_ + 1] == '*')) {
        if (line_[pos_ + 1] == '/') {
            attr_ = CommentAttri;
            pos_ = len_;
            setMode(Normal);
        } else {
            pos_ += 2;
            // Uses the closer of the first comment pair, so a language with preprocessor lines has
            // to list its slash-star comment first.
            scanBlockRest(0, true);
        }
        return;
    }
    attr_ = DirecAttri;
    std::size_t p = pos_;
    while (p < len_) {
        const char c = line_[p];
        if (c == '/' && p + 1 < len_ && (line_[p + 1] == '/' || line_[p + 1] == '*')) break;
        if (c == '"' || c == '\'') {
            // An unpaired quote (#error don't) is just a character.
            std::size_t q = p + 1;
            while (q < len_ && line_[q] != c) q += line_[q] == '\\' ? 2 : 1;
            // p lands on the closing quote and the step below passes it. When no partner was found
            // p has not moved, and only the one quote is passed.
            if (q < len_) p = q;
        }
        ++p;
    }
    pos_ = p;
    if (pos_ >= len_) setMode(line_[len_ - 1] == '\\' ? Directive : Normal);
    else setMode(Directive);
}

void SourceHighlighter::scanNumber() {
    attr_ = NumberAttri;
    const char c = line_[pos_];
    // Hexadecimal has its own loop because there an "e" is a digit, not an exponent: 0x1e+5 is the
    // number 0x1e, a plus and the number 5.
    if (c == '0' && pos_ + 1 < len_ && (line_[pos_ + 1] == 'x' || line_[pos_ + 1] == 'X')) {
        pos_ += 2;
        while (pos_ < len_ && (isHex(line_[pos_]) || line_[pos_] == '_' || line_[pos_] == '\'')) ++pos_;
    } else {
        // Hex digits are accepted without a prefix so that 0FFh stays one token: the loop takes
        // 0FF and the suffix step takes the h. In 1e+5 the inner step goes from the e to the plus,
        // and the step at the end passes the plus.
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

// On false pos_ has not moved, so scanToken() can try its other rules on the same byte.
bool SourceHighlighter::scanVariable() {
    if (lang_.perlSyntax) return scanPerlVariable();
    const std::size_t start = pos_;
    std::size_t p = pos_ + 1;
    while (p < len_ && lang_.variablePrefixes.find(line_[p]) != std::string_view::npos && p - start < 2) ++p;  // @@x, $$x
    if (p < len_ && line_[p] == '{') {
        const char* close = static_cast<const char*>(std::memchr(line_ + p, '}', len_ - p));
        if (!close) return false;
        pos_ = std::size_t(close - line_) + 1;
    } else if (p < len_ && isIdentStart(line_[p])) {
        pos_ = p;
        skipWhile(isIdentChar);
    } else {
        return false;
    }
    attr_ = VariableAttri;
    return true;
}

// Looks ahead within the line and moves pos_ only on success. A slash inside brackets does not end
// the pattern: in /[/]/g the slash at offset 2 is in the class, the one at 4 closes, and the flag
// brings pos_ to 6. An empty pattern is refused.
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
    if (p >= len_ || p == pos_ + 1) return false;
    ++p;
    while (p < len_ && isIdentChar(line_[p])) ++p;  // flags
    pos_ = p;
    attr_ = StringAttri;
    return true;
}

// Template text up to the closing backquote, the next ${ or the end of the line.
// "${" and the "}" that closes it belong to the string; the code between is lexed
// as code, with its own strings, templates and braces.
void SourceHighlighter::scanTemplateRest() {
    attr_ = StringAttri;
    // Text and "${" are separate steps: the loop below returns in front of a "${" with the mode
    // still Template, and the next call consumes it here. Mode Normal then hands the code inside
    // to scanToken().
    if (pos_ + 1 < len_ && line_[pos_] == '$' && line_[pos_ + 1] == '{') {
        pos_ += 2;
        std::uint32_t nest = range_ >> kNestShift;
        const std::uint32_t n = levels(nest);
        // The new level starts at depth 0. With three levels open the count stays as it is, since
        // two bits hold no more.
        if (n < kMaxLevels) nest = withDepth((nest & ~3u) | (n + 1), n, 0);
        range_ = (range_ & ~nestMask_) | (nest << kNestShift);
        setMode(Normal);
        operandExpected_ = true;
        return;
    }
    while (pos_ < len_) {
        const char c = line_[pos_];
        if (c == '\\') {
            pos_ += 2;
            continue;
        }
        if (c == '`') {
            ++pos_;
            setMode(Normal);
            operandExpected_ = false;
            return;
        }
        if (c == '$' && pos_ + 1 < len_ && line_[pos_ + 1] == '{') return;
        ++pos_;
    }
    if (pos_ > len_) pos_ = len_;
}

// A brace in code inside ${...}: counts plain braces, and the one that closes the
// ${ returns to the template's text. False when no template is open.
bool SourceHighlighter::templateBrace(char c) {
    // Traced for ${ {x} }: after "${" nest is 1, the inner "{" makes it 5, its "}" brings it back
    // to 1, and the last "}" finds depth 0, makes nest 0 and returns to the template.
    std::uint32_t nest = range_ >> kNestShift;
    const std::uint32_t n = levels(nest);
    if (n == 0) return false;
    const std::uint32_t d = depthAt(nest, n - 1);
    ++pos_;
    if (c == '{') {
        if (d < kMaxDepth) nest = withDepth(nest, n - 1, d + 1);
        attr_ = SymbolAttri;
        operandExpected_ = true;
    } else if (d > 0) {
        nest = withDepth(nest, n - 1, d - 1);
        attr_ = SymbolAttri;
        operandExpected_ = false;
    } else {
        // Drops the innermost level and clears its depth field, so an enclosing ${ goes on with
        // its own count.
        nest = withDepth((nest & ~3u) | (n - 1), n - 1, 0);
        range_ = (range_ & ~nestMask_) | (nest << kNestShift);
        setMode(Template);
        attr_ = StringAttri;
        return true;
    }
    range_ = (range_ & ~nestMask_) | (nest << kNestShift);
    return true;
}

void SourceHighlighter::scan() {
    scanToken();
    // A here-document begun on this line takes over at its end.
    if (pendingHeredoc_ && pos_ >= len_) {
        // Replaces the whole state, so the next line starts in Heredoc mode with the terminator's
        // hash as its argument. Doing this earlier would turn the rest of the current line into
        // here-document text.
        range_ = pendingHeredoc_;
        pendingHeredoc_ = 0;
    }
}

// First continues whatever construct the state says is open, then tries the rules for a fresh
// token in order; the first that matches wins. pos_ must be below len_ on entry, because the byte
// there is read without a check.
void SourceHighlighter::scanToken() {
    switch (mode()) {
    case Block: {
        const std::uint32_t arg = modeArg();
        if ((arg & 0xF) < lang_.blockComments.size())
            return scanBlockRest(arg & 0xF, (arg & kInDirective) != 0);
        setMode(Normal);  // a state of another language
        break;
    }
    case String: return scanStringRest(char(modeArg()));
    case Directive:
        if (lang_.preprocessor) return scanDirective();
        setMode(Normal);
        break;
    case Pod:
        attr_ = CommentAttri;
        // Normal takes effect from the next line; the "=cut" line itself is still coloured as a
        // comment.
        if (pos_ == 0 && len_ >= 4 && std::memcmp(line_, "=cut", 4) == 0) setMode(Normal);
        pos_ = len_;
        return;
    case Quote: return scanQuoteRest();
    case Heredoc: return scanHeredocLine();
    // Nothing leaves this mode, so all later lines stay comment.
    case DataEnd:
        attr_ = CommentAttri;
        pos_ = len_;
        return;
    case Template: return scanTemplateRest();
    case Normal: break;
    default:  // no such mode: start afresh
        setMode(Normal);
        break;
    }

    const std::size_t start = pos_;
    const char c = line_[pos_];

    // Blanks and comments leave operandExpected_ alone, so a "/" behind them is judged by the last
    // real token.
    if (isBlank(c)) {
        skipWhile(isBlank);
        attr_ = SpaceAttri;
        return;
    }
    if (pos_ == 0 && lang_.perlSyntax) {
        if (c == '=' && len_ > 1 && isIdentStart(line_[1])) {
            attr_ = CommentAttri;
            pos_ = len_;
            // A stray "=cut" with no open block colours its own line only; "=head1" opens a block
            // that runs on.
            setMode(len_ >= 4 && std::memcmp(line_, "=cut", 4) == 0 ? Normal : Pod);
            return;
        }
        if ((at("__END__") && (len_ == 7 || !isIdentChar(line_[7]))) ||
            (at("__DATA__") && (len_ == 8 || !isIdentChar(line_[8])))) {
            attr_ = KeyAttri;
            pos_ = len_;
            setMode(DataEnd);
            return;
        }
    }
    // Must come before the preprocessor and line comment rules, which could also claim the "#".
    if (lang_.hashBang && pos_ == 0 && c == '#' && len_ > 1 && line_[1] == '!') {
        attr_ = CommentAttri;
        pos_ = len_;
        return;
    }
    if (lang_.preprocessor && c == '#' && onlyBlanksBefore(pos_)) {
        ++pos_;
        scanDirective();
        return;
    }
    // A sigil that starts no variable, such as a "%" followed by a blank, falls through and can
    // still become an operator.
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
    // The first pair that matches wins, so an opener that begins with another opener has to be
    // listed before it.
    for (std::size_t k = 0; k < lang_.blockComments.size(); ++k) {
        if (at(lang_.blockComments[k].first)) {
            pos_ += lang_.blockComments[k].first.size();
            scanBlockRest(k, false);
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
            // A loop variable is a single letter, so of "%%ix" only "%%i" is taken.
            if (p == pos_ + 2 && p < len_ && isIdentStart(line_[p])) {
                pos_ = p + 1;
                attr_ = VariableAttri;
                return;
            }
            const char* close = static_cast<const char*>(std::memchr(line_ + p, '%', len_ - p));
            // For %PATH% the search finds the second percent sign. In "%%%" it finds the one at p
            // itself, with no name between, and the text is left to the rules below.
            if (close && close > line_ + p) {
                pos_ = std::size_t(close - line_) + 1;
                attr_ = VariableAttri;
                return;
            }
        }
    }
    if (lang_.templateStrings && c == '`') {
        ++pos_;
        // Set before the scan, because scanTemplateRest() changes the mode only at a closing
        // backquote or a "${"; otherwise Template must carry over to the next line.
        setMode(Template);
        scanTemplateRest();
        return;
    }
    if (lang_.quotes.find(c) != std::string_view::npos) {
        ++pos_;
        scanStringRest(c);
        operandExpected_ = false;
        return;
    }
    if (!lang_.identifierQuotes.empty() && lang_.identifierQuotes.find(c) != std::string_view::npos) {
        // Brackets close with their counterpart, other quotes with themselves. The name is not
        // looked up as a keyword, and an unclosed one ends with the line.
        const char close = c == '[' ? ']' : c;
        const char* end = static_cast<const char*>(std::memchr(line_ + pos_ + 1, close, len_ - pos_ - 1));
        pos_ = end ? std::size_t(end - line_) + 1 : len_;
        attr_ = IdentifierAttri;
        operandExpected_ = false;
        return;
    }
    if (lang_.pascalNumbers && (c == '$' || c == '#')) {
        // $FF, and the character codes #13 and #$0D.
        std::size_t p = pos_ + 1;
        const bool hex = c == '$' || (p < len_ && line_[p] == '$');
        // For #$0D this steps over the "$" to the first digit. A "$" or "#" with no digit behind
        // it falls through to the later rules.
        if (c == '#' && hex) ++p;
        if (p < len_ && (hex ? isHex(line_[p]) : isDigit(line_[p]))) {
            while (p < len_ && (hex ? isHex(line_[p]) : isDigit(line_[p]))) ++p;
            pos_ = p;
            attr_ = c == '#' ? StringAttri : NumberAttri;
            operandExpected_ = false;
            return;
        }
    }
    // ".5" is a number, the "..5" of a Pascal range is not.
    if (isDigit(c) || (c == '.' && pos_ + 1 < len_ && isDigit(line_[pos_ + 1]) && !(pos_ > 0 && line_[pos_ - 1] == '.')) ||
        (lang_.vbNumbers && c == '&' && pos_ + 2 < len_ && (line_[pos_ + 1] == 'H' || line_[pos_ + 1] == 'h') &&
         isHex(line_[pos_ + 2]))) {
        // Steps over "&H", which scanNumber() does not know; it then reads the digits.
        if (c == '&') pos_ += 2;
        scanNumber();
        operandExpected_ = false;
        return;
    }
    if (isIdentStart(c) || (c == '$' && lang_.dollarInNames)) {
        if (lang_.dollarInNames) skipWhile([](char b) { return isIdentChar(b) || b == '$'; });
        else skipWhile(isIdentChar);
        const std::size_t n = pos_ - start;
        // Comes before the label and keyword rules, so the colon in s:a:b: is taken as a
        // delimiter. The longest operator words have two letters.
        if (lang_.perlSyntax && n <= 2 && startQuoteLike(start)) return;
        // Checked before the keywords, so in a language with labels "default:" at the start of a
        // line is one label token.
        if (lang_.labels && pos_ < len_ && line_[pos_] == ':' && onlyBlanksBefore(start)) {
            ++pos_;
            attr_ = LabelAttri;
            return;
        }
        if (keywords_.contains(line_ + start, n)) {
            attr_ = KeyAttri;
            // After most keywords an operand follows ("return /re/").
            operandExpected_ = true;
        } else if (keywords2_.contains(line_ + start, n)) {
            attr_ = SecondaryAttri;
            // Perl's built-ins are list operators: "split /,/".
            operandExpected_ = lang_.perlSyntax;
        } else {
            attr_ = IdentifierAttri;
            operandExpected_ = false;
        }
        return;
    }
    // Must precede the regex rule: scanRegex() refuses an empty pattern, and startQuote() could
    // then take the two slashes for an empty quote.
    if (c == '/' && lang_.perlSyntax && pos_ + 1 < len_ && line_[pos_ + 1] == '/') {
        pos_ += 2;  // the defined-or operator
        attr_ = SymbolAttri;
        operandExpected_ = true;
        return;
    }
    // In "a / b" the name before the slash cleared operandExpected_, so it is a division; in "=
    // /b/" the "=" set it.
    if (c == '/' && lang_.regexLiterals && operandExpected_) {
        if (scanRegex()) {
            operandExpected_ = false;
            return;
        }
        // Perl's /.../x may run over lines. Not from a line's first token: that "/" more
        // likely goes on with the division of the line before.
        if (lang_.perlSyntax && !onlyBlanksBefore(pos_)) {
            startQuote(false);
            return;
        }
    }
    if (lang_.perlSyntax && c == '<' && startHeredoc()) return;
    if ((c == '{' || c == '}') && nestMask_ && templateBrace(c)) return;
    // A symbol: one byte, so that a comment or string right behind it is seen.
    ++pos_;
    attr_ = SymbolAttri;
    // A closing bracket ends an operand, so a "/" after it divides; behind other symbols it may
    // open a regular expression.
    operandExpected_ = c != ')' && c != ']' && c != '}';
}

}  // namespace highlight
