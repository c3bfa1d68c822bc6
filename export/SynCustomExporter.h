#pragma once

#include "platform/highlighters/SynHighlighter.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <string_view>
#include <vector>

namespace exporter {

using platform::TColor;

// Turns a system colour role into RGB (red in the lowest byte) when a colour
// is written out. The program installs Qt's palette; without it a fixed
// light palette stands in (window white, text black).
using SystemColorResolver = TColor (*)(TColor);
void setSystemColorResolver(SystemColorResolver resolver);
TColor ColorToRGB(TColor color);

struct ExportFont {
    QString name = QStringLiteral("Courier New");
    int size = 10;  // points
    TColor color = platform::clBlack;
    std::uint8_t styles = 0;
};

// Walks a highlighter's token stream line by line into a buffer of markup:
// detects attribute changes between tokens, replaces characters and lets the
// writer add its markup through the hooks.
class SynCustomExporter {
public:
    virtual ~SynCustomExporter() = default;

    // Properties.
    TColor Color = platform::clWindow;
    ExportFont Font;
    bool UseBackground = false;
    QString DefaultFilter;
    const QString& Title() const { return title_; }
    void setTitle(const QString& title) { title_ = title.isEmpty() ? QStringLiteral("Untitled") : title; }
    platform::SynHighlighter* Highlighter() const { return highlighter_; }
    // A different highlighter resets the exporter; the same one changes nothing.
    void setHighlighter(platform::SynHighlighter* highlighter);

    // Exports the lines (without their line breaks) into the buffer, replacing
    // it. False, with the buffer untouched, when there is no highlighter, no
    // line, or only one empty line.
    bool ExportText(const std::vector<std::string_view>& lines);
    const QByteArray& buffer() const { return buffer_; }
    // Writes the buffer as the file's whole content. Throws platform::FileError(Create).
    void WriteToFile(const QString& fileName) const;

protected:
    SynCustomExporter();

    // Hooks, in the order of the design.
    virtual void AttributeEnd(bool backgroundChanged, bool foregroundChanged, std::uint8_t stylesOff) = 0;
    virtual void AttributeStart(bool backgroundChanged, bool foregroundChanged, std::uint8_t stylesOn) = 0;
    virtual void AfterLastAttribute() = 0;
    virtual void BeforeFirstAttribute(bool backgroundChanged, bool foregroundChanged, std::uint8_t styles) = 0;
    virtual void WriteToken(const QByteArray& token) { add(token); }
    virtual void WriteLineEnd() = 0;
    virtual QByteArray Footer() = 0;
    virtual QByteArray Header() = 0;
    virtual void Reset();

    // The escaped text of a token and whether it is made of spaces only.
    QByteArray EscapeToken(std::string_view token, bool& blank) const;
    void ApplyTokenAttribute(bool blank, const platform::SynHighlighterAttributes& attr);

    void add(const QByteArray& text) { buffer_ += text; }
    void add(const char* text) { buffer_ += text; }
    void addNewLine() { buffer_ += "\r\n"; }

    std::array<QByteArray, 256> CharReplacements;
    TColor CurrentBackground = platform::clWindow;
    TColor CurrentForeground = platform::clWindowText;
    std::uint8_t CurrentStyles = 0;
    bool AwaitingFirstToken = false;

private:
    TColor bgOf(const platform::SynHighlighterAttributes& a) const {
        return a.Background == platform::clNone ? Color : a.Background;
    }
    TColor fgOf(const platform::SynHighlighterAttributes& a) const {
        return a.Foreground == platform::clNone ? Font.color : a.Foreground;
    }

    QString title_ = QStringLiteral("Untitled");
    platform::SynHighlighter* highlighter_ = nullptr;
    QByteArray buffer_;
};

}  // namespace exporter
