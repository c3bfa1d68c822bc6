#pragma once

#include "KeywordSet.h"
#include "SynHighlighter.h"

#include <string_view>
#include <vector>

namespace platform {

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
    std::string_view multilineQuotes;   // only these quotes may (JS template strings); empty: all
    std::string_view identifierQuotes;  // "\"[" for "quoted" and [bracketed] identifiers
    std::string_view variablePrefixes;  // "$@%", "$", "@"
    bool preprocessor = false;          // '#' first on a line: a directive to its end
    bool remComments = false;           // REM starts a comment
    bool batchSyntax = false;           // %var%, %%i, %1 and :labels
    bool asmNumbers = false;            // 0FFh, 101b
    bool pascalNumbers = false;         // $FF, #13
    bool vbNumbers = false;             // &HFF
    bool regexLiterals = false;         // /.../ where an operand is expected
    bool podBlocks = false;             // =pod ... =cut
    bool labels = false;                // word: at a line start is a label
};

class SourceHighlighter : public SynHighlighter {
public:
    explicit SourceHighlighter(SourceLanguage language);

    QString languageName() const override { return lang_.name; }

    SynHighlighterAttributes* CommentAttri;
    SynHighlighterAttributes* IdentifierAttri;
    SynHighlighterAttributes* KeyAttri;
    SynHighlighterAttributes* SecondaryAttri;
    SynHighlighterAttributes* NumberAttri;
    SynHighlighterAttributes* SpaceAttri;
    SynHighlighterAttributes* StringAttri;
    SynHighlighterAttributes* SymbolAttri;
    SynHighlighterAttributes* DirecAttri;
    SynHighlighterAttributes* VariableAttri;
    SynHighlighterAttributes* LabelAttri;

protected:
    void scan() override;
    void lineStarted() override { operandExpected_ = true; }

private:
    enum Mode : std::uint32_t { Normal = 0, Block = 1, String = 2, Directive = 3, Pod = 4 };
    Mode mode() const { return Mode(range_ & 0xF); }
    void setMode(Mode m, std::uint32_t arg = 0) { range_ = m | (arg << 4); }

    bool at(std::string_view s) const;
    bool atWord(std::string_view word) const;
    bool onlyBlanksBefore(std::size_t end) const;
    void scanBlockRest(std::size_t which);
    void scanStringRest(char quote);
    void scanNumber();
    bool scanVariable();
    bool scanRegex();

    SourceLanguage lang_;
    KeywordSet keywords_;
    KeywordSet keywords2_;
    bool operandExpected_ = true;
};

}  // namespace platform
