// The exporter core shared by the HTML and RTF writers.
#pragma once

#include "highlight/Highlighter.h"
#include "platform/buffer/ByteBuffer.h"
#include "platform/textfile/CodePage.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace exporter {

using platform::TColor;

class SpillFile;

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
class Exporter {
public:
    virtual ~Exporter() = default;

    // Properties.
    TColor Color = platform::clWindow;
    ExportFont Font;
    bool UseBackground = false;
    QString DefaultFilter;
    // Given a sink, a writer whose header needs the walk keeps at most about
    // this much of the body in memory; the rest waits in a temporary file.
    std::size_t spillFrom = std::size_t(28) << 20;
    // The document's code page. Windows-1252 writes the bytes as the formats
    // define them; UTF-8 keeps the output valid UTF-8 (the writers say how).
    platform::CodePage codePage = platform::CodePage::Windows1252;
    const QString& Title() const { return title_; }
    void setTitle(const QString& title) { title_ = title.isEmpty() ? QStringLiteral("Untitled") : title; }
    highlight::Highlighter* highlighter() const { return highlighter_; }
    // A different highlighter resets the exporter; the same one changes nothing.
    void setHighlighter(highlight::Highlighter* highlighter);

    // Exports the lines (without their line breaks) into the buffer, replacing
    // it. False, with the buffer untouched, when there is no highlighter, no
    // line, or only one empty line.
    bool ExportText(const std::vector<std::string_view>& lines);
    // The same for a whole text, split into lines as the editor splits it.
    bool ExportText(std::string_view text);
    // Hands the export to sink in pieces instead of keeping it: header, body,
    // footer, in order. A writer whose header does not depend on the walk
    // streams the body as it grows; any other keeps what goes beyond
    // spillFrom in a temporary file until the header is known. So a big
    // export never lies in memory whole. An exception from sink ends the
    // export. The buffer is left empty.
    using Sink = std::function<void(std::string_view)>;
    bool ExportText(std::string_view text, const Sink& sink);
    // The whole export: header, body and footer.
    QByteArray buffer() const { return header_ + QByteArray(body_.data(), qsizetype(body_.size())) + footer_; }
    // The parts, so that a big export can be written out without joining them.
    const QByteArray& header() const { return header_; }
    std::string_view body() const { return body_.view(); }
    const QByteArray& footer() const { return footer_; }
    // What a byte is written as, when the writer replaces it.
    QByteArray replacement(unsigned char byte) const { return QByteArray::fromStdString(CharReplacements[byte]); }
    // Writes the export as the file's whole content. Throws platform::FileError(Create).
    void WriteToFile(const QString& fileName) const;

protected:
    Exporter();

    // Hooks, in the order of the design.
    virtual void AttributeEnd(bool backgroundChanged, bool foregroundChanged, std::uint8_t stylesOff) = 0;
    virtual void AttributeStart(bool backgroundChanged, bool foregroundChanged, std::uint8_t stylesOn) = 0;
    virtual void AfterLastAttribute() = 0;
    virtual void BeforeFirstAttribute(bool backgroundChanged, bool foregroundChanged, std::uint8_t styles) = 0;
    virtual void WriteToken(std::string_view token) { add(token); }
    virtual void WriteLineEnd() = 0;
    virtual QByteArray Footer() = 0;
    virtual QByteArray Header() = 0;
    virtual void Reset();
    // Whether Header may be asked before the walk.
    virtual bool HeaderKnownBeforeWalk() const { return false; }
    // Whether the attribute hooks write only to the body, and only what follows
    // from the Current* values and what they wrote before in the same export,
    // and WriteToken is the base one. The walk may then replay the markup of an
    // attribute change it has seen before instead of calling the hooks, and
    // write tokens straight into the body.
    virtual bool HooksReplayable() const { return false; }
    // UTF-8 mode: appends a character outside ASCII.
    virtual void EncodeCodePoint(char32_t cp, std::string& out) const = 0;
    // Whether the text being exported holds no byte above 0x7F: read the same
    // in either code page, it needs nothing that names one. Set before Header.
    bool textIsAscii() const { return textIsAscii_; }

    // The escaped text of a token into out, and whether it is made of spaces
    // only. Follows the replacements and code page the export started with.
    void EscapeToken(std::string_view token, platform::ByteBuffer& out, bool& blank) const;
    // The escaped text of a token, appended to out.
    void appendEscaped(std::string_view token, platform::ByteBuffer& out) const;
    static void appendUtf8(char32_t cp, std::string& out);
    void ApplyTokenAttribute(bool blank, const highlight::HighlighterAttributes& attr);

    void add(std::string_view text) { body_.append(text); }
    void addNewLine() { body_.append("\r\n", 2); }

    std::array<std::string, 256> CharReplacements;
    TColor CurrentBackground = platform::clWindow;
    TColor CurrentForeground = platform::clWindowText;
    std::uint8_t CurrentStyles = 0;
    bool AwaitingFirstToken = false;

private:
    bool textIsAscii_ = false;

public:
    struct TokenRecord;  // a token or a line start of a walk; public for the walk's helpers only

private:
    // reserve: the room the body gets at the start, unless it is streamed.
    template <typename NextLine>
    bool exportLines(std::size_t reserve, NextLine nextLine, const Sink* sink = nullptr);
    // Writes a block of the walk's tokens; lines may go on in the next one.
    void writeTokens(const TokenRecord* r, const TokenRecord* end);
    void endLine();
    struct Replay;
    // The change from the current state to attr for a token (key: the
    // attribute's address, the token's blankness in bit 0), written to the
    // body: replayed when it was seen before, else through the hooks and
    // recorded. Null when it cannot be kept.
    Replay* recallChange(std::uintptr_t key, bool blank, const highlight::HighlighterAttributes& attr);
    void writeTokensThroughHooks(const TokenRecord* r, const TokenRecord* end);

    TColor bgOf(const highlight::HighlighterAttributes& a) const {
        return a.Background == platform::clNone ? Color : a.Background;
    }
    TColor fgOf(const highlight::HighlighterAttributes& a) const {
        return a.Foreground == platform::clNone ? Font.color : a.Foreground;
    }

    QString title_ = QStringLiteral("Untitled");
    highlight::Highlighter* highlighter_ = nullptr;
    QByteArray header_, footer_;
    platform::ByteBuffer body_;
    platform::ByteBuffer scratch_;
    const highlight::HighlighterAttributes* lastApplied_ = nullptr;  // Current* are its colours and styles
    // What EscapeToken does with a byte in this export: 0 keeps it, 1 writes its
    // replacement, 2 starts a UTF-8 character.
    std::array<std::uint8_t, 256> special_{};
    // The replacements again, padded, so that short ones copy without a call.
    struct Replacement {
        char bytes[16];
        std::size_t length;
    };
    std::vector<Replacement> padded_;

    // An attribute change seen before in this export: the state it starts
    // from, the token's attribute and blankness, the markup it wrote and the
    // state it leaves.
    struct Replay {
        std::uintptr_t key = 0;
        TColor background = 0, foreground = 0;
        TColor backgroundAfter = 0, foregroundAfter = 0;
        std::uint8_t styles = 0, stylesAfter = 0, length = 0;
        Replay* follow[8] = {};  // changes that came right after this one, by a hash of their key
        char markup[64];
    };
    std::vector<Replay> replays_;             // reserved at the start: never moves in an export
    std::vector<std::int32_t> replayIndex_;   // by a hash of start state and key: where in replays_, or -1
    Replay* lastChange_ = nullptr;            // the change that made the current state, if kept

    // The walk in progress.
    bool replay_ = false;
    bool lineOpen_ = false;
    const char* tokenStart_ = nullptr;
    const char* safeEnd_ = nullptr;  // tokens are read 16 bytes at a time up to here
#ifdef __SSE2__
    bool vectorSpecials_ = false;    // the bytes to replace can be found 16 at a time
    __m128i specialVector_[4];       // the ASCII ones
    // The bytes of v to be replaced, and those above 0x7F (they may be
    // replaced or start a character), as a bit mask.
    static int specialMask(__m128i v, __m128i s0, __m128i s1, __m128i s2, __m128i s3) {
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, s0), _mm_cmpeq_epi8(v, s1)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, s2), _mm_cmpeq_epi8(v, s3)));
        return _mm_movemask_epi8(_mm_or_si128(hit, v));
    }
    int specialMask(__m128i v) const {
        return specialMask(v, specialVector_[0], specialVector_[1], specialVector_[2], specialVector_[3]);
    }
#endif
    const Sink* sink_ = nullptr;     // streams the body as it grows
    SpillFile* spill_ = nullptr;     // takes the body while the header waits
};

}  // namespace exporter
