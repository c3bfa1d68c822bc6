// Writes a highlighted text as an RTF document.
#pragma once

#include "Exporter.h"

#include <string>
#include <vector>

namespace exporter {

// A complete RTF document in one font, with a colour table of the colours used.
class RtfExporter : public Exporter {
public:
    RtfExporter();

    // The colours in order of first use; lasts until Reset.
    const std::vector<TColor>& colors() const { return colors_; }

protected:
    void AttributeEnd(bool backgroundChanged, bool foregroundChanged, std::uint8_t stylesOff) override;
    void AttributeStart(bool backgroundChanged, bool foregroundChanged, std::uint8_t stylesOn) override;
    void AfterLastAttribute() override {}
    void BeforeFirstAttribute(bool backgroundChanged, bool foregroundChanged, std::uint8_t styles) override {
        AttributeStart(backgroundChanged, foregroundChanged, styles);
    }
    void WriteLineEnd() override { add("\r\n\\par "); }
    QByteArray Footer() override { return "}"; }
    QByteArray Header() override;
    void Reset() override;
    bool HooksReplayable() const override { return true; }
    void EncodeCodePoint(char32_t cp, std::string& out) const override;

private:
    // "\cfN" for the colour, which joins the list when it is new.
    const std::string& colorWord(TColor color);
    void addStyleWords(std::uint8_t styles, bool on);

    std::vector<TColor> colors_;
    std::vector<std::string> colorWords_;  // "\cf0", "\cf1", ...
    bool pendingDelimiter_ = false;
};

}  // namespace exporter
