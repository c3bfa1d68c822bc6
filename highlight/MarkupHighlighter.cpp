// The HTML and XML lexer: tags, attributes, entities, comments.
#include "MarkupHighlighter.h"

#include <array>
#include <cstring>

namespace highlight {

namespace {
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
// Tag, attribute and entity names: letters, digits, _ - : . and every byte above ASCII.
constexpr std::array<bool, 256> kNameChar = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[std::size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == ':' || c == '.' || c >= 0x80;
    return t;
}();
// The cast keeps bytes above 0x7F from turning into negative indexes where char is signed.
inline bool isNameChar(char c) { return kNameChar[static_cast<unsigned char>(c)]; }
// The bytes that end a run of text.
constexpr std::array<bool, 256> kTextStop = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'<', '&', ' ', '\t', '\r'}) t[c] = true;
    return t;
}();
}  // namespace

// Both languages share one scan; xml_ decides only the language name, so CDATA and instructions
// are recognised in HTML too.
MarkupHighlighter::MarkupHighlighter(bool xml) : xml_(xml) {
    CommentAttri = addAttribute(QStringLiteral("Comment"), platform::clGray, fsItalic);
    TagAttri = addAttribute(QStringLiteral("Tag"), platform::clNavy, fsBold);
    AttributeNameAttri = addAttribute(QStringLiteral("Attribute Name"), platform::clMaroon);
    AttributeValueAttri = addAttribute(QStringLiteral("Attribute Value"), platform::clBlue);
    EntityAttri = addAttribute(QStringLiteral("Entity"), platform::clPurple);
    TextAttri = addAttribute(QStringLiteral("Text"));
    SpaceAttri = addAttribute(QStringLiteral("Space"));
    SymbolAttri = addAttribute(QStringLiteral("Symbol"), platform::clNavy);
    DirectiveAttri = addAttribute(QStringLiteral("Directive"), platform::clTeal);
    CDataAttri = addAttribute(QStringLiteral("CDATA"), platform::clOlive);
}

// Takes everything up to and including the closing marker and goes back to Text. Without a marker
// it takes the rest of the line and leaves the mode in range_, so the next line goes on inside the
// same construct.
void MarkupHighlighter::scanUntil(const char* close, std::size_t closeLen, Mode inside, HighlighterAttributes* attr) {
    attr_ = attr;
    const char* end = line_ + len_;
    // A failed comparison moves on by one byte only, since markers can overlap other text: in --->
    // the try at 0 fails, the one at 1 fits and pos_ becomes 4.
    for (const char* p = line_ + pos_; p + closeLen <= end; ++p) {
        p = static_cast<const char*>(std::memchr(p, close[0], std::size_t(end - p)));
        // The first byte may turn up too near the end for a whole marker, and comparing there
        // would read past the line.
        if (!p || p + closeLen > end) break;
        if (std::memcmp(p, close, closeLen) == 0) {
            pos_ = std::size_t(p - line_) + closeLen;
            range_ = Text;
            return;
        }
    }
    pos_ = len_;
    range_ = inside;
}

// Called with pos_ behind the opening quote, or at the start of a line that continues a value. An
// open value stores which quote it waits for, so the other kind may occur inside it.
void MarkupHighlighter::scanValue(char quote) {
    attr_ = AttributeValueAttri;
    const char* q = static_cast<const char*>(std::memchr(line_ + pos_, quote, len_ - pos_));
    if (q) {
        pos_ = std::size_t(q - line_) + 1;
        range_ = InTag;
    } else {
        pos_ = len_;
        range_ = quote == '"' ? ValueDouble : ValueSingle;
    }
}

// Produces one token per call, and range_ alone tells where the last one stopped, also across
// lines.
void MarkupHighlighter::scan() {
    const char c = line_[pos_];
    switch (mode()) {
    case Comment: return scanUntil("-->", 3, Comment, CommentAttri);
    case Directive: return scanUntil(">", 1, Directive, DirectiveAttri);
    case Instruction: return scanUntil("?>", 2, Instruction, DirectiveAttri);
    case CData: return scanUntil("]]>", 3, CData, CDataAttri);
    case ValueDouble: return scanValue('"');
    case ValueSingle: return scanValue('\'');
    case InTag:
    case AfterEquals:
        // Blanks leave range_ as it is, so a value may stand apart from its equals sign.
        if (isBlank(c)) {
            skipWhile(isBlank);
            attr_ = SpaceAttri;
            return;
        }
        if (c == '>' || (c == '/' && pos_ + 1 < len_ && line_[pos_ + 1] == '>')) {
            pos_ += c == '>' ? 1 : 2;
            attr_ = TagAttri;
            range_ = Text;
            return;
        }
        if (c == '=') {
            ++pos_;
            attr_ = SymbolAttri;
            range_ = AfterEquals;
            return;
        }
        if (c == '"' || c == '\'') {
            ++pos_;
            return scanValue(c);
        }
        // The byte here is neither blank nor the end of the tag, so the loop takes at least one
        // and scanning can't stall.
        if (mode() == AfterEquals) {
            // An unquoted value runs to a blank or the end of the tag.
            while (pos_ < len_ && !isBlank(line_[pos_]) && line_[pos_] != '>') ++pos_;
            attr_ = AttributeValueAttri;
            range_ = InTag;
            return;
        }
        if (isNameChar(c)) {
            skipWhile(isNameChar);
            attr_ = AttributeNameAttri;
            range_ = InTag;
            return;
        }
        // Leaving the switch with the same byte unread lets the Text part below treat it as a new
        // tag.
        if (c == '<') {  // a tag that never closed: start over
            range_ = Text;
            break;
        }
        ++pos_;
        attr_ = SymbolAttri;
        return;
    case Text: break;
    }

    // Text mode.
    if (c == '<') {
        auto at = [&](const char* s) {
            const std::size_t n = std::strlen(s);
            return len_ - pos_ >= n && std::memcmp(line_ + pos_, s, n) == 0;
        };
        // The longer openers must be tried first, because the directive test further down fits the
        // start of a comment and of a CDATA section as well.
        if (at("<!--")) {
            pos_ += 4;
            return scanUntil("-->", 3, Comment, CommentAttri);
        }
        if (at("<![CDATA[")) {
            pos_ += 9;
            return scanUntil("]]>", 3, CData, CDataAttri);
        }
        if (at("<!")) {
            pos_ += 2;
            return scanUntil(">", 1, Directive, DirectiveAttri);
        }
        if (at("<?")) {
            pos_ += 2;
            return scanUntil("?>", 2, Instruction, DirectiveAttri);
        }
        // Skips one byte, or two for a closing tag. Without a name right behind, as in a < b, the
        // sign alone becomes a symbol.
        const std::size_t next = pos_ + (pos_ + 1 < len_ && line_[pos_ + 1] == '/' ? 2 : 1);
        if (next < len_ && isNameChar(line_[next])) {
            pos_ = next;
            skipWhile(isNameChar);
            attr_ = TagAttri;
            range_ = InTag;
            return;
        }
        ++pos_;
        attr_ = SymbolAttri;
        return;
    }
    // An entity needs a name of at least one byte, a semicolon, and no more than 32 bytes before
    // it. For &amp; at 0 the name ends at 4 and pos_ becomes 5; otherwise only the ampersand is
    // taken, as text.
    if (c == '&') {
        std::size_t p = pos_ + 1;
        if (p < len_ && line_[p] == '#') ++p;
        const std::size_t nameStart = p;
        while (p < len_ && p - pos_ < 32 && isNameChar(line_[p])) ++p;
        if (p > nameStart && p < len_ && line_[p] == ';') {
            pos_ = p + 1;
            attr_ = EntityAttri;
            return;
        }
        ++pos_;
        attr_ = TextAttri;
        return;
    }
    if (isBlank(c)) {
        skipWhile(isBlank);
        attr_ = SpaceAttri;
        return;
    }
    // The stop bytes were all handled above, so this moves at least one byte.
    skipWhile([](char ch) { return !kTextStop[static_cast<unsigned char>(ch)]; });
    attr_ = TextAttri;
}

}  // namespace highlight
