/*
 * Runs the syntax highlighters of an exporter::HighlighterCatalogue over text and checks the
 * tokens they give. The parameterised tests feed catalogue rows 0 to 14 random and oversized input
 * and check properties that hold for any language, while the other tests pin exact tokens,
 * colours, nested languages and extension lookups. A line is lexed by StartLine, then NextToken
 * until AtLineEnd. What one line hands to the next lives inside the highlighter, so a run must
 * begin with ResetState, or with SetRange on a value that GetRange gave at an earlier line end.
 */
#include "export/HighlighterCatalogue.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Holds its own copy of the text, so it can be compared after the highlighter has moved on.
// Attributes compare by address: two different attribute objects with the same name are not equal.
struct Token {
    std::string text;
    const SynHighlighterAttributes* attr;
    bool operator==(const Token& o) const { return text == o.text && attr == o.attr; }
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Runs one past the last character so that the end of the text closes a line too: "a\n" gives
    // "a" and "", and an empty text gives one empty line.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// Lexes every line from the top; returns the tokens per line and the state
// at the end of each line.
std::vector<std::vector<Token>> lexAll(SynHighlighter& h, const std::vector<std::string>& lines,
                                       std::vector<std::uint32_t>* states = nullptr) {
    std::vector<std::vector<Token>> out;
    // Reset once and not per line, so that a comment left open on one line goes on in the next.
    h.ResetState();
    for (const std::string& line : lines) {
        std::vector<Token> tokens;
        for (h.StartLine(line); !h.AtLineEnd(); h.NextToken())
            tokens.push_back({std::string(h.TokenText()), h.TokenAttributes()});
        out.push_back(std::move(tokens));
        // Read only after the line is used up: states[i] is the state in which line i + 1 has to
        // start.
        if (states) states->push_back(h.GetRange());
    }
    return out;
}

// About one character in ten is an arbitrary byte, NUL and broken UTF-8 included; the rest come
// from an alphabet rich in quotes, brackets and comment or script markers, which makes state
// changes frequent.
std::string randomText(std::mt19937& rng, std::size_t n) {
    static const std::string alphabet =
        "<>/!?-=\"'`#$@%&;:{}[]()*\\.,\n\t abcxyzREMrem<?php?><style></style><script></script>/**/--//0123xH";
    std::string s;
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1), any(0, 255), mode(0, 9);
    for (std::size_t i = 0; i < n; ++i) s += mode(rng) == 0 ? char(any(rng)) : alphabet[std::size_t(pick(rng))];
    return s;
}

class EveryHighlighter : public ::testing::TestWithParam<int> {
protected:
    exporter::HighlighterCatalogue catalogue;
    // The parameter is a row index. The reference points into this fixture's catalogue and is good
    // only as long as the fixture lives.
    SynHighlighter& highlighter() { return *catalogue.rows()[std::size_t(GetParam())].highlighter; }
};

// The tokens of a line give the line again, none is empty, each has an
// attribute; and lexing from a stored line state gives the same tokens as
// lexing from the top.
TEST_P(EveryHighlighter, TokensCoverTheLineAndRestartAnywhere) {
    SynHighlighter& h = highlighter();
    // A fixed seed per row lets a failure be repeated, while the rows still get different texts.
    std::mt19937 rng(1234 + GetParam());
    for (int round = 0; round < 40; ++round) {
        const auto lines = splitLines(randomText(rng, 600));
        std::vector<std::uint32_t> states;
        const auto tokens = lexAll(h, lines, &states);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string joined;
            for (const Token& t : tokens[i]) {
                // The joined text below would not show an empty token, so it is checked here.
                ASSERT_FALSE(t.text.empty());
                ASSERT_NE(t.attr, nullptr);
                joined += t.text;
            }
            ASSERT_EQ(joined, lines[i]);
        }
        // Starts at 1 because a restart needs the end state of the line before. Each restart lexes
        // down to the last line, so taking every third line keeps the quadratic cost low.
        for (std::size_t from = 1; from < lines.size(); from += 3) {
            // The highlighter was last used on later lines; anything it remembers outside the
            // range value would show up as a difference below.
            h.SetRange(states[from - 1]);
            for (std::size_t i = from; i < lines.size(); ++i) {
                std::vector<Token> again;
                for (h.StartLine(lines[i]); !h.AtLineEnd(); h.NextToken())
                    again.push_back({std::string(h.TokenText()), h.TokenAttributes()});
                ASSERT_EQ(again, tokens[i]) << "restart at line " << from << " differs at line " << i;
                ASSERT_EQ(h.GetRange(), states[i]);
            }
        }
    }
}

// Big and hostile lines finish (quickly enough for a unit test run).
TEST_P(EveryHighlighter, HostileLinesFinish) {
    SynHighlighter& h = highlighter();
    const std::string lines[] = {
        std::string(200000, '('), std::string(200000, '"'), std::string(100000, '<') + std::string(100000, '>'),
        "/*" + std::string(200000, '*'), std::string(200000, '\0'), std::string(100000, '\\') + "x",
        [] {
            // Forces many language changes within one line: 20000 times 23 characters, 460000 in
            // all.
            std::string s;
            for (int i = 0; i < 20000; ++i) s += "<style></style><?php ?>";
            return s;
        }(),
    };
    for (const std::string& line : lines) {
        h.ResetState();
        std::size_t covered = 0;
        // Adds up lengths instead of keeping tokens; a sum below the line size means that
        // characters were skipped.
        for (h.StartLine(line); !h.AtLineEnd(); h.NextToken()) covered += h.TokenText().size();
        EXPECT_EQ(covered, line.size());
    }
}

std::string codeName(const ::testing::TestParamInfo<int>& info) {
    // These only label the tests, in the order of the row indexes. GoogleTest needs the names
    // unique and made of letters, digits or underscores.
    static const char* codes[] = {"HTML", "XML", "CSS", "JS",   "VBS", "PHP", "PERL", "SQL",
                                  "C",    "PAS", "VB",  "JAVA", "BAT", "INI", "ASM"};
    return codes[info.param];
}
// Range leaves out its end, so this gives 0 to 14, one for each name in codeName. Raising the
// bound needs another name there, or the lookup runs off the array.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryHighlighter, ::testing::Range(0, 15), codeName);

// What one line of a language yields, as "text:attribute" pairs without blanks.
std::string describe(SynHighlighter& h, const std::string& text) {
    std::string out;
    h.ResetState();
    for (const std::string& line : splitLines(text)) {
        for (h.StartLine(line); !h.AtLineEnd(); h.NextToken()) {
            // Compared by name because each highlighter has its own attribute objects. Blanks
            // inside other tokens, such as comments, stay.
            if (h.TokenAttributes()->Name == QLatin1String("Space")) continue;
            out += std::string(h.TokenText()) + ":" + h.TokenAttributes()->Name.toStdString() + " ";
        }
    }
    // Drops the separator after the last pair; the test is needed because pop_back on an empty
    // string is undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

TEST(Languages, TokenKindsProgrammersExpect) {
    exporter::HighlighterCatalogue c;
    struct Case {
        SynHighlighter* h;
        std::string text;
        std::string expected;
    };
    // In the expected strings the last colon of a pair is the separator: "::Symbol" is the token
    // ":", and "start::Label" is the token "start:". Line ends leave no trace, so a comment over
    // two lines appears as two Comment pairs.
    const Case cases[] = {
        {&c.SynCppSyn1, "#include <a.h>\nint x = 0x1F; // hi",
         "#include <a.h>:Preprocessor int:Reserved Word x:Identifier =:Symbol 0x1F:Number ;:Symbol // hi:Comment"},
        {&c.SynCppSyn1, "a /* x\ny */ \"s\\\"t\"", "a:Identifier /* x:Comment y */:Comment \"s\\\"t\":String"},
        {&c.SynSQLSyn1, "SELECT [my col], \"q\" FROM t -- c\nWHERE @v = 'it''s'",
         "SELECT:Reserved Word [my col]:Identifier ,:Symbol \"q\":Identifier FROM:Reserved Word t:Identifier -- "
         "c:Comment WHERE:Reserved Word @v:Variable =:Symbol 'it''s':String"},
        {&c.SynPasSyn1, "{ c } begin x := $FF; (* d *) end.",
         "{ c }:Comment begin:Reserved Word x:Identifier ::Symbol =:Symbol $FF:Number ;:Symbol (* d *):Comment end:Reserved "
         "Word .:Symbol"},
        {&c.SynPerlSyn1, "my $x = @a; # c\n=pod\ndoc\n=cut\nprint \"ok\";",
         "my:Reserved Word $x:Variable =:Symbol @a:Variable ;:Symbol # c:Comment =pod:Comment doc:Comment "
         "=cut:Comment print:Secondary \"ok\":String ;:Symbol"},
        {&c.SynBatSyn1, "@echo off\nrem note\n:loop\nset X=%PATH%;%~dp0bin %%~nxf %1",
         "@:Symbol echo:Reserved Word off:Reserved Word rem note:Comment :loop:Label set:Reserved Word X:Identifier "
         "=:Symbol %PATH%:Variable ;:Symbol %~dp0:Variable bin:Identifier %%~nxf:Variable %1:Variable"},
        {&c.SynIniSyn1, "; c\n[Sec]\nkey = 12", "; c:Comment [Sec]:Section key:Key =:Symbol 12:Number"},
        {&c.SynVBSyn1, "Dim s ' c\nREM r", "Dim:Reserved Word s:Identifier ' c:Comment REM r:Comment"},
        {&c.SynAsmSyn1, "start: mov eax, 0FFh ; c",
         "start::Label mov:Reserved Word eax:Secondary ,:Symbol 0FFh:Number ; c:Comment"},
        {&c.SynJScriptSyn1, "x = /a\"b/g; `t\nu`",
         "x:Identifier =:Symbol /a\"b/g:String ;:Symbol `t:String u`:String"},
        {&c.SynCssSyn1, "h1.a { color: #fff !important; }",
         "h1.a:Selector {:Symbol color:Property ::Symbol #fff:Number !important:Important ;:Symbol }:Symbol"},
        {&c.SynHTMLSyn1, "<a href=\"x\">T&amp;</a><!-- c -->",
         "<a:Tag href:Attribute Name =:Symbol \"x\":Attribute Value >:Tag T:Text &amp;:Entity </a:Tag >:Tag <!-- "
         "c -->:Comment"},
    };
    for (const Case& k : cases) EXPECT_EQ(describe(*k.h, k.text), k.expected) << k.text;
}

TEST(Languages, CatalogueSettings) {
    exporter::HighlighterCatalogue c;
    EXPECT_EQ(c.SynCppSyn1.CommentAttri->Foreground, clNavy);
    EXPECT_EQ(c.SynCppSyn1.NumberAttri->Foreground, clBlue);
    EXPECT_EQ(c.SynCppSyn1.StringAttri->Foreground, clRed);
    EXPECT_EQ(c.SynCppSyn1.DirecAttri->Foreground, clGreen);
    // Navy has its blue part in the highest byte, so colour values run blue, green, red and not
    // the other way round.
    EXPECT_EQ(clNavy, 0x800000);
    EXPECT_FALSE(c.SynXMLSyn1.WantBracesParsed);
    EXPECT_NE(c.SynBatSyn1.CommentAttri->Foreground, clNavy) << "BAT keeps its own defaults";
}

TEST(MultiSyn, SchemesNestLanguagesAcrossLines) {
    exporter::HighlighterCatalogue c;
    // The style block spans three lines, so the nested language must survive two line ends. Its
    // opening marker is in capitals and its closing one is not, yet both must be found.
    const std::string page = "<p>x</p><STYLE>\nh1 { color: red }\n</style><script>var a = 1;</script>";
    const std::string d = describe(c.SynMultiSyn2, page);
    EXPECT_EQ(d,
              "<p:Tag >:Tag x:Text </p:Tag >:Tag <STYLE>:CSS Style Marker h1:Selector {:Symbol color:Property "
              "::Symbol red:Value }:Symbol </style>:CSS Style Marker <script>:JS Script Marker var:Reserved Word "
              "a:Identifier =:Symbol 1:Number ;:Symbol </script>:JS Script Marker");
    // The CSS inside HTML is the very same object as the CSS row.
    EXPECT_EQ(c.SynMultiSyn2.schemes()[1].Highlighter, &c.SynCssSyn1);
    EXPECT_EQ(c.SynMultiSyn2.schemes()[0].MarkerAttri->Foreground, clPurple);
    EXPECT_EQ(c.SynMultiSyn2.schemes()[0].MarkerAttri->Background, clNone);
}

TEST(MultiSyn, PhpMarkersFollowTheSchemeTable) {
    exporter::HighlighterCatalogue c;
    // "<?PHP" also begins with "<?", and the expected token is the longer marker. The marker
    // attribute's name here starts with a blank, hence ": Marker".
    EXPECT_EQ(describe(c.SynMultiSyn1, "<b><?PHP echo $x; ?></b>"),
              "<b:Tag >:Tag <?PHP: Marker echo:Reserved Word $x:Variable ;:Symbol ?>: Marker </b:Tag >:Tag");
    const auto& s = c.SynMultiSyn1.schemes();
    EXPECT_EQ(s[0].MarkerAttri->Style, fsBold);
    EXPECT_EQ(s[1].MarkerAttri->Style, 0);
    // "<?" is case-sensitive but has no letters; "<?Php" still matches the first scheme.
    EXPECT_EQ(describe(c.SynMultiSyn1, "<?Php /* a\nb */ ?>x"),
              "<?Php: Marker /* a:Comment b */:Comment ?>: Marker x:Text");
}

TEST(Catalogue, ExtensionsAndCodes) {
    exporter::HighlighterCatalogue c;
    struct Case {
        const char* path;
        const char* code;
    };
    // An empty code means that no row claims the extension; ".cmd" and ".vb" get none although the
    // catalogue has batch and VB highlighters.
    const Case cases[] = {
        {"/x/Index.HTML", "HTML"}, {"/x/project.dpk", "PAS"}, {"/x/main.inc", "PAS"}, {"/x/lib.h", "C"},
        {"/x/notes.txt", ""},      {"/x/my.folder/makefile", ""}, {"/x/a.PhTmL", "PHP"}, {"/x/run.cmd", ""},
        {"/x/m.vb", ""},           {"", ""},
    };
    // The lookup takes two steps: "/x/a.PhTmL" first becomes an extension, which then gives "PHP".
    for (const Case& k : cases)
        EXPECT_EQ(c.codeForExtension(exporter::HighlighterCatalogue::extensionOf(k.path)), QString::fromLatin1(k.code))
            << k.path;
    // A dot in a folder name must not count as the start of an extension.
    EXPECT_EQ(exporter::HighlighterCatalogue::extensionOf("/x/my.folder/makefile"), QString());
    // The result keeps its dot and is put in capitals, even for an extension without a row.
    EXPECT_EQ(exporter::HighlighterCatalogue::extensionOf("/x/notes.txt"), QStringLiteral(".TXT"));
    // Stops the test here on null, since the next line dereferences the row. The code is found
    // whatever its case.
    ASSERT_NE(c.rowForCode("ini"), nullptr);
    EXPECT_EQ(c.rowForCode("ini")->code, QStringLiteral("INI"));
    // Unknown and empty codes both give null, so a caller has to check before using the row.
    EXPECT_EQ(c.rowForCode("FOO"), nullptr);
    EXPECT_EQ(c.rowForCode(""), nullptr);
}

}  // namespace
