// The table-driven lexer of the source languages and what configures it per language.
#pragma once

#include "KeywordSet.h"
#include "Highlighter.h"

#include <string_view>
#include <vector>

namespace highlight {

// What tells one programming language from another for a table-driven lexer:
// comments, strings, numbers, keywords and a few oddities.
struct SourceLanguage {
    QString name;
    bool caseSensitive = true;
    std::vector<std::string_view> keywords;
    std::vector<std::string_view> keywords2;  // types, built-ins, registers: the secondary attribute
    std::vector<std::string_view> lineComments;
    std::vector<std::pair<std::string_view, std::string_view>> blockComments;
    std::string_view quotes = "\"'";
    bool backslashEscapes = true;
    bool doubledQuotes = false;         // '' stands for ' inside '...'
    bool multilineStrings = false;      // a string may run on into the next lines
    std::string_view identifierQuotes;  // "\"[" for "quoted" and [bracketed] identifiers
    std::string_view variablePrefixes;  // "$@%", "$", "@"
    bool preprocessor = false;          // '#' first on a line: a directive to its end
    bool remComments = false;           // REM starts a comment
    bool batchSyntax = false;           // %var%, %%i, %1 and :labels
    bool asmNumbers = false;            // 0FFh, 101b
    bool pascalNumbers = false;         // $FF, #13
    bool vbNumbers = false;             // &HFF
    bool regexLiterals = false;         // /.../ where an operand is expected
    bool dollarInNames = false;         // $ is a letter: $el, build$7
    bool templateStrings = false;       // `text ${code} text`, over lines and nested
    bool hashBang = false;              // a line "#!..." at the top is a comment
    bool perlSyntax = false;            // quote-like operators, here-documents, POD, __END__, $] and kin
    bool labels = false;                // word: at a line start is a label
};

class SourceHighlighter : public Highlighter {
public:
    explicit SourceHighlighter(SourceLanguage language);

    QString languageName() const override { return lang_.name; }

    HighlighterAttributes* CommentAttri;
    HighlighterAttributes* IdentifierAttri;
    HighlighterAttributes* KeyAttri;
    HighlighterAttributes* SecondaryAttri;
    HighlighterAttributes* NumberAttri;
    HighlighterAttributes* SpaceAttri;
    HighlighterAttributes* StringAttri;
    HighlighterAttributes* SymbolAttri;
    HighlighterAttributes* DirecAttri;
    HighlighterAttributes* VariableAttri;
    HighlighterAttributes* LabelAttri;

protected:
    void scan() override;
    void lineStarted() override;

private:
    // The line state: the mode in the low 4 bits, its argument above it. Template
    // strings keep their nesting in bits 16-27 under every mode (their arguments stay
    // below); nothing uses the top 4 bits, which a multi-highlighter takes for itself.
    enum Mode : std::uint32_t {
        Normal = 0,
        Block = 1,      // arg: which comment, +kInDirective
        String = 2,     // arg: the quote
        Directive = 3,  // a preprocessor line, also its continuation lines
        Pod = 4,
        Quote = 5,      // Perl q{}, s///, ...: arg packs delimiter, depth and parts left
        Heredoc = 6,    // arg: hash of the terminator, +kIndented
        DataEnd = 7,    // after __END__ / __DATA__
        Template = 8,   // inside the text of a template string
    };
    static constexpr std::uint32_t kInDirective = 0x10;
    static constexpr std::uint32_t kNestShift = 16;
    Mode mode() const { return Mode(range_ & 0xF); }
    std::uint32_t modeArg() const { return (range_ & ~nestMask_) >> 4; }
    void setMode(Mode m, std::uint32_t arg = 0) { range_ = (range_ & nestMask_) | m | (arg << 4); }

    void scanToken();
    bool at(std::string_view s) const;
    bool atWord(std::string_view word) const;
    bool onlyBlanksBefore(std::size_t end) const;
    void scanBlockRest(std::size_t which, bool inDirective);
    void scanStringRest(char quote);
    void scanDirective();
    void scanNumber();
    bool scanVariable();
    bool scanRegex();
    // Template strings.
    void scanTemplateRest();
    bool templateBrace(char c);
    // Perl (PerlSyntax.cpp).
    bool scanPerlVariable();
    bool startQuoteLike(std::size_t wordStart);
    void startQuote(bool twoParts);
    void scanQuoteRest();
    bool startHeredoc();
    void scanHeredocLine();

    SourceLanguage lang_;
    KeywordSet keywords_;
    KeywordSet keywords2_;
    std::uint32_t nestMask_;
    bool operandExpected_ = true;
    std::uint32_t pendingHeredoc_ = 0;  // the state a here-document starting on this line leaves
};

}  // namespace highlight
