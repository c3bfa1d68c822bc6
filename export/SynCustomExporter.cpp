// The exporter core: walks a highlighter's tokens and writes markup through the writer's hooks.
#include "SynCustomExporter.h"

#include "ExportLines.h"
#include "platform/textfile/TextFile.h"


#include <algorithm>
#include <cstring>

namespace exporter {

namespace {

// Turns lines of text into a header, a body and a footer of markup. Both ExportText overloads feed
// exportLines, which asks the highlighter for tokens, compares each attribute with the Current*
// state and appends markup and escaped text to body_. Writers with replayable hooks have their
// attribute changes cached in replays_ and copied; the others go through the hooks at each change.
// With a sink the result is handed on in pieces, otherwise it stays in the members for
// WriteToFile. A highlighter must be set first.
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

// A null resolver brings the fixed palette back, so g_resolver can be called without a check.
void setSystemColorResolver(SystemColorResolver resolver) { g_resolver = resolver ? resolver : fixedPalette; }

TColor ColorToRGB(TColor color) {
    // Resolving happens on each call, so a new resolver affects colours converted from then on.
    // Both paths cut the top byte and leave 24 bits.
    if (platform::isSystemColor(color)) return g_resolver(color) & 0xFFFFFF;
    return color & 0xFFFFFF;
}

SynCustomExporter::SynCustomExporter() = default;

void SynCustomExporter::setHighlighter(platform::SynHighlighter* highlighter) {
    // Setting the same highlighter again must keep the finished export and the writer's collected
    // state, which Reset would drop.
    if (highlighter == highlighter_) return;
    highlighter_ = highlighter;
    Reset();
}

void SynCustomExporter::Reset() {
    header_.clear();
    body_.clear();
    footer_.clear();
    CurrentStyles = 0;
    CurrentBackground = platform::clWindow;
    CurrentForeground = platform::clWindowText;
}

// Does not check the range of cp. Example: 0xE9 takes the second branch and gives 0xC0 | 3 = 0xC3,
// then 0x80 | 0x29 = 0xA9.
void SynCustomExporter::appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void SynCustomExporter::EscapeToken(std::string_view token, platform::ByteBuffer& out, bool& blank) const {
    // An empty token counts as blank too, since nothing other than a space is found in it.
    blank = token.find_first_not_of(' ') == std::string_view::npos;
    out.clear();
    appendEscaped(token, out);
}

// Copies unchanged bytes in whole runs and breaks a run only at a byte marked in special_, so
// exportLines must have filled that table for the current code page.
void SynCustomExporter::appendEscaped(std::string_view token, platform::ByteBuffer& out) const {
    const auto* p = reinterpret_cast<const unsigned char*>(token.data());
    const std::size_t n = token.size();
    std::size_t run = 0;  // start of the bytes still to append unchanged
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (!special_[b]) continue;  // stays in the run
        out.append(token.data() + run, i - run);
        if (special_[b] == 1) {
            out.append(CharReplacements[b]);
        } else {
            // UTF-8: a valid sequence is one character; a stray byte is taken as the
            // Windows-1252 character it would be, so the output stays valid UTF-8.
            const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
            char32_t cp;
            // The length test comes first, so a sequence cut off at the token's end is never read
            // past it and falls to the single-byte branch.
            if (len && i + len <= n && platform::isValidUtf8(token.data() + i, len)) {
                // The shift leaves just the payload bits of the lead byte. For E2 82 AC, len is 3
                // and the mask 0x0F, so cp goes 0x2, 0x82, 0x20AC.
                cp = b & (0x7F >> len);
                for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
                // Leaves i on the last byte of the sequence; the loop's step and the new run both
                // continue right behind it.
                i += len - 1;
            } else {
                cp = platform::decode1252(QByteArray(1, char(b))).at(0).unicode();
            }
            std::string encoded;
            EncodeCodePoint(cp, encoded);
            out.append(encoded);
        }
        run = i + 1;
    }
    out.append(token.data() + run, n - run);
}

void SynCustomExporter::ApplyTokenAttribute(bool blank, const platform::SynHighlighterAttributes& a) {
    // Tokens in a row with the attribute of the last full change change nothing.
    if (&a == lastApplied_) return;
    // A blank token leaves the foreground and styles of earlier text in force, so its attribute is
    // not fully applied. Null makes the next token compare again, even with the same attribute.
    lastApplied_ = blank ? nullptr : &a;
    if (AwaitingFirstToken) {
        AwaitingFirstToken = false;
        CurrentBackground = bgOf(a);
        CurrentForeground = fgOf(a);
        CurrentStyles = a.Style;
        // The first token is compared with the exporter's defaults, not with a previous token, and
        // its colours and styles are taken over even if it is blank.
        BeforeFirstAttribute(UseBackground && CurrentBackground != Color, CurrentForeground != Font.color, a.Style);
        return;
    }
    const bool backgroundChanged = UseBackground && bgOf(a) != CurrentBackground;
    const bool foregroundChanged = !blank && fgOf(a) != CurrentForeground;
    // Spaces show neither foreground nor styles, so a blank token can only change the background.
    // Otherwise just the difference is reported: from styles 011 to 110, 001 goes off and 100
    // comes on.
    const std::uint8_t stylesOff = blank ? 0 : std::uint8_t(CurrentStyles & ~a.Style);
    if (!backgroundChanged && !foregroundChanged && a.Style == CurrentStyles) return;
    // AttributeEnd runs while the Current* members still describe the old text, AttributeStart
    // once they describe the new. stylesOn has to be computed before CurrentStyles is overwritten.
    AttributeEnd(backgroundChanged, foregroundChanged, stylesOff);
    const std::uint8_t stylesOn = blank ? 0 : std::uint8_t(a.Style & ~CurrentStyles);
    CurrentBackground = bgOf(a);
    if (!blank) {
        CurrentForeground = fgOf(a);
        CurrentStyles = a.Style;
    }
    AttributeStart(backgroundChanged, foregroundChanged, stylesOn);
}

namespace {

constexpr int kReplayBits = 7;
constexpr std::size_t kShortToken = 32;

}  // namespace

// The slot depends on the state before the change as well as on the attribute, because both decide
// the markup. The product's top 7 bits give an index from 0 to 127; keys may collide, so
// replayChange compares every field.
SynCustomExporter::Replay& SynCustomExporter::replaySlot(bool blank, const platform::SynHighlighterAttributes& a) {
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(&a) ^ (std::uint64_t(CurrentForeground) << 24) ^
                              (std::uint64_t(CurrentBackground) << 40) ^ (std::uint64_t(CurrentStyles) << 1) ^ blank;
    return replays_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kReplayBits)];
}

inline bool SynCustomExporter::replayChange(bool blank, const platform::SynHighlighterAttributes& a) {
    const Replay& r = replaySlot(blank, a);
    if (r.attr != &a || r.blank != blank || r.foreground != CurrentForeground || r.background != CurrentBackground ||
        r.styles != CurrentStyles)
        return false;
    // Copies the whole array but commits only r.length bytes; what lies behind them is overwritten
    // by the next write.
    std::memcpy(body_.room(sizeof r.markup), r.markup, sizeof r.markup);  // a fixed size copies without a call
    body_.commit(r.length);
    CurrentBackground = r.backgroundAfter;
    CurrentForeground = r.foregroundAfter;
    CurrentStyles = r.stylesAfter;
    lastApplied_ = blank ? nullptr : &a;
    return true;
}

void SynCustomExporter::recordChange(bool blank, const platform::SynHighlighterAttributes& a) {
    // The first token goes through BeforeFirstAttribute, whose markup would be wrong for a later
    // change from the same state, so it is not recorded.
    if (AwaitingFirstToken) return ApplyTokenAttribute(blank, a);
    // Must be looked up before ApplyTokenAttribute, which alters the state the slot is computed
    // from.
    Replay& r = replaySlot(blank, a);
    Replay next;
    next.attr = &a;
    next.blank = blank;
    next.background = CurrentBackground;
    next.foreground = CurrentForeground;
    next.styles = CurrentStyles;
    const std::size_t before = body_.size();
    ApplyTokenAttribute(blank, a);
    const std::size_t length = body_.size() - before;
    // Markup too long for the entry is already in body_; it is just not cached, and the slot keeps
    // what it held.
    if (length > sizeof next.markup) return;
    next.length = std::uint8_t(length);
    std::memcpy(next.markup, body_.data() + before, length);
    next.backgroundAfter = CurrentBackground;
    next.foregroundAfter = CurrentForeground;
    next.stylesAfter = CurrentStyles;
    r = next;
}

inline void SynCustomExporter::writeEscaped(std::string_view token) {
    const std::size_t n = token.size();
    if (n > kShortToken) return appendEscaped(token, body_);
    // Room for the worst case, 32 bytes that each become a full replacement, so the loop needs no
    // bounds checks.
    char* const start = body_.room(kShortToken * sizeof(Replacement::bytes));
    char* o = start;
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(token[i]);
        if (!special_[b]) {
            *o++ = char(b);
        } else if (special_[b] == 1) {
            const Replacement& r = padded_[b];
            std::memcpy(o, r.bytes, sizeof r.bytes);
            o += r.length;
        } else {
            // What was written so far must be committed first, because appendEscaped appends to
            // the same buffer. It also takes the rest of the token.
            body_.commit(std::size_t(o - start));
            return appendEscaped(token.substr(i), body_);  // a UTF-8 character
        }
    }
    body_.commit(std::size_t(o - start));
}

template <typename NextLine>
bool SynCustomExporter::exportLines(std::size_t n, NextLine nextLine, const Sink* sink) {
    constexpr std::size_t kPiece = 1 << 20;
    const bool streaming = sink && HeaderKnownBeforeWalk();
    body_.clear();
    // Needs n of at least 1, which both callers ensure; 0 would wrap around in n - 1. Without
    // streaming, 101 lines reserve 12800 bytes and one line the minimum of 4096.
    body_.reserve(streaming ? 2 * kPiece : std::max<std::size_t>(4096, 128 * (n - 1)));
    header_.clear();
    footer_.clear();
    const auto view = [](const QByteArray& b) { return std::string_view(b.constData(), std::size_t(b.size())); };
    if (streaming) (*sink)(view(Header()));
    const bool utf8 = codePage == platform::CodePage::Utf8;
    std::size_t longest = 0;
    padded_.assign(256, Replacement{});
    for (std::size_t b = 0; b < 256; ++b) {
        const std::string& r = CharReplacements[b];
        // 0 means copy the byte, 1 use its replacement, 2 decode it as UTF-8. In UTF-8 the
        // replacements of bytes from 0x80 on are therefore not used.
        special_[b] = utf8 && b >= 0x80 ? 2 : !r.empty();
        longest = std::max(longest, r.size());
        padded_[b].length = std::min(r.size(), sizeof padded_[b].bytes);
        std::memcpy(padded_[b].bytes, r.data(), padded_[b].length);
    }
    // Writers with replayable hooks go the fast way: changes replayed, tokens
    // escaped in place (same bytes as the hooks, EscapeToken and WriteToken).
    const bool replay = HooksReplayable() && longest <= sizeof(Replacement::bytes);
    // Emptied for each export, so no markup recorded under earlier settings or colours is
    // replayed.
    if (replay) replays_.assign(std::size_t(1) << kReplayBits, Replay{});
    highlighter_->ResetState();
    AwaitingFirstToken = true;
    lastApplied_ = nullptr;
    int number = 0;
    for (std::string_view line; nextLine(line);) {
        highlighter_->StartLine(line, ++number);
        for (; !highlighter_->AtLineEnd(); highlighter_->NextToken()) {
            const std::string_view token = highlighter_->TokenText();
            const platform::SynHighlighterAttributes& attributes = *highlighter_->TokenAttributes();
            if (replay) {
                if (&attributes != lastApplied_) {
                    // Reads the first byte unchecked, so tokens must not be empty. That test also
                    // spares most tokens the full scan.
                    const bool blank = token[0] == ' ' && token.find_first_not_of(' ') == std::string_view::npos;
                    if (!replayChange(blank, attributes)) recordChange(blank, attributes);
                }
                writeEscaped(token);
                continue;
            }
            // Most tokens need no replacement: they are written as they are.
            const bool plain = std::none_of(token.begin(), token.end(),
                                            [this](char c) { return special_[static_cast<unsigned char>(c)]; });
            if (plain) {
                ApplyTokenAttribute(token[0] == ' ' && token.find_first_not_of(' ') == std::string_view::npos,
                                    attributes);
                WriteToken(token);
            } else {
                bool blank = false;
                // Escaping comes first because it finds out blank, which the attribute change
                // needs; the text itself may only follow the markup.
                EscapeToken(token, scratch_, blank);
                ApplyTokenAttribute(blank, attributes);
                WriteToken(scratch_.view());
            }
        }
        WriteLineEnd();
        // Checked at line ends only, so a piece can exceed 1 MB by what the last line added.
        if (streaming && body_.size() >= kPiece) {
            (*sink)(body_.view());
            body_.clear();  // the same pages again: no fresh memory for a big export
        }
    }
    // If every line was empty, no attribute was opened and there is nothing to close.
    if (!AwaitingFirstToken) AfterLastAttribute();
    if (sink) {
        if (!streaming) (*sink)(view(Header()));
        for (std::string_view rest = body_.view(); !rest.empty(); rest.remove_prefix(std::min(rest.size(), kPiece)))
            (*sink)(rest.substr(0, kPiece));
        (*sink)(view(Footer()));
        body_.clear();
        return true;
    }
    // The header comes last: it may list what the walk collected.
    header_ = Header();
    footer_ = Footer();
    return true;
}

bool SynCustomExporter::ExportText(const std::vector<std::string_view>& lines) {
    const std::size_t n = lines.size();
    // Refuses before exportLines clears anything, so an earlier result survives.
    if (!highlighter_ || n == 0 || (n == 1 && lines[0].empty())) return false;
    auto it = lines.begin();
    return exportLines(n, [&](std::string_view& line) {
        if (it == lines.end()) return false;
        line = *it++;
        return true;
    });
}

bool SynCustomExporter::ExportText(std::string_view text) { return ExportText(text, nullptr); }

bool SynCustomExporter::ExportText(std::string_view text, const Sink& sink) {
    DocumentLines split(text);
    const std::size_t n = split.count();
    // One empty line: the text is a lone line break.
    if (!highlighter_ || n == 0 || (n == 1 && (text == "\n" || text == "\r\n"))) return false;
    // An empty sink counts as none, and the result then stays in the members.
    return exportLines(n, [&](std::string_view& line) { return split.next(line); }, sink ? &sink : nullptr);
}

// After an export to a sink all three parts are empty, so this only suits exports made without
// one.
void SynCustomExporter::WriteToFile(const QString& fileName) const {
    // The document's own safe save: a failed write leaves an existing file as it was.
    platform::saveFileBytes(fileName, {std::string_view(header_.constData(), std::size_t(header_.size())), body_.view(),
                                       std::string_view(footer_.constData(), std::size_t(footer_.size()))});
}

}  // namespace exporter
