// The HTML writer: page head, styled spans and the character table.
#include "HtmlExporter.h"

namespace exporter {

using namespace platform;

namespace {

// The named entities of ISO 8859-1 from 161 to 255 (160, 172 and 182 are written as they are).
const char* const kLatin1Entities[] = {
    "iexcl", "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",   "laquo",
    nullptr, "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  nullptr,
    "middot", "cedil", "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute",
    "Acirc", "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc", "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",
    "atilde", "auml",  "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute",
    "icirc", "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
    "ugrave", "uacute", "ucirc", "uuml",   "yacute", "thorn",  "yuml",
};
static_assert(sizeof(kLatin1Entities) / sizeof(kLatin1Entities[0]) == 95);

}  // namespace

HtmlExporter::HtmlExporter() {
    DefaultFilter = QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html");
    CharReplacements['"'] = "&quot;";
    CharReplacements['&'] = "&amp;";
    CharReplacements['<'] = "&lt;";
    CharReplacements['>'] = "&gt;";
    CharReplacements[128] = "&euro;";
    CharReplacements[153] = "&trade;";
    for (int b = 161; b <= 255; ++b)
        if (const char* name = kLatin1Entities[b - 161]) CharReplacements[std::size_t(b)] = std::string("&") + name + ";";
}

QByteArray HtmlExporter::htmlColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QByteArray("\"#") +
           QByteArray::number((rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF), 16).rightJustified(6, '0').toUpper() +
           '"';
}

void HtmlExporter::openStyles(std::uint8_t styles) {
    if (styles & highlight::fsBold) add("<b>");
    if (styles & highlight::fsItalic) add("<i>");
    if (styles & highlight::fsUnderline) add("<u>");
    if (styles & highlight::fsStrikeOut) add("<strike>");
}

void HtmlExporter::closeStyles(std::uint8_t styles) {
    if (styles & highlight::fsStrikeOut) add("</strike>");
    if (styles & highlight::fsUnderline) add("</u>");
    if (styles & highlight::fsItalic) add("</i>");
    if (styles & highlight::fsBold) add("</b>");
}

void HtmlExporter::openColor(TColor color) {
    // A page has few colours but many colour tags: build each tag once.
    for (const auto& [c, tag] : colorTags_) {
        if (c == color) return add(tag);
    }
    colorTags_.emplace_back(color, ("<font color=" + htmlColor(color) + ">").toStdString());
    add(colorTags_.back().second);
}

void HtmlExporter::BeforeFirstAttribute(bool, bool foregroundChanged, std::uint8_t styles) {
    colorTags_.clear();  // system colours may have changed since the last export
    if (foregroundChanged) openColor(CurrentForeground);
    if (styles) openStyles(CurrentStyles);
}

void HtmlExporter::AttributeEnd(bool, bool foregroundChanged, std::uint8_t stylesOff) {
    stylesClosed_ = foregroundChanged || stylesOff;
    if (stylesClosed_) closeStyles(CurrentStyles);
    if (foregroundChanged && CurrentForeground != Font.color) add("</font>");
}

void HtmlExporter::AttributeStart(bool, bool foregroundChanged, std::uint8_t stylesOn) {
    if (foregroundChanged && CurrentForeground != Font.color) openColor(CurrentForeground);
    const std::uint8_t stillOpen = CurrentStyles & ~stylesOn;
    if (stylesClosed_) {
        openStyles(CurrentStyles);
    } else if (stylesOn && (stylesOn & -stylesOn) < stillOpen) {
        // A style that sorts before one still open (italic, then bold and
        // italic): opening it alone would cross the tags, so reopen them all.
        closeStyles(stillOpen);
        openStyles(CurrentStyles);
    } else if (stylesOn) {
        openStyles(stylesOn);
    }
    stylesClosed_ = false;
}

void HtmlExporter::AfterLastAttribute() {
    closeStyles(CurrentStyles);
    if (CurrentForeground != Font.color) add("</font>");
}

void HtmlExporter::EncodeCodePoint(char32_t cp, std::string& out) const {
    // The same entities as the single-byte table; everything else as it is.
    if (cp >= 0xA1 && cp <= 0xFF && !CharReplacements[cp].empty()) out += CharReplacements[cp];
    else if (cp == 0x20AC) out += CharReplacements[128];
    else if (cp == 0x2122) out += CharReplacements[153];
    else appendUtf8(cp, out);
}

QByteArray HtmlExporter::Header() {
    // A page of plain ASCII reads the same in any charset and is written as the format has it.
    const QByteArray charset = codePage == CodePage::Utf8 && !textIsAscii()
                                   ? QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n")
                                   : QByteArray();
    QByteArray h = "<html>\r\n<head>\r\n" + charset + "<title>" + Title().toLatin1() + "</title>\r\n</head>\r\n" +
                   "<!-- Generated by SynEdit HTML exporter -->\r\n" + "<body text=" + htmlColor(Font.color) +
                   " bgcolor=" + htmlColor(Color) + ">\r\n";
    const QByteArray size =
        HTMLFontSize == THTMLFontSize::fsDefault ? QByteArray() : " size=" + QByteArray::number(int(HTMLFontSize) + 1);
    h += "<pre>\r\n<code><font " + size + " face=\"" + Font.name.toLatin1() + "\">";
    return h;
}

QByteArray HtmlExporter::Footer() { return "</font>\r\n</code></pre>\r\n</body>\r\n</html>"; }

}  // namespace exporter
