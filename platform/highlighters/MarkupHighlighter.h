// Highlights HTML and XML.
#pragma once

#include "SynHighlighter.h"

namespace platform {

// HTML and XML: tags with their attributes and values, comments, entities,
// and for XML processing instructions and CDATA sections.
class MarkupHighlighter : public SynHighlighter {
public:
    explicit MarkupHighlighter(bool xml);

    QString languageName() const override { return xml_ ? QStringLiteral("XML") : QStringLiteral("HTML"); }

    // XML: brace pairs are not treated apart (the setting exists for the catalogue).
    bool WantBracesParsed = true;

    SynHighlighterAttributes* CommentAttri;
    SynHighlighterAttributes* TagAttri;          // < name > and </ name >
    SynHighlighterAttributes* AttributeNameAttri;
    SynHighlighterAttributes* AttributeValueAttri;
    SynHighlighterAttributes* EntityAttri;       // &amp; &#169;
    SynHighlighterAttributes* TextAttri;
    SynHighlighterAttributes* SpaceAttri;
    SynHighlighterAttributes* SymbolAttri;       // = inside tags, stray < >
    SynHighlighterAttributes* DirectiveAttri;    // <!DOCTYPE>, <?xml ?>
    SynHighlighterAttributes* CDataAttri;

protected:
    void scan() override;

private:
    enum Mode : std::uint32_t {
        Text = 0, InTag, AfterEquals, ValueDouble, ValueSingle, Comment, Directive, Instruction, CData
    };
    Mode mode() const { return Mode(range_); }
    void scanUntil(const char* close, std::size_t closeLen, Mode inside, SynHighlighterAttributes* attr);
    void scanValue(char quote);

    bool xml_;
};

}  // namespace platform
