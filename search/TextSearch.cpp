// Plain-text search over document bytes: a vector scan for the bytes an
// occurrence can start and end with, then a check of the whole occurrence.
#include "TextSearch.h"

#include "CodePageChars.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace search {

namespace {

using Bytes = const unsigned char*;

// Finds occurrences of a search text in a view of document bytes. The constructor chooses a
// compare mode and collects the bytes an occurrence can begin and, for texts of fixed length, end
// with. find turns document positions into view offsets and picks a scanner by direction and set
// size. The scanners only propose start positions from those byte sets; matchAt decides, and it
// also applies the whole-word rule. The end of an accepted occurrence travels in a variable that
// find's verify lambda sets, so a scanner must return at its first success.
const std::array<char32_t, 256>& asciiFolded() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        // Bytes of multi-byte characters never equal a folded ASCII letter.
        for (size_t b = 0; b < 256; ++b) t[b] = b < 0x80 ? foldCase(char32_t(b)) : char32_t(0x110000 + b);
        return t;
    }();
    return table;
}

// Candidate start positions lo..hi (inclusive) of base whose byte is in the
// first set and, when a second set is given, whose byte at off is in it.
struct Anchors {
    const std::array<bool, 256>* first;
    const std::array<bool, 256>* second;  // nullptr: only the first
    // Distance from the first to the last byte of an occurrence, which is fixed only when all
    // occurrences have the same length.
    qsizetype off;
    bool at(Bytes base, qsizetype p) const { return (*first)[base[p]] && (!second || (*second)[base[p + off]]); }
};

#ifdef __SSE2__
// Sets a byte of the result to 0xFF where v equals one of the first N entries of s. N is 1, 2 or
// 4; a set of three is compared as four, with one entry repeated by loadSet.
template <int N>
inline __m128i anyEqual(__m128i v, const __m128i* s) {
    __m128i m = _mm_cmpeq_epi8(v, s[0]);
    if constexpr (N >= 2) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, s[1]));
    if constexpr (N >= 4) {
        m = _mm_or_si128(m, _mm_cmpeq_epi8(v, s[2]));
        m = _mm_or_si128(m, _mm_cmpeq_epi8(v, s[3]));
    }
    return m;
}

// Bit k of the result stands for start position i + k. It is set when the byte there is in the
// first set and, with N2 above 0, the byte off further on is in the second. Both loads read 16
// bytes, so callers must keep i + 15 at or below hi; the second load then ends before the search
// limit.
template <int N1, int N2>
inline unsigned blockMask(Bytes base, qsizetype i, qsizetype off, const __m128i* s1, const __m128i* s2) {
    __m128i m = anyEqual<N1>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i)), s1);
    if constexpr (N2 > 0) m = _mm_and_si128(m, anyEqual<N2>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + off)), s2));
    return unsigned(_mm_movemask_epi8(m));
}

template <int N1, int N2, typename Verify>
qsizetype scanForward(Bytes base, qsizetype lo, qsizetype hi, const Anchors& a, const __m128i* s1, const __m128i* s2, Verify& verify) {
    qsizetype i = lo;
    // Whole blocks only: with lo 0 and hi 20, one block covers 0 to 15 and the loop below tests 16
    // to 20 singly.
    for (; i + 15 <= hi; i += 16) {
        // m &= m - 1 clears the lowest set bit, so candidates are verified in ascending order and
        // the first success is the earliest occurrence. A mask of binary 10100 tries i + 2, then i
        // + 4.
        for (unsigned m = blockMask<N1, N2>(base, i, a.off, s1, s2); m; m &= m - 1)
            if (verify(i + std::countr_zero(m)) >= 0) return i + std::countr_zero(m);
    }
    for (; i <= hi; ++i)
        if (a.at(base, i) && verify(i) >= 0) return i;
    return -1;
}

template <int N1, int N2, typename Verify>
qsizetype scanBackward(Bytes base, qsizetype lo, qsizetype hi, const Anchors& a, const __m128i* s1, const __m128i* s2, Verify& verify) {
    // Blocks are aligned to the upper end, so the first one covers hi - 15 to hi. For a range of
    // fewer than 16 positions i lies below lo and the block loop does not run.
    qsizetype i = hi - 15;
    for (; i >= lo; i -= 16) {
        for (unsigned m = blockMask<N1, N2>(base, i, a.off, s1, s2); m;) {
            // Takes the highest set bit first, since the last occurrence is wanted: binary 10100
            // has 27 leading zeros, which gives bit 4.
            const int bit = 31 - std::countl_zero(m);
            if (verify(i + bit) >= 0) return i + bit;
            m &= ~(1u << bit);
        }
    }
    // i is now the start of the block that did not fit, so i + 15 is the highest position not yet
    // tested. With lo 0 and hi 20 the block covers 5 to 20, i becomes -11 and this loop runs from
    // 4 down to 0.
    for (qsizetype p = i + 15; p >= lo; --p)
        if (a.at(base, p) && verify(p) >= 0) return p;
    return -1;
}
#endif

// Serves builds without SSE2 and first-byte sets of more than four bytes. It reads the full
// tables, so the size of a set does not matter here.
template <typename Verify>
qsizetype scanScalar(Bytes base, qsizetype lo, qsizetype hi, const Anchors& a, bool backwards, Verify& verify) {
    if (backwards) {
        for (qsizetype p = hi; p >= lo; --p)
            if (a.at(base, p) && verify(p) >= 0) return p;
    } else {
        for (qsizetype p = lo; p <= hi; ++p)
            if (a.at(base, p) && verify(p) >= 0) return p;
    }
    return -1;
}

}  // namespace

// Duplicates are ignored, so count is the number of distinct bytes. Only the first four are listed
// for the vector compares, but count goes on: a fifth byte makes comparesFor return 0, and the
// complete table is used instead.
void TextSearch::ByteSet::add(unsigned char b) {
    if (table[b]) return;
    table[b] = true;
    if (count < 4) bytes[size_t(count)] = b;
    ++count;
}

QByteArray TextSearch::encode(const QString& text, platform::CodePage codePage) {
    return codePage == platform::CodePage::Utf8 ? text.toUtf8() : platform::encode1252(text);
}

TextSearch::TextSearch(const QString& text, platform::CodePage codePage, bool matchCase, bool wholeWord)
    : codePage_(codePage), wholeWord_(wholeWord) {
    bytes_ = encode(text, codePage);
    // Encoding and decoding must give the text back. Otherwise a character the code page lacks
    // would be searched as its replacement "?" and find question marks.
    if (text.isEmpty() || (codePage == platform::CodePage::Windows1252 && platform::decode1252(bytes_) != text)) {
        nothing_ = true;
        return;
    }
    if (!matchCase && codePage == platform::CodePage::Windows1252) {
        mode_ = Mode::FixedFold;
        foldTable_ = &windows1252Folded();
    } else if (!matchCase) {
        // An ASCII text whose letters have no case variants outside ASCII
        // ("k" has the Kelvin sign) matches bytes one for one.
        const QList<uint> codes = text.toUcs4();
        bool ascii = true;
        for (uint c : codes)
            for (char32_t v : caseVariants(c)) ascii = ascii && v < 0x80;
        // One character with a variant outside ASCII moves the whole text to Utf8Fold, because its
        // occurrences can then differ in length.
        mode_ = ascii ? Mode::FixedFold : Mode::Utf8Fold;
        if (ascii) foldTable_ = &asciiFolded();
        else
            for (uint c : codes) folded_.append(foldCase(c));
    }

    if (mode_ == Mode::Utf8Fold) {
        for (char32_t c : folded_) {
            // Starts at the opposite ends of the UTF-8 length range, so the first variant sets
            // both. A "k" adds 1 to minLen_ and 3 to maxLen_, as the Kelvin sign takes three
            // bytes.
            int lo = 4, hi = 1;
            for (char32_t v : caseVariants(c)) {
                lo = std::min(lo, utf8Length(v));
                hi = std::max(hi, utf8Length(v));
            }
            minLen_ += lo;
            maxLen_ += hi;
        }
        // Only the first byte is usable as an anchor here: with varying lengths the last byte has
        // no fixed distance, so last_ stays empty and useLast_ false.
        for (char32_t v : caseVariants(folded_.front())) first_.add(utf8LeadByte(v));
        return;
    }
    minLen_ = maxLen_ = bytes_.size();
    const auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(bytes_[i]); };
    if (mode_ == Mode::Exact) {
        first_.add(byteAt(0));
        last_.add(byteAt(minLen_ - 1));
    } else {
        for (qsizetype i = 0; i < bytes_.size(); ++i) folded_.append((*foldTable_)[byteAt(i)]);
        // Runs the fold table backwards: every byte that folds to the same value as the text's
        // first or last byte goes into the set. For "a" these are "A" and "a".
        for (int b = 0; b < 256; ++b) {
            if ((*foldTable_)[size_t(b)] == folded_.front()) first_.add(static_cast<unsigned char>(b));
            if ((*foldTable_)[size_t(b)] == folded_.back()) last_.add(static_cast<unsigned char>(b));
        }
    }
    // In a one-byte text the first and last byte coincide, so a second test would add nothing.
    useLast_ = minLen_ > 1;
}

qsizetype TextSearch::matchAt(Bytes base, qsizetype viewLen, qsizetype p, qsizetype limit) const {
    qsizetype end = -1;
    switch (mode_) {
    case Mode::Exact:
        // The length test must come first, as it keeps memcmp from reading beyond limit.
        if (p + minLen_ <= limit && std::memcmp(base + p, bytes_.constData(), size_t(minLen_)) == 0) end = p + minLen_;
        break;
    case Mode::FixedFold: {
        if (p + minLen_ > limit) return -1;
        const auto& fold = *foldTable_;
        for (qsizetype i = 0; i < minLen_; ++i)
            if (fold[base[p + i]] != folded_[i]) return -1;
        end = p + minLen_;
        break;
    }
    case Mode::Utf8Fold: {
        qsizetype q = p;
        for (char32_t want : folded_) {
            if (q >= limit) return -1;
            char32_t have;
            if (base[q] < 0x80) {
                have = foldCase(base[q]);
                ++q;
            } else {
                const Utf8Char c = decodeUtf8(base + q, base + limit);
                // Malformed UTF-8 never matches; the scanner goes on with its next candidate.
                if (!c.valid) return -1;
                have = foldCase(c.code);
                q += c.length;
            }
            if (have != want) return -1;
        }
        // The end comes from the bytes actually consumed, which in this mode can be more than
        // minLen_.
        end = q;
        break;
    }
    }
    if (end < 0 || !wholeWord_) return end;
    // The boundaries are judged against the view, not the limit: searching "cat" in "cats" with
    // limit 3 fails when the view still holds the "s".
    return wordBoundaryAt(base, viewLen, p, true) && wordBoundaryAt(base, viewLen, end, false) ? end : -1;
}

// True when the character before (or after) position p is no word character.
bool TextSearch::wordBoundaryAt(Bytes base, qsizetype viewLen, qsizetype p, bool before) const {
    if (before ? p == 0 : p >= viewLen) return true;
    if (codePage_ == platform::CodePage::Windows1252) return !windows1252WordChars()[base[before ? p - 1 : p]];
    const Bytes at = before ? previousUtf8Start(base, base + p) : base + p;
    const Utf8Char c = decodeUtf8(at, base + viewLen);
    // Bytes that do not decode count as no word character, so they bound a word.
    return !c.valid || !isWordChar(c.code);
}

namespace {

#ifdef __SSE2__
// 1, 2 or 4 compares per block; 0 when the set is too big for them.
int comparesFor(int count) { return count == 1 ? 1 : count == 2 ? 2 : count <= 4 ? 4 : 0; }

template <int N1, int N2, typename Verify>
qsizetype scanWith(Bytes base, qsizetype lo, qsizetype hi, const Anchors& a, bool backwards, const __m128i* s1,
                   const __m128i* s2, Verify& verify) {
    return backwards ? scanBackward<N1, N2>(base, lo, hi, a, s1, s2, verify)
                     : scanForward<N1, N2>(base, lo, hi, a, s1, s2, verify);
}

// Turns the run-time n2 into a template argument. The default covers 0, meaning there is no
// last-byte set or it is too big for the vector compares; matchAt still checks the full
// occurrence.
template <int N1, typename Verify>
qsizetype scanWithFirst(int n2, Bytes base, qsizetype lo, qsizetype hi, const Anchors& a, bool backwards,
                        const __m128i* s1, const __m128i* s2, Verify& verify) {
    switch (n2) {
    case 1: return scanWith<N1, 1>(base, lo, hi, a, backwards, s1, s2, verify);
    case 2: return scanWith<N1, 2>(base, lo, hi, a, backwards, s1, s2, verify);
    case 4: return scanWith<N1, 4>(base, lo, hi, a, backwards, s1, s2, verify);
    default: return scanWith<N1, 0>(base, lo, hi, a, backwards, s1, s2, verify);
    }
}

// Unused places repeat the first byte, so a set a, b, c is loaded as a, b, c, a and the fourth
// compare admits no foreign byte.
void loadSet(__m128i* out, const std::array<unsigned char, 4>& bytes, int count) {
    for (int i = 0; i < 4; ++i) out[i] = _mm_set1_epi8(char(bytes[size_t(i < count ? i : 0)]));
}
#endif

}  // namespace

std::optional<TextSearch::Range> TextSearch::find(const View& view, qsizetype from, qsizetype limit, bool backwards) const {
    if (nothing_) return std::nullopt;
    from = std::max(from, view.begin);
    limit = std::min(limit, view.end);
    const auto base = reinterpret_cast<Bytes>(view.data);
    const qsizetype viewLen = view.end - view.begin;
    // lo and hi are offsets into the view, and hi is the last start at which the shortest
    // occurrence still fits. With the view beginning at 100, limit 120 and minLen_ 3, hi is 17.
    const qsizetype lo = from - view.begin, hi = limit - view.begin - minLen_;
    if (hi < lo) return std::nullopt;
    const qsizetype relLimit = limit - view.begin;
    qsizetype end = -1;
    // Stores the end as a side effect; it belongs to the returned position because no scanner
    // verifies again after a success.
    auto verify = [&](qsizetype p) { return end = matchAt(base, viewLen, p, relLimit); };
    const Anchors anchors{&first_.table, useLast_ ? &last_.table : nullptr, minLen_ - 1};
    // -2 means that no vector scan ran, and -1 that one ran and found nothing. Without the
    // difference a failed vector scan would be repeated byte by byte.
    qsizetype at = -2;
#ifdef __SSE2__
    const int n1 = comparesFor(first_.count), n2 = useLast_ ? comparesFor(last_.count) : 0;
    if (n1 > 0) {
        __m128i s1[4], s2[4];
        loadSet(s1, first_.bytes, first_.count);
        loadSet(s2, last_.bytes, last_.count);
        switch (n1) {
        case 1: at = scanWithFirst<1>(n2, base, lo, hi, anchors, backwards, s1, s2, verify); break;
        case 2: at = scanWithFirst<2>(n2, base, lo, hi, anchors, backwards, s1, s2, verify); break;
        default: at = scanWithFirst<4>(n2, base, lo, hi, anchors, backwards, s1, s2, verify); break;
        }
    }
#endif
    if (at == -2) at = scanScalar(base, lo, hi, anchors, backwards, verify);
    if (at < 0) return std::nullopt;
    return Range{view.begin + at, view.begin + end};
}

}  // namespace search
