// Nests one highlighter in another between start and end markers.
#include "MultiHighlighter.h"

#include <algorithm>
#include <cstring>

namespace highlight {

namespace {
// The low 28 bits of a range belong to the inner highlighter, which leaves four bits for the
// scheme number: 0 for the default and 1 to 15 for schemes.
constexpr std::uint32_t kSubMask = 0x0FFFFFFF;
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
}  // namespace

// Sorts an expression into plain text, which is searched bytewise, or a regular expression.
// Escaped punctuation is still plain, so \{\{ becomes the literal {{, while \d needs the regex. An
// empty expression goes to the regex too, so literal_[0] is never read from an empty string.
MultiHighlighter::Pattern::Pattern(const QString& expr, bool caseSensitive) : caseSensitive_(caseSensitive) {
    std::string literal;
    bool plain = true;
    for (qsizetype i = 0; i < expr.size() && plain; ++i) {
        const QChar c = expr[i];
        if (c.unicode() > 0x7F) plain = false;
        else if (c == QLatin1Char('\\') && i + 1 < expr.size() && !expr[i + 1].isLetterOrNumber()) literal += char(expr[++i].unicode());
        else if (QStringLiteral("\\.^$|?*+()[]{}").contains(c)) plain = false;
        else literal += char(c.unicode());
    }
    if (plain && !literal.empty()) {
        literal_ = caseSensitive ? literal : [&] {
            for (char& ch : literal) ch = lower(ch);
            return literal;
        }();
    } else {
        regex_.emplace(expr, caseSensitive ? QRegularExpression::NoPatternOption
                                           : QRegularExpression::CaseInsensitiveOption);
    }
}

std::optional<std::pair<std::size_t, std::size_t>> MultiHighlighter::Pattern::find(std::string_view line,
                                                                               std::size_t from) const {
    if (regex_) {
        // Latin-1 turns each byte into exactly one QChar, so the offsets of a match are byte
        // offsets in the line, whatever its encoding.
        const QString text = QString::fromLatin1(line.data(), qsizetype(line.size()));
        const QRegularExpressionMatch m = regex_->match(text, qsizetype(from));
        // An empty match counts as none: a marker has to take up text, or scanning would not
        // advance.
        if (!m.hasMatch() || m.capturedLength() == 0) return std::nullopt;
        return std::make_pair(std::size_t(m.capturedStart()), std::size_t(m.capturedLength()));
    }
    const std::size_t n = literal_.size();
    // Keeps the unsigned subtractions below from wrapping.
    if (line.size() < n) return std::nullopt;
    const char first = literal_[0];
    const char firstUpper = (first >= 'a' && first <= 'z') ? char(first - 32) : first;
    for (std::size_t i = from; i + n <= line.size(); ++i) {
        // Searches only positions where the whole literal still fits. With 10 bytes, n = 3 and i =
        // 2 that is 6 bytes, positions 2 to 7.
        const char* hit = static_cast<const char*>(std::memchr(line.data() + i, first, line.size() - n + 1 - i));
        // The literal is stored in lower case, so the capital is searched for as well and the
        // nearer hit wins.
        if (!caseSensitive_ && firstUpper != first) {
            const char* up = static_cast<const char*>(std::memchr(line.data() + i, firstUpper, line.size() - n + 1 - i));
            if (up && (!hit || up < hit)) hit = up;
        }
        if (!hit) return std::nullopt;
        i = std::size_t(hit - line.data());
        if (matchesAt(line, i)) return std::make_pair(i, n);
    }
    return std::nullopt;
}

// Valid for literals only: with a regex literal_ is empty and each position would match. Only the
// text is lowered, since the constructor has already lowered the literal.
bool MultiHighlighter::Pattern::matchesAt(std::string_view line, std::size_t pos) const {
    const std::size_t n = literal_.size();
    if (pos + n > line.size()) return false;
    std::size_t k = 0;
    if (caseSensitive_) {
        while (k < n && line[pos + k] == literal_[k]) ++k;
    } else {
        while (k < n && lower(line[pos + k]) == literal_[k]) ++k;
    }
    return k == n;
}

MultiHighlighter::MultiHighlighter(QString name, Highlighter* defaultHighlighter)
    : name_(std::move(name)), default_(defaultHighlighter) {}

void MultiHighlighter::addScheme(const QString& name, const QString& startExpr, const QString& endExpr, bool caseSensitive,
                            Highlighter* highlighter, platform::TColor markerForeground, std::uint8_t markerStyle) {
    HighlighterAttributes* marker = addAttribute(name + QStringLiteral(" Marker"), markerForeground, markerStyle);
    schemes_.push_back({name, startExpr, endExpr, caseSensitive, highlighter, marker});
    compiled_.push_back({Pattern(startExpr, caseSensitive), Pattern(endExpr, caseSensitive)});
    // The quick search is worked out again over all schemes with each addition, as one more can
    // end it. Markers {{ and {% share the first byte { and allow { or % as the second.
    const char first = compiled_.front().start.firstByte();
    const bool shared = std::all_of(compiled_.begin(), compiled_.end(), [first](const Compiled& c) {
        return c.start.isLiteral() && c.start.firstByte() == first;
    });
    // A letter could begin a marker in either case, and the quick search looks for one byte only,
    // so letters use the general search.
    const bool letter = (first | 0x20) >= 'a' && (first | 0x20) <= 'z';
    sharedFirst_ = shared && !letter ? first : 0;
    secondBytes_.fill(false);
    for (const Compiled& c : compiled_) {
        const std::string& lit = c.start.literal();
        if (lit.size() < 2) {
            secondBytes_.fill(true);  // a one-byte marker matches whatever follows
            break;
        }
        const auto b = static_cast<unsigned char>(lit[1]);
        secondBytes_[b] = true;
        if (!c.start.caseSensitive() && b >= 'a' && b <= 'z') secondBytes_[b - 32] = true;
    }
}

// Scheme 2 with an inner range of 5 gives 0x20000005. An inner highlighter that uses the top four
// bits loses them here.
std::uint32_t MultiHighlighter::GetRange() const { return (scheme_ << 28) | (subRange_ & kSubMask); }

// A stored range may name a scheme that doesn't exist in this setup; it then falls back to the
// default, so that schemes_ is not indexed beyond its end.
void MultiHighlighter::SetRange(std::uint32_t range) {
    scheme_ = range >> 28;
    if (scheme_ > schemes_.size()) scheme_ = 0;
    subRange_ = range & kSubMask;
}

std::vector<const HighlighterAttributes*> MultiHighlighter::allAttributes() const {
    std::vector<const HighlighterAttributes*> out = default_->allAttributes();
    auto add = [&](const HighlighterAttributes* a) {
        // Schemes may share a highlighter, with each other or with the default, and its attributes
        // are to be listed once.
        if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    };
    for (const Scheme& s : schemes_) {
        for (const auto* a : s.highlighter->allAttributes()) add(a);
    }
    for (const auto* a : Highlighter::allAttributes()) add(a);
    return out;
}

void MultiHighlighter::lineStarted() {
    inSegment_ = false;
    markerPending_ = false;
    // A new number makes all cached hits stale at once, without clearing them.
    ++lineSerial_;
    if (startHits_.size() != schemes_.size()) {
        startHits_.resize(schemes_.size());
        endHits_.resize(schemes_.size());
    }
}

// True tells the caller to search again. A search from 4 that found 20 still holds at 10, but not
// at 21.
bool MultiHighlighter::renew(Hit& hit) {
    // A search from an earlier position stays right as long as its match (or
    // its "none") lies at or after the current position.
    if (hit.line == lineSerial_ && hit.from <= pos_ && !(hit.match && hit.match->first < pos_)) return false;
    hit.line = lineSerial_;
    hit.from = pos_;
    return true;
}

std::optional<std::pair<std::size_t, std::size_t>> MultiHighlighter::findStart(std::size_t& scheme) {
    if (!sharedFirst_) {
        std::optional<std::pair<std::size_t, std::size_t>> best;
        for (std::size_t k = 0; k < schemes_.size(); ++k) {
            auto m = findCached(startHits_[k], compiled_[k].start);
            // The strict comparison gives a tie to the scheme added first, and the quick search
            // below keeps the same order.
            if (m && (!best || m->first < best->first)) {
                best = m;
                scheme = k;
            }
        }
        return best;
    }
    Hit& hit = startHit_;
    if (renew(hit)) {
        hit.match.reset();
        const std::string_view line(line_, len_);
        for (std::size_t i = pos_; i < len_ && !hit.match; ++i) {
            const void* at = std::memchr(line_ + i, sharedFirst_, len_ - i);
            if (!at) break;
            i = std::size_t(static_cast<const char*>(at) - line_);
            // Drops most false candidates by one table lookup. The last byte of the line has no
            // successor to test, so matchesAt decides there.
            if (i + 1 < len_ && !secondBytes_[static_cast<unsigned char>(line_[i + 1])]) continue;
            for (std::size_t k = 0; k < compiled_.size(); ++k) {
                if (compiled_[k].start.matchesAt(line, i)) {
                    hit.match = std::make_pair(i, compiled_[k].start.length());
                    startHitScheme_ = k;
                    break;
                }
            }
        }
    }
    scheme = startHitScheme_;
    return hit.match;
}

std::optional<std::pair<std::size_t, std::size_t>> MultiHighlighter::findCached(Hit& hit, const Pattern& p) {
    if (renew(hit)) hit.match = p.find(std::string_view(line_, len_), pos_);
    return hit.match;
}

// Finds how far the current highlighter may run and notes the marker behind it. Inside a scheme
// only its own end is looked for, so schemes don't nest; without a marker the segment is the rest
// of the line.
void MultiHighlighter::startSegment() {
    std::size_t segEnd = len_;
    markerPending_ = false;
    if (scheme_ > 0) {
        const std::size_t k = scheme_ - 1;
        if (auto m = findCached(endHits_[k], compiled_[k].end)) {
            segEnd = m->first;
            markerStart_ = m->first;
            markerEnd_ = m->first + m->second;
            markerScheme_ = 0;
            markerAttr_ = schemes_[k].MarkerAttri;
            markerPending_ = true;
        }
        sub_ = schemes_[k].highlighter;
    } else {
        std::size_t bestScheme = 0;
        if (const auto best = findStart(bestScheme)) {
            segEnd = best->first;
            markerStart_ = best->first;
            markerEnd_ = best->first + best->second;
            // Numbers start at 1 because 0 stands for the default, hence the minus one when
            // indexing above.
            markerScheme_ = std::uint32_t(bestScheme + 1);
            markerAttr_ = schemes_[bestScheme].MarkerAttri;
            markerPending_ = true;
        }
        sub_ = default_;
    }
    segStart_ = pos_;
    // With a marker right at pos_ there is no segment, and scan goes straight to the marker with
    // subRange_ untouched.
    if (segEnd > segStart_) {
        // The range goes in before the line starts, so the inner highlighter resumes its earlier
        // state. It gets the segment as if it were a whole line and can't run over the marker.
        sub_->SetRange(subRange_);
        sub_->StartLine(std::string_view(line_ + segStart_, segEnd - segStart_), lineNumber_);
        inSegment_ = !sub_->AtLineEnd();
    }
}

// Passes on one inner token or one marker per call. With markers {{ and }}, a{{b}}c gives a from
// the default, the marker up to 3, b from the scheme, the marker up to 6, and c from the default
// again.
void MultiHighlighter::scan() {
    if (!inSegment_ && !markerPending_) startSegment();
    if (inSegment_) {
        // Inner positions count from the segment, so its start is added. The token must be read
        // before NextToken replaces it.
        pos_ = segStart_ + sub_->TokenPos() + sub_->TokenText().size();
        attr_ = sub_->TokenAttributes();
        sub_->NextToken();
        if (sub_->AtLineEnd()) {
            inSegment_ = false;
            // Once the segment is used up, its final range is kept for the next line.
            subRange_ = sub_->GetRange();
        }
        return;
    }
    if (markerPending_) {
        markerPending_ = false;
        pos_ = markerEnd_;
        attr_ = markerAttr_;
        scheme_ = markerScheme_;
        // A part starts fresh behind a marker.
        subRange_ = 0;
    }
}

}  // namespace highlight
