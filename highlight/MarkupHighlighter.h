// Highlights HTML and XML.
#pragma once

#include "Highlighter.h"

namespace highlight {

// HTML and XML: tags with their attributes and values, comments, entities,
// and for XML processing instructions and CDATA sections.
class MarkupHighlighter : public Highlighter {
public:
    explicit MarkupHighlighter(bool xml);

    QString languageName() const override { return xml_ ? QStringLiteral("XML") : QStringLiteral("HTML"); }

    // XML: brace pairs are not treated apart (the setting exists for the catalogue).
    bool WantBracesParsed = true;

    HighlighterAttributes* CommentAttri;
    HighlighterAttributes* TagAttri;          // < name > and </ name >
    HighlighterAttributes* AttributeNameAttri;
    HighlighterAttributes* AttributeValueAttri;
    HighlighterAttributes* EntityAttri;       // &amp; &#169;
    HighlighterAttributes* TextAttri;
    HighlighterAttributes* SpaceAttri;
    HighlighterAttributes* SymbolAttri;       // = inside tags, stray < >
    HighlighterAttributes* DirectiveAttri;    // <!DOCTYPE>, <?xml ?>
    HighlighterAttributes* CDataAttri;

protected:
    void scan() override;

private:
    enum Mode : std::uint32_t {
        Text = 0, InTag, AfterEquals, ValueDouble, ValueSingle, Comment, Directive, Instruction, CData
    };
    Mode mode() const { return Mode(range_); }
    void scanUntil(const char* close, std::size_t closeLen, Mode inside, HighlighterAttributes* attr);
    void scanValue(char quote);

    bool xml_;
};

}  // namespace highlight
