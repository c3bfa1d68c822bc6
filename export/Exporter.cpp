// The exporter core: walks a highlighter's tokens and writes markup through the writer's hooks.
#include "Exporter.h"

#include "ExportLines.h"
#include "SpillFile.h"
#include "platform/textfile/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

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

Exporter::Exporter() = default;

void Exporter::setHighlighter(highlight::Highlighter* highlighter) {
    if (highlighter == highlighter_) return;
    highlighter_ = highlighter;
    Reset();
}

void Exporter::Reset() {
    header_.clear();
    body_.clear();
    footer_.clear();
    CurrentStyles = 0;
    CurrentBackground = platform::clWindow;
    CurrentForeground = platform::clWindowText;
}

void Exporter::appendUtf8(char32_t cp, std::string& out) {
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

void Exporter::EscapeToken(std::string_view token, platform::ByteBuffer& out, bool& blank) const {
    blank = token.find_first_not_of(' ') == std::string_view::npos;
    out.clear();
    appendEscaped(token, out);
}

void Exporter::appendEscaped(std::string_view token, platform::ByteBuffer& out) const {
    const auto* p = reinterpret_cast<const unsigned char*>(token.data());
    const std::size_t n = token.size();
    std::size_t run = 0;  // start of the bytes still to append unchanged
    for (std::size_t i = 0; i < n; ++i) {
#ifdef __SSE2__
        // Long clean stretches (comments, text) are passed 16 bytes at a time.
        if (vectorSpecials_) {
            while (i + 16 <= n) {
                const unsigned bits = unsigned(specialMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
                if (bits) {
                    i += std::size_t(__builtin_ctz(bits));
                    break;
                }
                i += 16;
            }
            if (i == n) break;
        }
#endif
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
            if (len && i + len <= n && platform::isValidUtf8(token.data() + i, len)) {
                cp = b & (0x7F >> len);
                for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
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

void Exporter::ApplyTokenAttribute(bool blank, const highlight::HighlighterAttributes& a) {
    // Tokens in a row with the attribute of the last full change change nothing.
    if (&a == lastApplied_) return;
    lastApplied_ = blank ? nullptr : &a;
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

namespace {

constexpr int kReplayBits = 8;
constexpr std::size_t kMaxReplays = 4096;  // far more changes than a highlighter can make
constexpr std::size_t kShortToken = 32;
constexpr std::size_t kVector = 16;
// Room for the markup of a change and a short token with every byte replaced.
constexpr std::size_t kTokenRoom = 64 + kShortToken * 16;
constexpr std::size_t kRoom = 16 * kTokenRoom;

// Where a change is kept among the ones that followed another.
inline std::size_t followSlot(std::uintptr_t key) { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 61); }

}  // namespace

Exporter::Replay* Exporter::recallChange(std::uintptr_t key, bool blank,
                                                           const highlight::HighlighterAttributes& a) {
    if (AwaitingFirstToken) {
        ApplyTokenAttribute(blank, a);
        return nullptr;
    }
    const std::uint64_t hash = key ^ (std::uint64_t(CurrentForeground) << 24) ^
                               (std::uint64_t(CurrentBackground) << 40) ^ (std::uint64_t(CurrentStyles) << 1);
    std::int32_t& slot = replayIndex_[(hash * 0x9E3779B97F4A7C15ull) >> (64 - kReplayBits)];
    if (slot >= 0) {
        Replay& r = replays_[std::size_t(slot)];
        if (r.key == key && r.foreground == CurrentForeground && r.background == CurrentBackground &&
            r.styles == CurrentStyles) {
            body_.append(r.markup, r.length);
            CurrentBackground = r.backgroundAfter;
            CurrentForeground = r.foregroundAfter;
            CurrentStyles = r.stylesAfter;
            lastApplied_ = blank ? nullptr : &a;
            return &r;
        }
    }
    Replay next;
    next.key = key;
    next.background = CurrentBackground;
    next.foreground = CurrentForeground;
    next.styles = CurrentStyles;
    const std::size_t before = body_.size();
    ApplyTokenAttribute(blank, a);
    const std::size_t length = body_.size() - before;
    // The list never grows past what it reserved: the links between changes point into it.
    if (length > sizeof next.markup || replays_.size() == kMaxReplays) return nullptr;
    next.length = std::uint8_t(length);
    std::memcpy(next.markup, body_.data() + before, length);
    next.backgroundAfter = CurrentBackground;
    next.foregroundAfter = CurrentForeground;
    next.stylesAfter = CurrentStyles;
    slot = std::int32_t(replays_.size());
    replays_.push_back(next);
    return &replays_.back();
}

// The token stream of a walk in blocks: the lexer fills one, the writer
// takes it, in turn. (The lexer on a second thread, a few blocks ahead, was
// tried: on these shared 2-core machines it cost more CPU time than it
// saved and was no faster.) A record with
// no attribute starts a line at end; any other one is a token ending there,
// which starts where the record before it ended.
struct Exporter::TokenRecord {
    const char* end;
    const highlight::HighlighterAttributes* attr;
};

namespace {

constexpr std::size_t kBlockRecords = 8192;  // 128 KB: stays in the cache between lexer and writer

struct TokenBlock {
    std::unique_ptr<Exporter::TokenRecord[]> records{new Exporter::TokenRecord[kBlockRecords]};
    std::size_t count = 0;
    bool last = false;
};

// Lexes the lines handed out by nextLine into blocks, a block at a time.
template <typename NextLine>
class BlockLexer {
public:
    BlockLexer(highlight::Highlighter& h, NextLine& nextLine) : h_(h), nextLine_(nextLine) {}

    void fill(TokenBlock& block) {
        Exporter::TokenRecord* r = block.records.get();
        Exporter::TokenRecord* const full = r + kBlockRecords;
        while (r != full) {
            if (!inLine_) {
                std::string_view line;
                if (!nextLine_(line)) {
                    done_ = true;
                    break;
                }
                h_.StartLine(line, ++number_);
                *r++ = {line.data(), nullptr};
                inLine_ = true;
            }
            // A line may go on in the next block: the highlighter holds the token.
            for (; r != full && !h_.AtLineEnd(); h_.NextToken()) {
                const std::string_view token = h_.TokenText();
                *r++ = {token.data() + token.size(), h_.TokenAttributes()};
            }
            if (h_.AtLineEnd()) inLine_ = false;
        }
        block.count = std::size_t(r - block.records.get());
        block.last = done_;
    }

private:
    highlight::Highlighter& h_;
    NextLine& nextLine_;
    int number_ = 0;
    bool inLine_ = false;
    bool done_ = false;
};

constexpr std::size_t kPiece = std::size_t(1) << 20;

}  // namespace

template <typename NextLine>
bool Exporter::exportLines(std::size_t reserve, NextLine nextLine, const Sink* sink) {
    const bool streaming = sink && HeaderKnownBeforeWalk();
    body_.clear();
    // Room at once (only address space until it is written): a buffer grown
    // step by step starts without huge pages and moves as it grows.
    body_.reserve(streaming ? 2 * kPiece : reserve);
    header_.clear();
    footer_.clear();
    const auto view = [](const QByteArray& b) { return std::string_view(b.constData(), std::size_t(b.size())); };
    if (streaming) (*sink)(view(Header()));
    const bool utf8 = codePage == platform::CodePage::Utf8;
    std::size_t longest = 0;
    padded_.assign(256, Replacement{});
    for (std::size_t b = 0; b < 256; ++b) {
        const std::string& r = CharReplacements[b];
        special_[b] = utf8 && b >= 0x80 ? 2 : !r.empty();
        longest = std::max(longest, r.size());
        padded_[b].length = std::min(r.size(), sizeof padded_[b].bytes);
        std::memcpy(padded_[b].bytes, r.data(), padded_[b].length);
    }
#ifdef __SSE2__
    // Up to four ASCII bytes to replace are found 16 bytes at a time; with more, none is.
    int found = 0;
    vectorSpecials_ = true;
    for (int b = 0; b < 0x80 && vectorSpecials_; ++b) {
        if (!special_[std::size_t(b)]) continue;
        if (found == 4) vectorSpecials_ = false;
        else specialVector_[found++] = _mm_set1_epi8(char(b));
    }
    if (!found) specialVector_[found++] = _mm_set1_epi8(char(0x80));  // bytes above 0x7F are found anyway
    for (int k = found; k < 4; ++k) specialVector_[k] = specialVector_[0];
#endif
    // Writers with replayable hooks go the fast way: changes replayed, tokens
    // escaped in place (same bytes as the hooks, EscapeToken and WriteToken).
    replay_ = HooksReplayable() && longest <= sizeof(Replacement::bytes);
    if (replay_) {
        replays_.clear();
        replays_.reserve(kMaxReplays);
        replayIndex_.assign(std::size_t(1) << kReplayBits, -1);
        lastChange_ = nullptr;
    }
    // A body whose header must wait for the walk goes to a temporary file
    // beyond spillFrom bytes, so that a big export does not lie in memory whole.
    std::optional<SpillFile> spill;
    if (sink && !streaming) spill.emplace();
    sink_ = streaming ? sink : nullptr;
    spill_ = spill ? &*spill : nullptr;
    highlighter_->ResetState();
    AwaitingFirstToken = true;
    lastApplied_ = nullptr;
    lineOpen_ = false;
    // Lexing and writing take turns a block at a time: each loop stays small
    // and its data in the cache.
    BlockLexer<NextLine> lexer(*highlighter_, nextLine);
    TokenBlock block;
    do {
        lexer.fill(block);
        writeTokens(block.records.get(), block.records.get() + block.count);
    } while (!block.last);
    if (lineOpen_) endLine();
    if (!AwaitingFirstToken) AfterLastAttribute();
    sink_ = nullptr;
    spill_ = nullptr;
    if (sink) {
        if (!streaming) (*sink)(view(Header()));
        if (spill) spill->drain(*sink, scratch_);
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

void Exporter::endLine() {
    WriteLineEnd();
    if (sink_ && body_.size() >= kPiece) {
        (*sink_)(body_.view());
        body_.clear();  // the same pages again: no fresh memory for a big export
    } else if (spill_ && body_.size() >= spillFrom && spill_->append(body_.view())) {
        body_.clear();
    }
}

void Exporter::writeTokens(const TokenRecord* r, const TokenRecord* const end) {
    if (!replay_) return writeTokensThroughHooks(r, end);
    // The loop keeps what it needs in locals: every byte it writes could
    // otherwise be a write to the members, which would be read again.
    const std::uint8_t* const special = special_.data();
    const Replacement* const padded = padded_.data();
    const char* const safeEnd = vectorSpecials_ ? safeEnd_ : nullptr;
    const highlight::HighlighterAttributes* lastApplied = lastApplied_;
    Replay* last = lastChange_;
    // Current* follow the last change kept; they are brought up to date
    // before anything else reads them.
    const auto sync = [&] {
        lastApplied_ = lastApplied;
        lastChange_ = last;
        if (last) {
            CurrentBackground = last->backgroundAfter;
            CurrentForeground = last->foregroundAfter;
            CurrentStyles = last->stylesAfter;
        }
    };
#ifdef __SSE2__
    const __m128i s0 = specialVector_[0], s1 = specialVector_[1], s2 = specialVector_[2], s3 = specialVector_[3];
    const __m128i spaces = _mm_set1_epi8(' ');
#endif
    // Written through a pointer into room reserved ahead; committed before
    // anything else writes to the body.
    const char* start = tokenStart_;
    char* base = body_.room(kRoom);
    char* o = base;
    char* limit = base + kRoom;
    const auto commit = [&] { body_.commit(std::size_t(o - base)); };
    const auto reserve = [&] {
        base = o = body_.room(kRoom);
        limit = base + kRoom;
    };
    for (; r != end; ++r) {
        if (!r->attr) {
            commit();
            sync();
            if (lineOpen_) endLine();
            lineOpen_ = true;
            start = r->end;
            reserve();
            continue;
        }
        const char* const p = start;
        const std::size_t n = std::size_t(r->end - start);
        start = r->end;
        if (std::size_t(limit - o) < kTokenRoom) {
            commit();
            reserve();
        }
        // A short token is read 16 bytes at a time where the text goes on
        // far enough: whether it is blank and what in it is to be replaced.
#ifdef __SSE2__
        const bool vector = n <= kVector && p + kVector <= safeEnd;
        __m128i v = _mm_setzero_si128();
        unsigned bits = 0;
        bool blank;
        if (vector) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned inToken = (1u << n) - 1;
            bits = unsigned(specialMask(v, s0, s1, s2, s3)) & inToken;
            blank = (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, spaces))) & inToken) == inToken;
        } else {
            blank = p[0] == ' ' && std::string_view(p, n).find_first_not_of(' ') == std::string_view::npos;
        }
#else
        const bool blank = p[0] == ' ' && std::string_view(p, n).find_first_not_of(' ') == std::string_view::npos;
        (void)safeEnd;
#endif
        const highlight::HighlighterAttributes* const attributes = r->attr;
        if (attributes != lastApplied) {
            const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(attributes) | blank;
            // Most changes have been seen right after the one before.
            Replay* next = last ? last->follow[followSlot(key)] : nullptr;
            if (next && next->key == key) {
                std::memcpy(o, next->markup, sizeof next->markup);  // a fixed size copies without a call
                o += next->length;
                lastApplied = blank ? nullptr : attributes;
            } else {
                commit();
                sync();
                next = recallChange(key, blank, *attributes);
                lastApplied = lastApplied_;
                if (last && next) last->follow[followSlot(key)] = next;
                reserve();
            }
            last = next;
        }
        // The token, escaped.
        std::size_t i = 0;
#ifdef __SSE2__
        if (vector) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            if (!bits) {
                o += n;
                continue;
            }
            i = std::size_t(__builtin_ctz(bits));
            o += i;
        }
#endif
        if (n > kShortToken) {
            commit();
            appendEscaped(std::string_view(p, n), body_);
            reserve();
            continue;
        }
        for (; i < n; ++i) {
            const auto b = static_cast<unsigned char>(p[i]);
            if (!special[b]) {
                *o++ = char(b);
            } else if (special[b] == 1) {
                std::memcpy(o, padded[b].bytes, sizeof padded[b].bytes);
                o += padded[b].length;
            } else {
                commit();
                appendEscaped(std::string_view(p + i, n - i), body_);  // a UTF-8 character
                reserve();
                break;
            }
        }
    }
    commit();
    sync();
    tokenStart_ = start;
}

void Exporter::writeTokensThroughHooks(const TokenRecord* r, const TokenRecord* const end) {
    const char* start = tokenStart_;
    for (; r != end; ++r) {
        if (!r->attr) {
            if (lineOpen_) endLine();
            lineOpen_ = true;
            start = r->end;
            continue;
        }
        const std::string_view token(start, std::size_t(r->end - start));
        start = r->end;
        const highlight::HighlighterAttributes& attributes = *r->attr;
        // Most tokens need no replacement: they are written as they are.
        const bool plain = std::none_of(token.begin(), token.end(),
                                        [this](char c) { return special_[static_cast<unsigned char>(c)]; });
        if (plain) {
            ApplyTokenAttribute(token[0] == ' ' && token.find_first_not_of(' ') == std::string_view::npos,
                                attributes);
            WriteToken(token);
        } else {
            bool blank = false;
            EscapeToken(token, scratch_, blank);
            ApplyTokenAttribute(blank, attributes);
            WriteToken(scratch_.view());
        }
    }
    tokenStart_ = start;
}

namespace {

// Eight bytes at a time: a big document is scanned before its header is written.
bool isAscii(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080u) return false;
    }
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) & 0x80) return false;
    return true;
}

}  // namespace

bool Exporter::ExportText(const std::vector<std::string_view>& lines) {
    const std::size_t n = lines.size();
    if (!highlighter_ || n == 0 || (n == 1 && lines[0].empty())) return false;
    textIsAscii_ = std::all_of(lines.begin(), lines.end(), isAscii);
    safeEnd_ = nullptr;  // lines from anywhere: nothing is read beyond a token
    auto it = lines.begin();
    return exportLines(std::max<std::size_t>(4096, 128 * (n - 1)), [&](std::string_view& line) {
        if (it == lines.end()) return false;
        line = *it++;
        return true;
    });
}

bool Exporter::ExportText(std::string_view text) { return ExportText(text, nullptr); }

bool Exporter::ExportText(std::string_view text, const Sink& sink) {
    // No line, or one empty line: the text is a lone line break.
    if (!highlighter_ || text.empty() || text == "\n" || text == "\r\n") return false;
    DocumentLines split(text);
    // The buffer of an export kept whole is sized by the line count; given a
    // sink (a big export, likely) by the text's size, without a walk of its
    // own through it, and never beyond what may wait for the header.
    const std::size_t reserve = sink ? std::min(spillFrom + (std::size_t(1) << 20), 2 * text.size())
                                     : std::max<std::size_t>(4096, 128 * (split.count() - 1));
    safeEnd_ = text.data() + text.size();
    textIsAscii_ = isAscii(text);
    return exportLines(reserve, [&](std::string_view& line) { return split.next(line); }, sink ? &sink : nullptr);
}

void Exporter::WriteToFile(const QString& fileName) const {
    // The document's own safe save: a failed write leaves an existing file as it was.
    platform::saveFileBytes(fileName, {std::string_view(header_.constData(), std::size_t(header_.size())), body_.view(),
                                       std::string_view(footer_.constData(), std::size_t(footer_.size()))});
}

}  // namespace exporter
