// The CSS lexer: selectors, properties, values, comments and strings.
#include "CssHighlighter.h"

#include <cstring>

namespace highlight {

namespace {
// Splits lines of style sheets and INI files into coloured tokens. NextToken() calls scan() for
// each token, which looks at the byte at pos_, moves pos_ past the token and sets attr_. The CSS
// lexer keeps its place, block depth, open comment and open quote in range_, so a later line can
// resume from that number alone. The INI lexer carries nothing between lines; its one flag,
// afterEquals_, is cleared when a line starts.
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '-' ||
           (unsigned char)c >= 0x80;
}
constexpr std::uint32_t kComment = 0x10;
}  // namespace

// The base class owns the attributes in a deque, so these pointers stay valid as more are added.
// The colours are defaults that a caller may change through the public pointers.
CssHighlighter::CssHighlighter() {
    CommentAttri = addAttribute(QStringLiteral("Comment"), platform::clGray, fsItalic);
    SelectorAttri = addAttribute(QStringLiteral("Selector"), platform::clNavy, fsBold);
    PropertyAttri = addAttribute(QStringLiteral("Property"), platform::clBlue);
    ValueAttri = addAttribute(QStringLiteral("Value"), platform::clMaroon);
    NumberAttri = addAttribute(QStringLiteral("Number"), platform::clGreen);
    StringAttri = addAttribute(QStringLiteral("String"), platform::clPurple);
    SymbolAttri = addAttribute(QStringLiteral("Symbol"));
    AtRuleAttri = addAttribute(QStringLiteral("At-Rule"), platform::clTeal, fsBold);
    ImportantAttri = addAttribute(QStringLiteral("Important"), platform::clRed, fsBold);
    SpaceAttri = addAttribute(QStringLiteral("Space"));
}

void CssHighlighter::scanComment() {
    attr_ = CommentAttri;
    const char* end = line_ + len_;
    for (const char* p = line_ + pos_; p + 1 < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '*', std::size_t(end - p)));
        if (!p || p + 1 >= end) break;
        if (p[1] == '/') {
            pos_ = std::size_t(p - line_) + 2;
            range_ &= ~kComment;
            return;
        }
    }
    pos_ = len_;
    range_ |= kComment;
}

void CssHighlighter::scanString(char quote) {
    attr_ = StringAttri;
    while (pos_ < len_) {
        const char c = line_[pos_++];
        if (c == '\\') {
            // Skips the escaped byte, so \" does not close the string. After a backslash at the
            // line's end pos_ is one too far, which the assignment below the loop corrects.
            ++pos_;
            continue;
        }
        if (c == quote) {
            range_ &= ~0xFF0000u;
            return;
        }
    }
    pos_ = len_;
    // A backslash at the end continues the string on the next line.
    if (len_ > 0 && line_[len_ - 1] == '\\') range_ = (range_ & ~0xFF0000u) | (std::uint32_t(std::uint8_t(quote)) << 16);
    else range_ &= ~0xFF0000u;
}

void CssHighlighter::scan() {
    // An open comment or string must be continued before the byte is looked at, or its text would
    // be read as CSS.
    if (range_ & kComment) return scanComment();
    // Zero means no open string. An open double quote is 0x22, held in range_ as 0x220000, so only
    // the same kind of quote ends the string on a later line.
    if (const char quote = char((range_ >> 16) & 0xFF)) {
        return scanString(quote);
    }
    const char c = line_[pos_];
    if (isBlank(c)) {
        skipWhile(isBlank);
        attr_ = SpaceAttri;
        return;
    }
    if (c == '/' && pos_ + 1 < len_ && line_[pos_ + 1] == '*') {
        pos_ += 2;
        return scanComment();
    }
    if (c == '"' || c == '\'') {
        ++pos_;
        return scanString(c);
    }
    if (c == '{') {
        ++pos_;
        attr_ = SymbolAttri;
        setDepth(depth() + 1);
        setPlace(Property);
        return;
    }
    if (c == '}') {
        ++pos_;
        attr_ = SymbolAttri;
        // A surplus "}" leaves the depth at 0; subtracting would wrap it to 255. In "@media print
        // { a { color: red } }" the depth goes 1, 2, 1, 0, and the place after the last brace is
        // Selector again.
        if (depth() > 0) setDepth(depth() - 1);
        setPlace(depth() > 0 ? Property : Selector);
        return;
    }
    if (c == '@') {
        ++pos_;
        skipWhile(isNameChar);
        attr_ = AtRuleAttri;
        setPlace(Selector);
        return;
    }
    const Place where = place();
    if (where == Value) {
        if (c == ';') {
            ++pos_;
            attr_ = SymbolAttri;
            setPlace(Property);
            return;
        }
        if (c == '!') {
            ++pos_;
            skipWhile(isNameChar);
            attr_ = ImportantAttri;
            return;
        }
        // A sign or dot counts as a number only before a digit: "-1.5px" is one number token,
        // while "-moz-box" falls through to the names below. "#fff" is coloured as a number too.
        if (c == '#' || isDigit(c) || ((c == '.' || c == '-' || c == '+') && pos_ + 1 < len_ && isDigit(line_[pos_ + 1]))) {
            ++pos_;
            while (pos_ < len_ && (isNameChar(line_[pos_]) || line_[pos_] == '.' || line_[pos_] == '%')) ++pos_;
            attr_ = NumberAttri;
            return;
        }
        if (isNameChar(c)) {
            skipWhile(isNameChar);
            attr_ = ValueAttri;
            return;
        }
        ++pos_;
        attr_ = SymbolAttri;
        return;
    }
    if (where == Property) {
        if (c == ':') {
            ++pos_;
            attr_ = SymbolAttri;
            setPlace(Value);
            return;
        }
        // Inside @media, "a:hover {" is therefore coloured as property, symbol and value; the "{"
        // sets the place back to Property whatever it was.
        if (isNameChar(c)) {
            // In a nested block a name followed by more than a colon may be a selector.
            skipWhile(isNameChar);
            attr_ = PropertyAttri;
            return;
        }
        ++pos_;
        attr_ = SymbolAttri;
        return;
    }
    // Selectors: names, .class, #id, :pseudo, [attr].
    if (isNameChar(c) || c == '.' || c == '#' || c == ':' || c == '*') {
        // Takes a compound such as "ul.nav:hover" as one token; blanks, ">" and "[" end it.
        ++pos_;
        while (pos_ < len_ && (isNameChar(line_[pos_]) || line_[pos_] == '.' || line_[pos_] == '#' || line_[pos_] == ':'))
            ++pos_;
        attr_ = SelectorAttri;
        return;
    }
    ++pos_;
    attr_ = SymbolAttri;
}

IniHighlighter::IniHighlighter() {
    CommentAttri = addAttribute(QStringLiteral("Comment"), platform::clGray, fsItalic);
    SectionAttri = addAttribute(QStringLiteral("Section"), platform::clNone, fsBold);
    KeyAttri = addAttribute(QStringLiteral("Key"), platform::clNavy);
    NumberAttri = addAttribute(QStringLiteral("Number"), platform::clGreen);
    StringAttri = addAttribute(QStringLiteral("String"), platform::clMaroon);
    SymbolAttri = addAttribute(QStringLiteral("Symbol"));
    TextAttri = addAttribute(QStringLiteral("Text"));
    SpaceAttri = addAttribute(QStringLiteral("Space"));
}

void IniHighlighter::scan() {
    const char c = line_[pos_];
    if (isBlank(c)) {
        skipWhile(isBlank);
        attr_ = SpaceAttri;
        return;
    }
    // True when only blanks precede the token. Comments and sections count only there, so the ";"
    // in "a=1 ; b" is plain text.
    const bool first = [&] {
        for (std::size_t i = 0; i < pos_; ++i)
            if (!isBlank(line_[i])) return false;
        return true;
    }();
    if (first && (c == ';' || c == '#')) {
        pos_ = len_;
        attr_ = CommentAttri;
        return;
    }
    if (first && c == '[') {
        const char* close = static_cast<const char*>(std::memchr(line_ + pos_, ']', len_ - pos_));
        pos_ = close ? std::size_t(close - line_) + 1 : len_;
        attr_ = SectionAttri;
        return;
    }
    if (!afterEquals_) {
        if (c == '=') {
            ++pos_;
            attr_ = SymbolAttri;
            // Only the first "=" of a line is a symbol; in "a=b=c" the value is the single token
            // "b=c".
            afterEquals_ = true;
            return;
        }
        const char* eq = static_cast<const char*>(std::memchr(line_ + pos_, '=', len_ - pos_));
        // For "key = 5" this stops at the "=" and the loop then steps back over the blank, leaving
        // "key". At least one byte remains in the token.
        pos_ = eq ? std::size_t(eq - line_) : len_;
        // The key without the blanks before "=".
        while (pos_ > tokStart_ + 1 && isBlank(line_[pos_ - 1])) --pos_;
        attr_ = eq ? KeyAttri : TextAttri;
        return;
    }
    if (c == '"') {
        const char* close = static_cast<const char*>(std::memchr(line_ + pos_ + 1, '"', len_ - pos_ - 1));
        pos_ = close ? std::size_t(close - line_) + 1 : len_;
        attr_ = StringAttri;
        return;
    }
    std::size_t p = pos_;
    bool numeric = true;
    while (p < len_ && !isBlank(line_[p])) {
        if (!isDigit(line_[p]) && line_[p] != '.' && line_[p] != '-') numeric = false;
        ++p;
    }
    pos_ = p;
    attr_ = numeric ? NumberAttri : TextAttri;
}

}  // namespace highlight
