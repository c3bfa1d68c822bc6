#include "SynCustomExporter.h"

#include "platform/textfile/TextFile.h"

#include <QSaveFile>

namespace exporter {

namespace {

TColor fixedPalette(TColor color) {
    switch (color & 0xFF) {
    case 5: return platform::clWhite;   // clWindow
    case 15: return platform::clSilver;  // clBtnFace
    case 13: return platform::clNavy;    // clHighlight
    case 14: return platform::clWhite;   // clHighlightText
    case 17: return platform::clGray;    // clGrayText
    default: return platform::clBlack;   // clWindowText and the rest
    }
}

SystemColorResolver g_resolver = fixedPalette;

}  // namespace

void setSystemColorResolver(SystemColorResolver resolver) { g_resolver = resolver ? resolver : fixedPalette; }

TColor ColorToRGB(TColor color) {
    if (platform::isSystemColor(color)) return g_resolver(color) & 0xFFFFFF;
    return color & 0xFFFFFF;
}

SynCustomExporter::SynCustomExporter() = default;

void SynCustomExporter::setHighlighter(platform::SynHighlighter* highlighter) {
    if (highlighter == highlighter_) return;
    highlighter_ = highlighter;
    Reset();
}

void SynCustomExporter::Reset() {
    buffer_.clear();
    CurrentStyles = 0;
    CurrentBackground = platform::clWindow;
    CurrentForeground = platform::clWindowText;
}

QByteArray SynCustomExporter::EscapeToken(std::string_view token, bool& blank) const {
    blank = true;
    QByteArray out;
    out.reserve(qsizetype(token.size()));
    for (const char c : token) {
        if (c != ' ') blank = false;
        const QByteArray& r = CharReplacements[static_cast<unsigned char>(c)];
        if (!r.isEmpty()) out += r;
        else out += c;
    }
    return out;
}

void SynCustomExporter::ApplyTokenAttribute(bool blank, const platform::SynHighlighterAttributes& a) {
    if (AwaitingFirstToken) {
        AwaitingFirstToken = false;
        CurrentBackground = bgOf(a);
        CurrentForeground = fgOf(a);
        CurrentStyles = a.Style;
        BeforeFirstAttribute(UseBackground && CurrentBackground != Color, CurrentForeground != Font.color, a.Style);
        return;
    }
    const bool backgroundChanged = UseBackground && bgOf(a) != CurrentBackground;
    const bool foregroundChanged = !blank && fgOf(a) != CurrentForeground;
    const std::uint8_t stylesOff = blank ? 0 : std::uint8_t(CurrentStyles & ~a.Style);
    if (!backgroundChanged && !foregroundChanged && a.Style == CurrentStyles) return;
    AttributeEnd(backgroundChanged, foregroundChanged, stylesOff);
    const std::uint8_t stylesOn = blank ? 0 : std::uint8_t(a.Style & ~CurrentStyles);
    CurrentBackground = bgOf(a);
    if (!blank) {
        CurrentForeground = fgOf(a);
        CurrentStyles = a.Style;
    }
    AttributeStart(backgroundChanged, foregroundChanged, stylesOn);
}

bool SynCustomExporter::ExportText(const std::vector<std::string_view>& lines) {
    const std::size_t n = lines.size();
    if (!highlighter_ || n == 0 || (n == 1 && lines[0].empty())) return false;
    buffer_.clear();
    buffer_.reserve(qsizetype(std::max<std::size_t>(4096, 128 * (n - 1))));
    highlighter_->ResetState();
    AwaitingFirstToken = true;
    int number = 0;
    for (std::string_view line : lines) {
        highlighter_->StartLine(line, ++number);
        for (; !highlighter_->AtLineEnd(); highlighter_->NextToken()) {
            bool blank = true;
            const QByteArray text = EscapeToken(highlighter_->TokenText(), blank);
            ApplyTokenAttribute(blank, *highlighter_->TokenAttributes());
            WriteToken(text);
        }
        WriteLineEnd();
    }
    if (!AwaitingFirstToken) AfterLastAttribute();
    buffer_.prepend(Header());
    buffer_ += Footer();
    return true;
}

void SynCustomExporter::WriteToFile(const QString& fileName) const {
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(buffer_) != buffer_.size() || !f.commit())
        throw platform::FileError(platform::FileError::Kind::Create, fileName);
}

}  // namespace exporter
