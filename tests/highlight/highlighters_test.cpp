// Highlighters: token streams, restartable line states, the catalogue and the multi-highlighters.
#include "highlight/HighlighterCatalogue.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace platform;
using namespace highlight;

namespace {

// Equality compares the attribute by address, not by name, so two attributes that merely share a
// name count as different. The text is a copy of its own, so tokens collected in one pass can be
// held against those of a later pass.
struct Token {
    std::string text;
    const HighlighterAttributes* attr;
    bool operator==(const Token& o) const { return text == o.text && attr == o.attr; }
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The index runs one past the last character so that the final line, which has no break behind
    // it, is pushed by the same branch as the others.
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
std::vector<std::vector<Token>> lexAll(Highlighter& h, const std::vector<std::string>& lines,
                                       std::vector<std::uint32_t>* states = nullptr) {
    std::vector<std::vector<Token>> out;
    // The reset happens once, before the first line. From then on the highlighter carries its own
    // state from line to line, which is what lets a comment or string run over a line break.
    h.ResetState();
    for (const std::string& line : lines) {
        std::vector<Token> tokens;
        // The end is tested before the first token is read, so an empty line gives an empty token
        // list but still takes its place in the result and in the states.
        for (h.StartLine(line); !h.AtLineEnd(); h.NextToken())
            tokens.push_back({std::string(h.TokenText()), h.TokenAttributes()});
        out.push_back(std::move(tokens));
        // The state is read after the line is used up, so states[i] is what line i + 1 has to
        // start from. Entries are appended to whatever the vector already holds.
        if (states) states->push_back(h.GetRange());
    }
    return out;
}

// Builds n characters. The seed comes from the caller, so with the same standard library a failing
// round can be run again with the same text.
std::string randomText(std::mt19937& rng, std::size_t n) {
    // Characters are drawn from here one at a time, not as whole words. Spelling out the tags and
    // the digits just raises the odds of their letters and signs, so that openers and closers turn
    // up more often by chance.
    static const std::string alphabet =
        "<>/!?-=\"'`#$@%&;:{}[]()*\\.,\n\t abcxyzREMrem<?php?><style></style><script></script>/**/--//0123xH";
    std::string s;
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1), any(0, 255), mode(0, 9);
    // About one character in ten is any byte from 0 to 255, so NULs, control characters and broken
    // UTF-8 get into the lines too. A random byte of 10 is a line break and later splits the text.
    for (std::size_t i = 0; i < n; ++i) s += mode(rng) == 0 ? char(any(rng)) : alphabet[std::size_t(pick(rng))];
    return s;
}

// The parameter is a row index of the catalogue. gtest makes a new fixture for each test and
// parameter, so the catalogue is fresh and no line state passes from one test to another.
class EveryHighlighter : public ::testing::TestWithParam<int> {
protected:
    highlight::HighlighterCatalogue catalogue;
    Highlighter& highlighter() { return *catalogue.rows()[std::size_t(GetParam())].highlighter; }
};

// The tokens of a line give the line again, none is empty, each has an
// attribute; and lexing from a stored line state gives the same tokens as
// lexing from the top.
TEST_P(EveryHighlighter, TokensCoverTheLineAndRestartAnywhere) {
    Highlighter& h = highlighter();
    // The row index goes into the seed, so each highlighter gets its own texts, the same ones on
    // each run.
    std::mt19937 rng(1234 + GetParam());
    for (int round = 0; round < 40; ++round) {
        const auto lines = splitLines(randomText(rng, 600));
        std::vector<std::uint32_t> states;
        const auto tokens = lexAll(h, lines, &states);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string joined;
            for (const Token& t : tokens[i]) {
                // An empty token would leave the joined text below unchanged, so that comparison
                // could not notice it. It has to be ruled out here.
                ASSERT_FALSE(t.text.empty());
                ASSERT_NE(t.attr, nullptr);
                joined += t.text;
            }
            ASSERT_EQ(joined, lines[i]);
        }
        for (std::size_t from = 1; from < lines.size(); from += 3) {
            // There is no ResetState here on purpose of the check: the highlighter still holds
            // what the previous pass left in it, so the stored number alone must bring back all
            // that the next line depends on.
            h.SetRange(states[from - 1]);
            for (std::size_t i = from; i < lines.size(); ++i) {
                std::vector<Token> again;
                for (h.StartLine(lines[i]); !h.AtLineEnd(); h.NextToken())
                    again.push_back({std::string(h.TokenText()), h.TokenAttributes()});
                ASSERT_EQ(again, tokens[i]) << "restart at line " << from << " differs at line " << i;
                // Equal tokens are not enough. A state that differs after a matching line could
                // change a later line, so the state must match after each line as well.
                ASSERT_EQ(h.GetRange(), states[i]);
            }
        }
    }
}

// A state from another highlighter (the editor keeps line states across a change of
// highlighter until it re-lexes) is taken without harm.
TEST_P(EveryHighlighter, AnyStateIsSafe) {
    Highlighter& h = highlighter();
    std::mt19937 rng(99);
    const std::string line = "a /* \"b\" */ `c ${d}` q{e} <<EOT =pod #x 'f' [g] }";
    for (int i = 0; i < 2000; ++i) {
        // The first 64 rounds try small states: an even i is passed as it is, an odd one is
        // shifted up by four bits, so 2 gives 2 and 3 gives 48. Later rounds take any 32-bit
        // number.
        h.SetRange(i < 64 ? std::uint32_t(i) << (i % 2 ? 4 : 0) : std::uint32_t(rng()));
        std::size_t covered = 0;
        // Which tokens come out under a foreign state is left open; what counts is that their
        // lengths add up to the line. A NextToken that stood still would keep this loop from
        // ending.
        for (h.StartLine(line); !h.AtLineEnd(); h.NextToken()) covered += h.TokenText().size();
        ASSERT_EQ(covered, line.size());
    }
}

// Big and hostile lines finish (quickly enough for a unit test run).
TEST_P(EveryHighlighter, HostileLinesFinish) {
    Highlighter& h = highlighter();
    // A lexer that rescans the rest of the line at each character would need about 200000 * 200000
    // = 40 billion steps here, which shows as a stalled run, as no time limit is asserted. The NUL
    // line needs the count constructor, because a literal would end at its first NUL.
    const std::string lines[] = {
        std::string(200000, '('), std::string(200000, '"'), std::string(100000, '<') + std::string(100000, '>'),
        "/*" + std::string(200000, '*'), std::string(200000, '\0'), std::string(100000, '\\') + "x",
        [] {
            std::string s;
            for (int i = 0; i < 20000; ++i) s += "<style></style><?php ?>";
            return s;
        }(),
    };
    for (const std::string& line : lines) {
        h.ResetState();
        std::size_t covered = 0;
        for (h.StartLine(line); !h.AtLineEnd(); h.NextToken()) covered += h.TokenText().size();
        EXPECT_EQ(covered, line.size());
    }
}

// Supplies the suffix of the test name. gtest takes letters, digits and underscores there and
// wants the names to be unique. The list must stay in the order of the catalogue's rows, because
// the row is picked by index and the name is just a label.
std::string codeName(const ::testing::TestParamInfo<int>& info) {
    static const char* codes[] = {"HTML", "XML", "CSS", "JS",   "VBS", "PHP", "PERL", "SQL",
                                  "C",    "PAS", "VB",  "JAVA", "BAT", "INI", "ASM"};
    return codes[info.param];
}
// The upper bound is exclusive, so this covers rows 0 to 14, one for each of the 15 codes above. A
// new row needs both a code in that list and a higher bound.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryHighlighter, ::testing::Range(0, 15), codeName);

// What one line of a language yields, as "text:attribute" pairs without blanks.
std::string describe(Highlighter& h, const std::string& text) {
    std::string out;
    // Each call starts from the plain state, so a snippet that leaves a string or comment open
    // does not affect the next one lexed with the same highlighter.
    h.ResetState();
    for (const std::string& line : splitLines(text)) {
        for (h.StartLine(line); !h.AtLineEnd(); h.NextToken()) {
            // Blanks are dropped by attribute, not by content. A blank inside a string, comment or
            // directive token stays in the output, which is why expected texts hold pieces such as
            // "#endif :Preprocessor".
            if (h.TokenAttributes()->Name == QLatin1String("Space")) continue;
            out += std::string(h.TokenText()) + ":" + h.TokenAttributes()->Name.toStdString() + " ";
        }
    }
    // Each pair is written with a blank behind it, and the last one goes. The test for empty is
    // needed because a text of blanks alone yields nothing, and pop_back on an empty string is
    // undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

TEST(Languages, TokenKindsProgrammersExpect) {
    highlight::HighlighterCatalogue c;
    struct Case {
        Highlighter* h;
        std::string text;
        std::string expected;
    };
    // The separator is a colon too, so a token that is or ends in one shows two: "::Symbol" is the
    // token ":" and "start::Label" is the token "start:". Line breaks leave no trace in the
    // expected text. The pointers refer to c, which therefore has to be declared first.
    const Case cases[] = {
        {&c.cpp, "#include <a.h>\nint x = 0x1F; // hi",
         "#include <a.h>:Preprocessor int:Reserved Word x:Identifier =:Symbol 0x1F:Number ;:Symbol // hi:Comment"},
        {&c.cpp, "a /* x\ny */ \"s\\\"t\"", "a:Identifier /* x:Comment y */:Comment \"s\\\"t\":String"},
        {&c.sql, "SELECT [my col], \"q\" FROM t -- c\nWHERE @v = 'it''s'",
         "SELECT:Reserved Word [my col]:Identifier ,:Symbol \"q\":Identifier FROM:Reserved Word t:Identifier -- "
         "c:Comment WHERE:Reserved Word @v:Variable =:Symbol 'it''s':String"},
        {&c.pascal, "{ c } begin x := $FF; (* d *) end.",
         "{ c }:Comment begin:Reserved Word x:Identifier ::Symbol =:Symbol $FF:Number ;:Symbol (* d *):Comment end:Reserved "
         "Word .:Symbol"},
        {&c.perl, "my $x = @a; # c\n=pod\ndoc\n=cut\nprint \"ok\";",
         "my:Reserved Word $x:Variable =:Symbol @a:Variable ;:Symbol # c:Comment =pod:Comment doc:Comment "
         "=cut:Comment print:Secondary \"ok\":String ;:Symbol"},
        {&c.batch, "@echo off\nrem note\n:loop\nset X=%PATH%;%~dp0bin %%~nxf %1",
         "@:Symbol echo:Reserved Word off:Reserved Word rem note:Comment :loop:Label set:Reserved Word X:Identifier "
         "=:Symbol %PATH%:Variable ;:Symbol %~dp0:Variable bin:Identifier %%~nxf:Variable %1:Variable"},
        {&c.ini, "; c\n[Sec]\nkey = 12", "; c:Comment [Sec]:Section key:Key =:Symbol 12:Number"},
        {&c.visualBasic, "Dim s ' c\nREM r", "Dim:Reserved Word s:Identifier ' c:Comment REM r:Comment"},
        {&c.assembler, "start: mov eax, 0FFh ; c",
         "start::Label mov:Reserved Word eax:Secondary ,:Symbol 0FFh:Number ; c:Comment"},
        {&c.javaScript, "x = /a\"b/g; `t\nu`",
         "x:Identifier =:Symbol /a\"b/g:String ;:Symbol `t:String u`:String"},
        {&c.css, "h1.a { color: #fff !important; }",
         "h1.a:Selector {:Symbol color:Property ::Symbol #fff:Number !important:Important ;:Symbol }:Symbol"},
        {&c.html, "<a href=\"x\">T&amp;</a><!-- c -->",
         "<a:Tag href:Attribute Name =:Symbol \"x\":Attribute Value >:Tag T:Text &amp;:Entity </a:Tag >:Tag <!-- "
         "c -->:Comment"},
    };
    for (const Case& k : cases) EXPECT_EQ(describe(*k.h, k.text), k.expected) << k.text;
}

// Constructs of real code, one table per language: snippet (lines split at \n) and the
// tokens it gives, blanks left out.
struct Construct {
    std::string text;
    std::string expected;
};

// A mismatch is reported with its snippet and the loop goes on, so one run shows all the failing
// constructs of a table.
void expectConstructs(Highlighter& h, const std::vector<Construct>& cases) {
    for (const Construct& k : cases) EXPECT_EQ(describe(h, k.text), k.expected) << k.text;
}

TEST(Constructs, CommentsOnDirectiveLines) {
    highlight::HighlighterCatalogue c;
    // A directive takes its inner blanks into its token, while those in front of the "#" are
    // ordinary blanks and vanish from the output. A backslash at the line end carries the
    // directive to the next line; if that line is empty, the directive ends there and "int" is a
    // reserved word again.
    expectConstructs(c.cpp, {
        {"#endif /* X */", "#endif :Preprocessor /* X */:Comment"},
        {"#define X 1 // why", "#define X 1 :Preprocessor // why:Comment"},
        {"  #  include <a.h>//c", "#  include <a.h>:Preprocessor //c:Comment"},
        {"#define A /*x*/ 2 /*y*/", "#define A :Preprocessor /*x*/:Comment  2 :Preprocessor /*y*/:Comment"},
        // A comment running over lines is blank space of the directive, which goes on behind it.
        {"#define X 1 /* a\nb */ + 2\nint y;",
         "#define X 1 :Preprocessor /* a:Comment b */:Comment  + 2:Preprocessor int:Reserved Word y:Identifier ;:Symbol"},
        {"#if X /* a\n*/\nint y;", "#if X :Preprocessor /* a:Comment */:Comment int:Reserved Word y:Identifier ;:Symbol"},
        // Quoted text is the directive's: no comment starts inside it.
        {"#define URL \"http://x\" // c", "#define URL \"http://x\" :Preprocessor // c:Comment"},
        {"#error don't /* c */", "#error don't :Preprocessor /* c */:Comment"},
        {"#define M(a) \\\n  (a) // c\nint z;",
         "#define M(a) \\:Preprocessor   (a) :Preprocessor // c:Comment int:Reserved Word z:Identifier ;:Symbol"},
        {"#define M \\\n\nint z;", "#define M \\:Preprocessor int:Reserved Word z:Identifier ;:Symbol"},
        {"x = a / b; // c", "x:Identifier =:Symbol a:Identifier /:Symbol b:Identifier ;:Symbol // c:Comment"},
    });
}

TEST(Constructs, PerlQuoteLikeOperatorsAndRegexes) {
    highlight::HighlighterCatalogue c;
    // Bracket delimiters nest: in s{a{1}}{b}gx the inner pair is counted, so the first part ends
    // at the second "}" and {b} and the flags still belong to the token. A "/" depends on what
    // precedes it: after $y it divides, after "(", "split" or "and" it opens a regex.
    expectConstructs(c.perl, {
        {"my @w = qw(a $b c);", "my:Reserved Word @w:Variable =:Symbol qw(a $b c):String ;:Symbol"},
        {"$s =~ s{a{1}}{b}gx;", "$s:Variable =:Symbol ~:Symbol s{a{1}}{b}gx:String ;:Symbol"},
        {"$s =~ s/a\\/b/c/g; tr/a-z/A-Z/; y|a|b|;",
         "$s:Variable =:Symbol ~:Symbol s/a\\/b/c/g:String ;:Symbol tr/a-z/A-Z/:String ;:Symbol y|a|b|:String "
         ";:Symbol"},
        {"q{a{b}c} qq<x<y>> m!a!i s#a#b#", "q{a{b}c}:String qq<x<y>>:String m!a!i:String s#a#b#:String"},
        {"qw [a b] # c", "qw [a b]:String # c:Comment"},
        {"(a=>qw(x y))", "(:Symbol a:Identifier =:Symbol >:Symbol qw(x y):String ):Symbol"},
        {"$x = $y / 2 / 3;", "$x:Variable =:Symbol $y:Variable /:Symbol 2:Number /:Symbol 3:Number ;:Symbol"},
        {"if ($s !~ /a\\/b/i) { split /,/, $t }",
         "if:Reserved Word (:Symbol $s:Variable !:Symbol ~:Symbol /a\\/b/i:String ):Symbol {:Symbol split:Secondary "
         "/,/:String ,:Symbol $t:Variable }:Symbol"},
        {"grep(/x/, @a) and /y/", "grep:Secondary (:Symbol /x/:String ,:Symbol @a:Variable ):Symbol and:Reserved Word /y/:String"},
        {"$a // $b / 2", "$a:Variable //:Symbol $b:Variable /:Symbol 2:Number"},
        // Hash keys, fat commas, methods and file tests are no quote-like operators.
        {"$h{s} = $h{y}; (s => 1, q => 2); $o->s(1); -s $f",
         "$h:Variable {:Symbol s:Reserved Word }:Symbol =:Symbol $h:Variable {:Symbol y:Reserved Word }:Symbol ;:Symbol "
         "(:Symbol s:Reserved Word =:Symbol >:Symbol 1:Number ,:Symbol q:Reserved Word =:Symbol >:Symbol 2:Number "
         "):Symbol ;:Symbol $o:Variable -:Symbol >:Symbol s:Reserved Word (:Symbol 1:Number ):Symbol ;:Symbol -:Symbol "
         "s:Reserved Word $f:Variable"},
        // Over lines: the delimiter, the nesting and the part still to come are carried.
        {"our @E = qw(\n  foo\n  bar\n);", "our:Reserved Word @E:Variable =:Symbol qw(:String   foo:String   bar:String "
                                          "):String ;:Symbol"},
        {"s{a\n(b)}\n {c}e;", "s{a:String (b)}:String  {c}e:String ;:Symbol"},
        {"m{ a { b\n } c }x and 1", "m{ a { b:String  } c }x:String and:Reserved Word 1:Number"},
        // A bare /.../x over lines; a line led by "/" divides.
        {"my ($a) = / ^ (.+?) # c\n  \\s* $ /x;\n$t = $n\n  / 2;",
         "my:Reserved Word (:Symbol $a:Variable ):Symbol =:Symbol / ^ (.+?) # c:String   \\s* $ /x:String ;:Symbol "
         "$t:Variable =:Symbol $n:Variable /:Symbol 2:Number ;:Symbol"},
    });
}

TEST(Constructs, PerlHeredocsPodDataAndVariables) {
    highlight::HighlighterCatalogue c;
    // A here-document body starts on the line after its opener, so the rest of the opener's line
    // is lexed as code. With two openers the bodies queue up in order: A's ends before B's begins.
    // After a number or a variable, as in 1<<BITS, the same signs are two symbols and no body
    // follows.
    expectConstructs(c.perl, {
        {"print <<EOT . \"x\";\nbody $x # no comment\nEOT\nmy $y;",
         "print:Secondary <<EOT:String .:Symbol \"x\":String ;:Symbol body $x # no comment:String EOT:String "
         "my:Reserved Word $y:Variable ;:Symbol"},
        {"f(<<'A', <<\"B\");\na\nA\nb\nB\n1", "f:Identifier (:Symbol <<'A':String ,:Symbol <<\"B\":String ):Symbol "
                                             ";:Symbol a:String A:String b:String B:String 1:Number"},
        {"$t = <<~EOT;\n  text\n  EOT\n$u", "$t:Variable =:Symbol <<~EOT:String ;:Symbol   text:String   EOT:String "
                                           "$u:Variable"},
        {"print STDERR << \"END\";\nx\nEND\n", "print:Secondary STDERR:Identifier << \"END\":String ;:Symbol x:String "
                                               "END:String"},
        {"$m = 1<<BITS; $n = $a << 2;", "$m:Variable =:Symbol 1:Number <:Symbol <:Symbol BITS:Identifier ;:Symbol "
                                        "$n:Variable =:Symbol $a:Variable <:Symbol <:Symbol 2:Number ;:Symbol"},
        {"=head1 NAME\n\nx = 1;\n=cut\n$z", "=head1 NAME:Comment x = 1;:Comment =cut:Comment $z:Variable"},
        {"1;\n__END__\nsub x { 'y' }\n=head1 X", "1:Number ;:Symbol __END__:Reserved Word sub x { 'y' }:Comment "
                                                 "=head1 X:Comment"},
        {"__DATA__\na'b", "__DATA__:Reserved Word a'b:Comment"},
        {"$] $' $\" $; $#a $#{$r} $#$r $1 $10 $^W ${^NAME} $$ $::x",
         "$]:Variable $':Variable $\":Variable $;:Variable $#a:Variable $#:Variable {:Symbol $r:Variable }:Symbol "
         "$#$r:Variable $1:Variable $10:Variable $^W:Variable ${^NAME}:Variable $$:Variable $::x:Variable"},
        {"\"@{[ $x ]}\"; @{$r}; %$h; ${\"A\" . $b}", "\"@{[ $x ]}\":String ;:Symbol @:Variable {:Symbol $r:Variable "
                                                   "}:Symbol ;:Symbol %$h:Variable ;:Symbol $:Variable {:Symbol "
                                                   "\"A\":String .:Symbol $b:Variable }:Symbol"},
        {"$x % 2; sub f($$;@)", "$x:Variable %:Symbol 2:Number ;:Symbol sub:Reserved Word f:Identifier (:Symbol "
                                "$$:Variable ;:Symbol @:Symbol ):Symbol"},
    });
}

TEST(Constructs, PascalNumbersAndCharacterCodes) {
    highlight::HighlighterCatalogue c;
    // A dot is part of a number when digits follow, as in 1.5e-3, but "0..19" has to come out as
    // 0, two dots and 19. Character codes standing side by side are separate tokens, so #13#10
    // gives two.
    expectConstructs(c.pascal, {
        {"a: array [0..19] of char;", "a:Identifier ::Symbol array:Reserved Word [:Symbol 0:Number .:Symbol .:Symbol "
                                      "19:Number ]:Symbol of:Reserved Word char:Secondary ;:Symbol"},
        {"x := $00+$3E+1.5e-3;", "x:Identifier ::Symbol =:Symbol $00:Number +:Symbol $3E:Number +:Symbol 1.5e-3:Number "
                                 ";:Symbol"},
        {"s := #13#10 + #$0D#$0a;", "s:Identifier ::Symbol =:Symbol #13:String #10:String +:Symbol #$0D:String "
                                    "#$0a:String ;:Symbol"},
    });
}

TEST(Constructs, JavaScriptTemplatesRegexesAndHashBang) {
    highlight::HighlighterCatalogue c;
    // The "${" and "}" of a template are String, while braces of the code inside are Symbol. In `x
    // ${ {a: 1}.a } y` the first "}" closes the object and the second one the hole, so the lexer
    // must count braces. "$ {" and an escaped "\\${" open no hole.
    expectConstructs(c.javaScript, {
        {"#!/usr/bin/env node\nlet x;", "#!/usr/bin/env node:Comment let:Reserved Word x:Identifier ;:Symbol"},
        {"`a ${b + 1} c`", "`a :String ${:String b:Identifier +:Symbol 1:Number }:String  c`:String"},
        {"`a ${`b ${c}`} d`", "`a :String ${:String `b :String ${:String c:Identifier }:String `:String }:String  d`:String"},
        {"`x ${ {a: 1}.a } y`", "`x :String ${:String {:Symbol a:Identifier ::Symbol 1:Number }:Symbol .:Symbol "
                                "a:Identifier }:String  y`:String"},
        {"`$ {x} \\${y}`", "`$ {x} \\${y}`:String"},
        // Over lines, with code lines inside.
        {"s = `one ${a}\ntwo ${ f(b,\n c) } end`;",
         "s:Identifier =:Symbol `one :String ${:String a:Identifier }:String two :String ${:String f:Identifier "
         "(:Symbol b:Identifier ,:Symbol c:Identifier ):Symbol }:String  end`:String ;:Symbol"},
        {"x = a / b / c;", "x:Identifier =:Symbol a:Identifier /:Symbol b:Identifier /:Symbol c:Identifier ;:Symbol"},
        {"f(/[/]x/g, y => /^@/.test(y))", "f:Identifier (:Symbol /[/]x/g:String ,:Symbol y:Identifier =:Symbol "
                                          ">:Symbol /^@/:String .:Symbol test:Identifier (:Symbol y:Identifier "
                                          "):Symbol ):Symbol"},
        {"return /x/.test(s) ? a[1] / 2 : 0", "return:Reserved Word /x/:String .:Symbol test:Identifier (:Symbol "
                                             "s:Identifier ):Symbol ?:Symbol a:Identifier [:Symbol 1:Number ]:Symbol "
                                             "/:Symbol 2:Number ::Symbol 0:Number"},
        {"$el.x = build$7($1);", "$el:Identifier .:Symbol x:Identifier =:Symbol build$7:Identifier (:Symbol "
                                 "$1:Identifier ):Symbol ;:Symbol"},
    });
}

// Lexing restarted at any line from the state stored at the end of the line before
// gives the same tokens as lexing from the top.
TEST(Constructs, MultiLineConstructsRestartFromStoredStates) {
    highlight::HighlighterCatalogue c;
    const std::pair<Highlighter*, std::string> texts[] = {
        {&c.cpp, "#define X 1 /* a\nb */ + 2 \\\n + 3 // c\nint y; /* d\ne */"},
        {&c.perl, "our @E = qw(\n a\n b ( c\n ) );\ns{x}\n{y}g;\nprint <<~EOT, <<'B';\n a\n EOT\n b\nB\n"
                         "=pod\n\nx\n=cut\n$x = q<a\n<b>\n>;\n__END__\n=pod\nx"},
        {&c.javaScript, "a = `x ${ {b: `y ${\nc}`}\n}`;\n/* z\n*/ d = `\n${e}\n`;"},
    };
    for (const auto& [h, text] : texts) {
        const auto lines = splitLines(text);
        std::vector<std::uint32_t> states;
        const auto tokens = lexAll(*h, lines, &states);
        // These texts are short, so the restart is tried at each line after the first, not at
        // every third as with the random texts. That way no line inside a construct is skipped as
        // a starting point.
        for (std::size_t from = 1; from < lines.size(); ++from) {
            h->SetRange(states[from - 1]);
            for (std::size_t i = from; i < lines.size(); ++i) {
                std::vector<Token> again;
                for (h->StartLine(lines[i]); !h->AtLineEnd(); h->NextToken())
                    again.push_back({std::string(h->TokenText()), h->TokenAttributes()});
                ASSERT_EQ(again, tokens[i]) << text << "\nrestart at line " << from << " differs at line " << i;
                ASSERT_EQ(h->GetRange(), states[i]);
            }
        }
        // Every construct is closed by the end, so the last state is the plain one (POD
        // and __END__ excepted).
        if (h != &c.perl) {
            EXPECT_EQ(states.back(), 0u) << text;
        }
    }
}

// A JavaScript state stays below the four bits a multi-highlighter takes for itself.
TEST(Constructs, TemplateNestingFitsTheMultiHighlighterState) {
    highlight::HighlighterCatalogue c;
    std::vector<std::uint32_t> states;
    // Four templates are opened inside one another, followed by a run of open braces, and nothing
    // is closed. The second line makes sure that the state still fits after being carried through
    // another line.
    lexAll(c.javaScript, {"`${`${`${`${ { { { { { { { { {", "x"}, &states);
    // 1 << 28 is the lowest of the top four bits of a 32-bit state, so a smaller value leaves all
    // four of them zero.
    for (std::uint32_t s : states) EXPECT_LT(s, 1u << 28);
}

TEST(Languages, CatalogueSettings) {
    highlight::HighlighterCatalogue c;
    EXPECT_EQ(c.cpp.CommentAttri->Foreground, clNavy);
    EXPECT_EQ(c.cpp.NumberAttri->Foreground, clBlue);
    EXPECT_EQ(c.cpp.StringAttri->Foreground, clRed);
    EXPECT_EQ(c.cpp.DirecAttri->Foreground, clGreen);
    // Navy is a dark blue, so this value shows that blue sits in the highest of the three colour
    // bytes and red in the lowest. Read as red-green-blue, the same number would be a dark red.
    EXPECT_EQ(clNavy, 0x800000);
    EXPECT_FALSE(c.xml.WantBracesParsed);
    EXPECT_NE(c.batch.CommentAttri->Foreground, clNavy) << "BAT keeps its own defaults";
}

TEST(MultiSyn, SchemesNestLanguagesAcrossLines) {
    highlight::HighlighterCatalogue c;
    // The opening marker is in capitals and the closing one is not; both must be found. The rule
    // stands on a line of its own, so the highlighter has to remember across the line break that
    // it is inside the style part.
    const std::string page = "<p>x</p><STYLE>\nh1 { color: red }\n</style><script>var a = 1;</script>";
    const std::string d = describe(c.htmlWithScripts, page);
    EXPECT_EQ(d,
              "<p:Tag >:Tag x:Text </p:Tag >:Tag <STYLE>:CSS Style Marker h1:Selector {:Symbol color:Property "
              "::Symbol red:Value }:Symbol </style>:CSS Style Marker <script>:JS Script Marker var:Reserved Word "
              "a:Identifier =:Symbol 1:Number ;:Symbol </script>:JS Script Marker");
    // The CSS inside HTML is the very same object as the CSS row.
    EXPECT_EQ(c.htmlWithScripts.schemes()[1].highlighter, &c.css);
    EXPECT_EQ(c.htmlWithScripts.schemes()[0].MarkerAttri->Foreground, clPurple);
    EXPECT_EQ(c.htmlWithScripts.schemes()[0].MarkerAttri->Background, clNone);
}

TEST(MultiSyn, PhpMarkersFollowTheSchemeTable) {
    highlight::HighlighterCatalogue c;
    // The name of this marker attribute is " Marker", with a leading blank, so the blank after the
    // colon in the expected text belongs to it.
    EXPECT_EQ(describe(c.phpInHtml, "<b><?PHP echo $x; ?></b>"),
              "<b:Tag >:Tag <?PHP: Marker echo:Reserved Word $x:Variable ;:Symbol ?>: Marker </b:Tag >:Tag");
    const auto& s = c.phpInHtml.schemes();
    EXPECT_EQ(s[0].MarkerAttri->Style, fsBold);
    EXPECT_EQ(s[1].MarkerAttri->Style, 0);
    // "<?" is case-sensitive but has no letters; "<?Php" still matches the first scheme.
    EXPECT_EQ(describe(c.phpInHtml, "<?Php /* a\nb */ ?>x"),
              "<?Php: Marker /* a:Comment b */:Comment ?>: Marker x:Text");
}

TEST(Catalogue, ExtensionsAndCodes) {
    highlight::HighlighterCatalogue c;
    struct Case {
        const char* path;
        const char* code;
    };
    // Letter case in the path does not matter. An empty code stands for a file without a
    // highlighter, whether its extension is unknown, as with .txt, or there is none, as with a
    // makefile whose only dot is in the folder name.
    const Case cases[] = {
        {"/x/Index.HTML", "HTML"}, {"/x/project.dpk", "PAS"}, {"/x/main.inc", "PAS"}, {"/x/lib.h", "C"},
        {"/x/notes.txt", ""},      {"/x/my.folder/makefile", ""}, {"/x/a.PhTmL", "PHP"}, {"/x/run.cmd", ""},
        {"/x/m.vb", ""},           {"", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.codeForExtension(highlight::HighlighterCatalogue::extensionOf(k.path)), QString::fromLatin1(k.code))
            << k.path;
    // Qt treats a null and an empty QString as equal, so this asks for an empty result and not for
    // a null one.
    EXPECT_EQ(highlight::HighlighterCatalogue::extensionOf("/x/my.folder/makefile"), QString());
    EXPECT_EQ(highlight::HighlighterCatalogue::extensionOf("/x/notes.txt"), QStringLiteral(".TXT"));
    // This has to be an ASSERT, because the next line dereferences the row. The lookup takes the
    // code in either letter case.
    ASSERT_NE(c.rowForCode("ini"), nullptr);
    EXPECT_EQ(c.rowForCode("ini")->code, QStringLiteral("INI"));
    EXPECT_EQ(c.rowForCode("FOO"), nullptr);
    // codeForExtension gives an empty code for an unknown extension, so passing its result
    // straight on ends in a null row. Callers have to test for that before using it.
    EXPECT_EQ(c.rowForCode(""), nullptr);
}

}  // namespace
