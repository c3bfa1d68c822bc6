// Highlights style sheets, alone or inside HTML.
#pragma once

#include "Highlighter.h"

namespace highlight {

// Style sheets: selectors, at-rules, property names and values, numbers with
// units, colours, strings and comments; blocks may nest (@media).
class CssHighlighter : public Highlighter {
public:
    CssHighlighter();

    QString languageName() const override { return QStringLiteral("CSS"); }

    HighlighterAttributes* CommentAttri;
    HighlighterAttributes* SelectorAttri;
    HighlighterAttributes* PropertyAttri;
    HighlighterAttributes* ValueAttri;
    HighlighterAttributes* NumberAttri;
    HighlighterAttributes* StringAttri;
    HighlighterAttributes* SymbolAttri;
    HighlighterAttributes* AtRuleAttri;
    HighlighterAttributes* ImportantAttri;
    HighlighterAttributes* SpaceAttri;

protected:
    void scan() override;

private:
    // range_: bits 0-1 place (selector, property, value), bit 4 in a comment,
    // bits 8-15 block depth, bits 16-23 the open quote of a string.
    enum Place : std::uint32_t { Selector = 0, Property = 1, Value = 2 };
    Place place() const { return Place(range_ & 3); }
    void setPlace(Place p) { range_ = (range_ & ~3u) | p; }
    unsigned depth() const { return (range_ >> 8) & 0xFF; }
    void setDepth(unsigned d) { range_ = (range_ & ~0xFF00u) | ((d & 0xFF) << 8); }
    void scanComment();
    void scanString(char quote);
};

class IniHighlighter : public Highlighter {
public:
    IniHighlighter();

    QString languageName() const override { return QStringLiteral("INI"); }

    HighlighterAttributes* CommentAttri;
    HighlighterAttributes* SectionAttri;
    HighlighterAttributes* KeyAttri;
    HighlighterAttributes* NumberAttri;
    HighlighterAttributes* StringAttri;
    HighlighterAttributes* SymbolAttri;
    HighlighterAttributes* TextAttri;
    HighlighterAttributes* SpaceAttri;

protected:
    void scan() override;
    void lineStarted() override { afterEquals_ = false; }

private:
    bool afterEquals_ = false;
};

}  // namespace highlight
