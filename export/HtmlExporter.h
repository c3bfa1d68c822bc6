// Writes a highlighted text as an HTML page.
#pragma once

#include "Exporter.h"

#include <utility>
#include <vector>

namespace exporter {

enum class THTMLFontSize { fs01, fs02, fs03, fs04, fs05, fs06, fs07, fsDefault };

// A complete HTML page showing the highlighted text in a preformatted block.
class HtmlExporter : public Exporter {
public:
    HtmlExporter();

    THTMLFontSize HTMLFontSize = THTMLFontSize::fs03;
    bool CreateHTMLFragment = false;

    // "#RRGGBB" in double quotes.
    static QByteArray htmlColor(TColor color);

protected:
    void AttributeEnd(bool backgroundChanged, bool foregroundChanged, std::uint8_t stylesOff) override;
    void AttributeStart(bool backgroundChanged, bool foregroundChanged, std::uint8_t stylesOn) override;
    void AfterLastAttribute() override;
    void BeforeFirstAttribute(bool backgroundChanged, bool foregroundChanged, std::uint8_t styles) override;
    void WriteLineEnd() override { addNewLine(); }
    QByteArray Footer() override;
    QByteArray Header() override;
    bool HeaderKnownBeforeWalk() const override { return true; }
    bool HooksReplayable() const override { return true; }
    void EncodeCodePoint(char32_t cp, std::string& out) const override;

private:
    void openColor(TColor color);
    void openStyles(std::uint8_t styles);
    void closeStyles(std::uint8_t styles);
    bool stylesClosed_ = false;
    std::vector<std::pair<TColor, std::string>> colorTags_;
};

}  // namespace exporter
