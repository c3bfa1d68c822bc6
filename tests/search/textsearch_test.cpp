// The search engine over document bytes: flags, code pages, plain-text
// matching, word characters, and a comparison with a slow reference.
#include "search/CodePageChars.h"
#include "search/TextSearch.h"

#include <gtest/gtest.h>

#include <random>

using platform::CodePage;
using search::TextSearch;
using Range = TextSearch::Range;

namespace platform {
// Turns TextSearch's single-hit calls into whole lists of ranges and compares them with expected
// ones. allForward resumes at the end of each hit, allBackward moves its limit down to the start
// of each hit, and both return the hits in ascending order. A table covers flags, encodings and
// literal matching, and further tests cover edges and partial views. The last test encodes random
// text and holds the engine against reference(), which walks decoded characters. Positions are
// byte offsets, end exclusive, so a single letter may span two or three.
void PrintTo(const TextSearch::Range& r, std::ostream* os) { *os << "[" << r.begin << "," << r.end << ")"; }
}  // namespace platform

namespace {

// The pointer leads into doc's own buffer, so doc has to outlive the search. Starting at 0 makes
// view positions equal document positions.
TextSearch::View viewOf(const QByteArray& doc) { return {doc.constData(), 0, doc.size()}; }

// Hits never overlap, because each search begins where the last hit ended: "aa" in "aaaa" gives
// 0-2 and 2-4, not 1-3. The loop ends only if no hit is empty, so an empty search text must find
// nothing.
std::vector<Range> allForward(const TextSearch& s, const QByteArray& doc) {
    std::vector<Range> out;
    qsizetype from = 0;
    while (auto r = s.findForward(viewOf(doc), from, doc.size())) {
        out.push_back(*r);
        from = r->end;
    }
    return out;
}

// Each hit's start becomes the next limit, and inserting at the front brings the list into
// ascending order. Pairs can differ from the forward walk: "aa" in "aaa" is 1-3 from behind but
// 0-2 from the front.
std::vector<Range> allBackward(const TextSearch& s, const QByteArray& doc) {
    std::vector<Range> out;
    qsizetype limit = doc.size();
    while (auto r = s.findBackward(viewOf(doc), 0, limit)) {
        out.insert(out.begin(), *r);
        limit = r->begin;
    }
    return out;
}

// The explicit length keeps NUL bytes inside the data, where a plain C string would end at the
// first one.
QByteArray bytes(const char* s, size_t n) { return QByteArray(s, qsizetype(n)); }
// Takes string literals only: sizeof counts the array with its closing NUL, so "ab\0cd" gives 6 -
// 1 = 5 bytes. For a pointer it would give the pointer's size.
#define B(lit) bytes(lit, sizeof(lit) - 1)

// doc holds bytes already encoded in cp, while text is Unicode and is encoded by the search. The
// expected ranges count bytes of doc, so the same letter gives other numbers in another code page.
struct Case {
    const char* name;
    QByteArray doc;
    QString text;
    CodePage cp;
    bool matchCase;
    bool wholeWord;
    std::vector<Range> expected;
};

}  // namespace

TEST(TextSearch, FlagsCodePagesAndPlainText) {
    const auto U = CodePage::Utf8;
    const auto W = CodePage::Windows1252;
    // A hit's length cannot be taken from the search text: k also finds the three-byte Kelvin sign
    // at 0-3. The arrow does not exist in 1252, and the question marks in that row catch a search
    // that would replace it by "?".
    const std::vector<Case> cases = {
        {"plain", B("int main int"), "int", U, false, false, {{0, 3}, {9, 12}}},
        {"ignoring case", B("Int INT int"), "int", U, false, false, {{0, 3}, {4, 7}, {8, 11}}},
        {"matching case", B("Int INT int"), "int", U, true, false, {{8, 11}}},
        {"whole words", B("print int_x int 9int (int)"), "int", U, false, true, {{12, 15}, {22, 25}}},
        {"utf-8 umlaut, any case", B("\xC3\x84rger \xC3\xA4rger"), QString::fromUtf8("ä"), U, false, false, {{0, 2}, {7, 9}}},
        {"utf-8 umlaut, matching case", B("\xC3\x84rger \xC3\xA4rger"), QString::fromUtf8("ä"), U, true, false, {{7, 9}}},
        {"1252 umlaut, any case", B("\xC4rger \xE4rger"), QString::fromUtf8("ä"), W, false, false, {{0, 1}, {6, 7}}},
        {"1252 umlaut, matching case", B("\xC4rger \xE4rger"), QString::fromUtf8("Ä"), W, true, false, {{0, 1}}},
        {"1252 euro and typographic quote", B("\x80 \x93x\x94"), QString::fromUtf8("“x”"), W, true, false, {{2, 5}}},
        {"1252 S caron folds", B("\x8A\x9A"), QString::fromUtf8("š"), W, false, false, {{0, 1}, {1, 2}}},
        {"dot is a dot", B("a.b axb"), ".", U, false, false, {{1, 2}}},
        {"regex characters", B("x*(y)$1 \\n x*(y)"), "*(y)$", U, false, false, {{1, 6}}},
        {"backslash", B("a\\nb \\n"), "\\n", U, true, false, {{1, 3}, {5, 7}}},
        {"NUL does not stop", B("ab\0cd\0int"), "int", U, false, false, {{6, 9}}},
        {"NUL in the text", B("ab\0cd"), QString("b") + QChar(0) + "c", U, false, false, {{1, 4}}},
        {"across CR LF", B("a\r\nb a\nb"), "a\r\nb", U, false, false, {{0, 4}}},
        {"Kelvin sign is k", B("\xE2\x84\xAA k K"), "k", U, false, false, {{0, 3}, {4, 5}, {6, 7}}},
        {"sharp s, capital", B("\xE1\xBA\x9E \xC3\x9F"), QString::fromUtf8("ß"), U, false, false, {{0, 3}, {4, 6}}},
        {"utf-8 letters are word characters", B("\xC3\xA4int int\xC3\xA4 int"), "int", U, false, true, {{12, 15}}},
        {"1252 letters are word characters", B("\xE4int int\xE4 int"), "int", W, false, true, {{10, 13}}},
        {"underscore and digits join words", B("_int int2 int"), "int", U, false, true, {{10, 13}}},
        {"unknown to 1252", B("? a ?"), QString::fromUtf8("→"), W, false, false, {}},
        {"empty text", B("abc"), "", U, false, false, {}},
        {"overlapping, forward", B("aaaa"), "aa", U, false, false, {{0, 2}, {2, 4}}},
    };
    for (const Case& c : cases) {
        const TextSearch s(c.text, c.cp, c.matchCase, c.wholeWord);
        EXPECT_EQ(allForward(s, c.doc), c.expected) << c.name;
    }
}

TEST(TextSearch, BackwardFindsTheLastOccurrenceFirst) {
    const QByteArray doc = "aaaa";
    const TextSearch s("aa", CodePage::Utf8, false, false);
    EXPECT_EQ(allBackward(s, doc), (std::vector<Range>{{0, 2}, {2, 4}}));
    // After the hit at 1 the limit is 1, which leaves only the first x.
    EXPECT_EQ(allBackward(TextSearch("a", CodePage::Utf8, false, false), "xax"), (std::vector<Range>{{1, 2}}));
}

TEST(TextSearch, BoundsCountAnOccurrenceAtTheirEdge) {
    const QByteArray doc = "int int int";
    const TextSearch s("int", CodePage::Utf8, false, false);
    // Begins at from: found; ends at limit: found.
    EXPECT_EQ(s.findForward(viewOf(doc), 4, doc.size()), (Range{4, 7}));
    EXPECT_EQ(s.findBackward(viewOf(doc), 0, 7), (Range{4, 7}));
    // Only "nt" is left from 9 on, and only "in" lies before 2.
    EXPECT_FALSE(s.findForward(viewOf(doc), 9, doc.size()));
    EXPECT_FALSE(s.findBackward(viewOf(doc), 0, 2));
    // Crossing the limit is outside.
    EXPECT_EQ(s.findForward(viewOf(doc), 0, 6), (Range{0, 3}));
    // The first int starts before 1, and the second, 4-7, crosses the limit of 6.
    EXPECT_FALSE(s.findForward(viewOf(doc), 1, 6));
}

TEST(TextSearch, ViewOfPartOfTheDocument) {
    // Positions are the document's; the view's bytes stand in for the rest.
    const QByteArray doc = "xx int yy";
    const TextSearch s("int", CodePage::Utf8, false, true);
    // The pointer is moved by 2 and the view says so, which lets hits come back as document
    // positions. Bounds of 0 and 100 reach past the view and have to be cut to it. The spaces at 2
    // and 6 are inside, so the whole-word test can see both neighbours.
    const TextSearch::View v{doc.constData() + 2, 2, 7};
    EXPECT_EQ(s.findForward(v, 0, 100), (Range{3, 6}));
    EXPECT_EQ(s.findBackward(v, 0, 100), (Range{3, 6}));
}

TEST(CodePageChars, WordCharactersAndDecoding) {
    // A combining accent and a superscript digit count as word characters too, so a hit next to
    // one is not a whole word.
    for (char32_t c : {U'a', U'Z', U'0', U'_', U'ä', U'ß', U'ж', U'\u0301', U'²'}) EXPECT_TRUE(search::isWordChar(c)) << int(c);
    for (char32_t c : {U' ', U'-', U'.', U'\r', U'\0', U'€', U'“'}) EXPECT_FALSE(search::isWordChar(c)) << int(c);
    // C3 needs a continuation byte but "(" follows, and E2 starts a three-byte character of which
    // only two bytes are there.
    const QByteArray bad = "\xC3(\xE2\x82";
    const auto* p = reinterpret_cast<const unsigned char*>(bad.constData());
    EXPECT_FALSE(search::decodeUtf8(p, p + bad.size()).valid);
    EXPECT_FALSE(search::decodeUtf8(p + 2, p + bad.size()).valid);  // cut short
    EXPECT_EQ(search::previousUtf8Start(p, p + 4), p + 3);          // stray byte on its own
}

namespace {

// The slow way: walk every character start and compare folded characters.
std::vector<Range> reference(const QByteArray& doc, const QString& text, CodePage cp, bool matchCase, bool wholeWord) {
    // at and len count bytes of the document, not characters.
    struct Ch { char32_t c; qsizetype at, len; };
    std::vector<Ch> chars;
    const QString decoded = cp == CodePage::Utf8 ? QString::fromUtf8(doc) : platform::decode1252(doc);
    qsizetype at = 0;
    for (char32_t c : decoded.toUcs4()) {
        // The byte length is worked out from the decoded character, which is right only for valid
        // UTF-8. The random documents are encoded from text, so they meet this.
        const qsizetype len = cp == CodePage::Utf8 ? search::utf8Length(c) : 1;
        chars.push_back({c, at, len});
        at += len;
    }
    const QList<uint> want = text.toUcs4();
    const auto same = [&](char32_t a, char32_t b) { return matchCase ? a == b : search::foldCase(a) == search::foldCase(b); };
    std::vector<Range> out;
    // The bound keeps chars[i + k] inside the list while the characters are compared.
    for (size_t i = 0; i + size_t(want.size()) <= chars.size();) {
        size_t k = 0;
        while (k < size_t(want.size()) && same(chars[i + k].c, want[qsizetype(k)])) ++k;
        const size_t j = i + k;
        // An empty search text matches trivially at k = 0, so it is ruled out here.
        bool ok = k == size_t(want.size()) && !want.isEmpty();
        if (ok && wholeWord)
            ok = (i == 0 || !search::isWordChar(chars[i - 1].c)) && (j == chars.size() || !search::isWordChar(chars[j].c));
        if (ok) {
            out.push_back({chars[i].at, chars[j - 1].at + chars[j - 1].len});
            // Going on behind the hit mirrors allForward, otherwise overlapping hits would make
            // the lists differ.
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace

TEST(TextSearch, AgreesWithTheSlowWayOnRandomText) {
    // A fixed seed repeats the same rounds in each run, so a reported round number can be
    // reproduced.
    std::mt19937 rng(12);
    // Few characters, rich in case pairs, make short needles hit often. The NUL is appended apart
    // because fromUtf8 stops at one in a literal.
    const QString alphabet = QString::fromUtf8("aAäÄkK\u212A_ \r\n") + QChar(0) + QString::fromUtf8("ßẞ.");
    const QString alphabet1252 = QString::fromUtf8("aAäÄkKšŠ_ \r\n") + QChar(0) + QString::fromUtf8("ß.");
    for (int round = 0; round < 3000; ++round) {
        const CodePage cp = round % 2 ? CodePage::Utf8 : CodePage::Windows1252;
        const QString& abc = cp == CodePage::Utf8 ? alphabet : alphabet1252;
        const auto pick = [&](int n) {
            QString s;
            // at() picks one UTF-16 unit, which is a whole character here since neither alphabet
            // needs surrogate pairs.
            for (int i = 0; i < n; ++i) s += abc.at(qsizetype(rng() % unsigned(abc.size())));
            return s;
        };
        const QString text = pick(int(rng() % 200));
        const QString needle = pick(1 + int(rng() % 3));
        const QByteArray doc = TextSearch::encode(text, cp);
        const bool matchCase = rng() % 2, wholeWord = rng() % 2;
        const TextSearch s(needle, cp, matchCase, wholeWord);
        const auto expected = reference(doc, needle, cp, matchCase, wholeWord);
        ASSERT_EQ(allForward(s, doc), expected) << round;
        // Backward walks may pair overlapping occurrences differently; each
        // one found must be one of the reference's character sequences.
        for (const Range& r : allBackward(s, doc)) {
            // Cut out of its document the hit has no neighbours, so whole-word matching is
            // switched off for this check.
            const auto one = reference(doc.mid(r.begin, r.end - r.begin), needle, cp, matchCase, false);
            ASSERT_EQ(one.size(), 1u) << round;
        }
    }
}
