// The plug-in engine without a screen: number syntax, glyph text, snippets, the file reader, the build and the registered list.
#include "TempDir.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/RegFileStore.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "plugins/ConvertError.h"
#include "plugins/GlyphText.h"
#include "plugins/IntegerText.h"
#include "plugins/PluginBuild.h"
#include "plugins/PluginFile.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginTexts.h"
#include "plugins/SnippetText.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

using plugins::ConvertError;

namespace {

// The error text a call throws, or "<none>".
template <typename Fn>
QString errorOf(Fn fn) {
    // Just ConvertError is turned into text. Any other exception leaves the helper and fails the
    // calling test, so a wrong exception type cannot pass as an expected message.
    try {
        fn();
    } catch (const ConvertError& e) {
        return e.message(core::Language::German);
    }
    // Reached when the call returned without throwing. The marker equals none of the expected
    // messages, so input that is wrongly accepted fails the comparison.
    return QStringLiteral("<none>");
}

TEST(StrToInt, FollowsTheNumberSyntax) {
    // Hexadecimal digits fill the 32 bits as they are, so $FFFFFFFF is -1 and $80000000 is
    // INT_MIN, while a decimal number has to fit the signed range. The limit is on the value, not
    // on the digit count: $000000000FF has eleven digits and is still 255. Leading blanks and one
    // sign come before the prefix, as in " +x10".
    const struct {
        const char16_t* text;
        qint32 value;
    } good[] = {
        {u"0", 0},           {u"255", 255},       {u"  42", 42},          {u"+7", 7},
        {u"-1", -1},         {u"007", 7},         {u"$FF", 255},          {u"$ff", 255},
        {u"xff", 255},       {u"XFF", 255},       {u"0x1F", 31},          {u"0X1f", 31},
        {u"-$FF", -255},     {u" +x10", 16},      {u"$FFFFFFFF", -1},     {u"$80000000", INT_MIN},
        {u"$000000000FF", 255}, {u"2147483647", INT_MAX}, {u"-2147483648", INT_MIN}, {u"16777215", 16777215},
    };
    for (const auto& c : good) EXPECT_EQ(plugins::StrToInt(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();

    const char16_t* bad[] = {u"",    u" ",  u"+",   u"-",    u"$",          u"0x",          u"12 ",      u"1.5",
                             u"abc", u"5a", u"1e3", u"\t5",  u"2147483648", u"-2147483649", u"$100000000", u"$-5",
                             u"0x-5", u"--1", u"\uFF11", u"$ FF", u"1 2"};
    for (const char16_t* text : bad) {
        const QString t = QString::fromUtf16(text);
        // The message quotes the input unchanged, blanks included, so the expected text is built
        // from the same string.
        EXPECT_EQ(errorOf([&] { plugins::StrToInt(t); }), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(t))
            << t.toStdString();
    }
}

TEST(ConvertErrorTexts, AreGivenInBothLanguages) {
    using K = ConvertError::Kind;
    // The value itself contains "%1". If it were substituted before a later placeholder, part of
    // the value would be replaced; here it has to come out as typed.
    EXPECT_EQ(plugins::convertErrorText(K::NotAnInteger, "1%1", core::Language::English), QStringLiteral("'1%1' is not a valid integer value"));
    EXPECT_EQ(plugins::convertErrorText(K::NotAnInteger, "x", core::Language::German),
              QStringLiteral("'x' ist kein gültiger Integerwert"));
    EXPECT_EQ(plugins::convertErrorText(K::ButtonWidth, "0", core::Language::German),
              QStringLiteral("'0' ist keine gültige Knopfbreite: 1 bis 4096 Pixel"));
    EXPECT_EQ(plugins::convertErrorText(K::PictureSize, "0§1$", core::Language::English),
              QStringLiteral("'0§1$' is not a valid picture size: Width§Height$ with 1 to 256 pixels each"));
    EXPECT_EQ(plugins::convertErrorText(K::TooManyButtonsInAll, "/p.ini", core::Language::English),
              QStringLiteral("'/p.ini': all plug-ins together have more than 5000 buttons"));
    // 4194304 pixels are 64 pictures of 256 x 256, the largest size a single glyph may have.
    EXPECT_EQ(plugins::convertErrorText(K::TooManyGlyphPixels, "/p.ini", core::Language::German),
              QStringLiteral("'/p.ini': die Bilder aller Plug-ins zusammen haben mehr als 4194304 Pixel"));

    // A value read from a file leads with its place; "%" in a name or value stays as written.
    const ConvertError::Place place{"/p%2.ini", "b%1", "Width"};
    // Path, section and value each carry a different placeholder mark (%2, %1, %3). Filling in the
    // parts one after another would let a later part land inside an earlier one, so this checks
    // that they are put in together.
    EXPECT_EQ(plugins::placedErrorText(place, "'%3' x", core::Language::German),
              QStringLiteral("Plug-in-Datei '/p%2.ini', Abschnitt [b%1], Schlüssel Width: '%3' x"));
    // The error is made with just its kind and value, and the place is added afterwards. message()
    // then puts the place in front of the same text that an error without a place gives.
    ConvertError placed(K::NotAnInteger, "abc");
    placed.setPlace(place);
    EXPECT_EQ(placed.message(core::Language::English),
              QStringLiteral("Plug-in file '/p%2.ini', section [b%1], key Width: 'abc' is not a valid integer value"));
}

// A glyph as text: rows top to bottom joined by "/", pixels by " ", "." unset.
QString pictureOf(const plugins::GlyphBitmap& b) {
    QStringList rows;
    // Rows are the outer loop here, although glyph text is written column by column: "," goes one
    // pixel down and "|" goes to the top of the next column. So "2§3$1,2,3|4,5,6|" prints as "1
    // 4/2 5/3 6".
    for (int y = 0; y < b.Height; ++y) {
        QStringList row;
        for (int x = 0; x < b.Width; ++x) row << (b.isSet(x, y) ? QString::number(b.color(x, y)) : QStringLiteral("."));
        rows << row.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('/'));
}

QString decode(const QString& glyph) {
    // Gives either the picture or the error text in one string, so a table of cases needs a single
    // expected column for both outcomes.
    plugins::GlyphBitmap b;
    try {
        plugins::GlyphFromText(glyph, b);
    } catch (const ConvertError& e) {
        return e.message(core::Language::German);
    }
    return pictureOf(b);
}

TEST(GlyphFromText, DecodesInOnePass) {
    // The common end of the size errors. Each case puts the quoted header before it: the text up
    // to and including the first "$", or the whole text when there is no "$".
    const QString size = QStringLiteral("' ist keine gültige Bildgröße: Breite§Höhe$ mit je 1 bis 256 Pixeln");
    // A value is stored when the separator after it is reached. In "2§2$255,65280|16711680,0" the
    // 255 goes to (0,0), 65280 to (0,1) and 16711680 to (1,0), but nothing follows the 0, so (1,1)
    // stays unset. In the header, both numbers are converted before their range is checked: "2§$"
    // reports an invalid integer, "0§16$" an invalid size.
    const struct {
        QString glyph;
        QString picture;  // or the error text
    } cases[] = {
        {"1§1$255|", "255"},
        {"2§3$1,2,3|4,5,6|", "1 4/2 5/3 6"},
        {"2§2$255,65280|16711680,0", "255 16711680/65280 ."},  // no final "|": the last value is ignored
        {"2§2$,65280||", ". ./65280 ."},                        // an empty value leaves its pixel unset
        {"1§1$$FF|", "255"},                                    // "$" in the body is hexadecimal
        {"1§1$x10|", "16"},
        {"1§1$-2147483633|", "-2147483633"},                    // a system colour is kept as written
        {"1§2$1,2,3,4|5|6|", "1/2"},                            // values outside the picture are ignored
        {"1§1$|||7", "."},                                      // so is text after the last separator
        {"1§2§3$", ". ./. ./. ."},                              // a second "§" gives the width anew
        {" 2§ 1$ 9| 8|", "9 8"},                                // blanks before a number
        {"2§2$1,a|", "'a' ist kein gültiger Integerwert"},
        {"2§2$1 ,2|", "'1 ' ist kein gültiger Integerwert"},    // a trailing blank
        {"2§2$1.5|", "'1.5' ist kein gültiger Integerwert"},
        {"1§1$1,2,zz|", "'zz' ist kein gültiger Integerwert"},  // converted even outside the picture
        {"a§2$", "'a' ist kein gültiger Integerwert"},
        {"2§$", "'' ist kein gültiger Integerwert"},
        {"1,2§3$", "'1,2' ist kein gültiger Integerwert"},      // the header knows no separators
        {"0§16$1|", "'0§16$" + size},
        {"16§-1$", "'16§-1$" + size},
        {"257§1$", "'257§1$" + size},
        {"100000§100000$", "'100000§100000$" + size},           // never allocated
        {"16$1,2|", "'16$" + size},                             // no "§"
        {"16§16", "'16§16" + size},                             // no "$"
        {"", "'" + size},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.glyph), c.picture) << c.glyph.toStdString();

    // 256 x 256 is the largest size allowed, just below the refused 257. The body holds one value,
    // so (0,0) is set and the pixel below it must not be.
    plugins::GlyphBitmap big;
    plugins::GlyphFromText("256§256$1|", big);
    EXPECT_EQ(big.Width, 256);
    EXPECT_EQ(big.Height, 256);
    EXPECT_TRUE(big.isSet(0, 0));
    EXPECT_FALSE(big.isSet(0, 1));
}

TEST(GlyphPixels, UnsetAndTheBottomLeftColourAreTransparent) {
    // System colours stand for a colour of the palette; here all of them are 0x123456.
    const plugins::ColorResolver resolve = [](std::int32_t c) {
        // Negative numbers are the system colours. Others go through rgbOf, which takes red from
        // the lowest byte: 255 becomes ff0000 and 16711680 becomes 0000ff.
        return c < 0 ? std::uint32_t(0x123456) : plugins::rgbOf(c);
    };
    // Lists the pixels row by row in hexadecimal without leading zeros. A transparent pixel prints
    // as "0" and opaque black as "ff000000", so the two cannot be confused.
    const auto pixels = [&](const QString& glyph) {
        plugins::GlyphBitmap b;
        plugins::GlyphFromText(glyph, b);
        QStringList out;
        for (std::uint32_t p : plugins::glyphPixels(b, resolve)) out << QString::number(p, 16);
        return out.join(QLatin1Char(' '));
    };
    // Rows: red blue / green black; the bottom-left green goes.
    EXPECT_EQ(pixels("2§2$255,65280|16711680,0|"), "ffff0000 ff0000ff 0 ff000000");
    // Every pixel of that colour goes, also one named as a system colour resolving to it.
    EXPECT_EQ(pixels("2§2$5649426,$563412|-1,255|"), "0 0 0 ffff0000");
    // The bottom-left unset: only unset pixels are transparent.
    EXPECT_EQ(pixels("2§2$255|,|"), "ffff0000 0 0 0");
    // The top byte of an RGB value is no part of the colour.
    EXPECT_EQ(pixels("1§2$$7F0000FF,0|"), "ffff0000 0");
}

TEST(SnippetText, BarsBecomeTheDocumentsLineBreak) {
    EXPECT_EQ(plugins::snippetText(u"<b>|</b>", u"\r\n"), QStringLiteral("<b>\r\n</b>"));
    EXPECT_EQ(plugins::snippetText(u"<b>|</b>", u"\n"), QStringLiteral("<b>\n</b>"));
    // Each bar gives one line break, so two in a row give an empty line. Tabs and "§", which has a
    // meaning in glyph text, pass through unchanged.
    EXPECT_EQ(plugins::snippetText(u"||a\tb§", u"\n"), QStringLiteral("\n\na\tb§"));
    EXPECT_EQ(plugins::snippetText(u"", u"\r\n"), QString());
}

// ---- the file ---------------------------------------------------------------------------

struct PluginFileTest : ::testing::Test {
    // GoogleTest makes a new fixture object for each test, so files written by one test are not
    // seen through this member by the next.
    TempDir dir;
};

TEST_F(PluginFileTest, ReadsSectionsAndValuesByTheIniRules) {
    // Puts the awkward cases in one file: a key before any section, blanks around names and
    // values, a second "=" inside a value, a commented-out key, and a section repeated in another
    // case.
    const QString path = dir.write("tags.ini",
                                   "; comment\r\n"
                                   "key=before any section\r\n"
                                   "[PLUGIN]\r\n"
                                   "caption =  HTML Tags  \r\n"
                                   "[ Bold ]\r\n"
                                   "Text=<b>|</b>=x\r\n"
                                   ";Hint=commented out\r\n"
                                   "[italic]\r\n"
                                   "[bold]\r\n"
                                   "Text=second\r\n"
                                   "Hint=from the repeat\r\n"
                                   "Glyph=" + QByteArray(3000, '1') + "\r\n");
    const plugins::PluginFile f = plugins::PluginFile::read(path);
    // Repeats are listed separately and keep their spelling, without the blanks inside the
    // brackets. Looking up a value, in contrast, ignores case in both section and key.
    EXPECT_EQ(f.sections(), (QStringList{"PLUGIN", "Bold", "italic", "bold"}));
    EXPECT_EQ(f.readString("Plugin", "Caption", "No name"), QStringLiteral("HTML Tags"));
    EXPECT_EQ(f.readString("bold", "TEXT", "NoText"), QStringLiteral("<b>|</b>=x")) << "the first that has it";
    // The first [Bold] has its Hint commented out, so the search goes on to the later [bold]. The
    // lookup is made per key: Text comes from the first of the two sections and Hint from the
    // second.
    EXPECT_EQ(f.readString("Bold", "Hint", ""), QStringLiteral("from the repeat"));
    EXPECT_EQ(f.readString("italic", "Text", "NoText"), QStringLiteral("NoText"));
    // A value is cut to 2047 characters; the file holds 3000. A longer glyph therefore loses its
    // end without an error from the reader.
    EXPECT_EQ(f.readString("Bold", "Glyph", "").size(), 2047);
    // An empty section name does not reach the keys that stand before the first section; the
    // default comes back.
    EXPECT_EQ(f.readString("", "key", "none"), QStringLiteral("none"));

    // The same answers as the program's INI reader gives.
    const platform::IniFile ini(path);
    EXPECT_EQ(ini.sections(), f.sections());
    // The default "-" is no value in the file, so a key found by one reader and missed by the
    // other shows up as a difference. Width is in no section and checks the default itself.
    for (const QString& section : f.sections())
        for (const char* key : {"Caption", "Text", "Hint", "Glyph", "Width", "key"})
            EXPECT_EQ(ini.readString(section, key, "-"), f.readString(section, key, "-")) << key;
}

TEST_F(PluginFileTest, EachFileHasOneCodePage) {
    // The same plug-in in Windows-1252 and in UTF-8 reads the same.
    const QByteArray cp1252 = "[Plugin]\nCaption=Zeichen \xA7 \x80\n[a]\nText=caf\xE9 \xC3\xA9\nGlyph=1\xA7" "1$255|\n";
    // The same text as above in UTF-8, so "Ã©" takes four bytes here and two there. The literals
    // are broken after \xA7 because a hexadecimal escape in C++ takes in every hex digit that
    // follows, and the "1" would become part of it.
    const QByteArray utf8 = "[Plugin]\nCaption=Zeichen \xC2\xA7 \xE2\x82\xAC\n[a]\nText=caf\xC3\xA9 \xC3\x83\xC2\xA9\n"
                            "Glyph=1\xC2\xA7" "1$255|\n";
    // The code page is chosen for the whole file. The first text contains C3 A9, which is valid
    // UTF-8 by itself, but also a lone A7, 80 and E9, which are not, so all of it is read as
    // Windows-1252.
    for (const auto& [bytes, codePage] : {std::pair{cp1252, platform::CodePage::Windows1252},
                                          std::pair{utf8, platform::CodePage::Utf8}}) {
        const plugins::PluginFile f = plugins::PluginFile::parse(bytes);
        EXPECT_EQ(f.codePage(), codePage);
        EXPECT_EQ(f.readString("Plugin", "Caption", ""), QStringLiteral("Zeichen § €"));
        // C3 A9 in a Windows-1252 file is two characters, not a UTF-8 "é".
        EXPECT_EQ(f.readString("a", "Text", ""), QStringLiteral("café Ã©"));
        // "§" must arrive as one character from either code page, or the glyph's header would not
        // be split into width and height.
        EXPECT_EQ(decode(f.readString("a", "Glyph", "")), QStringLiteral("255"));
    }
    // A byte-order mark does not hide the first section.
    EXPECT_EQ(plugins::PluginFile::parse("\xEF\xBB\xBF[Plugin]\nCaption=x\n").sections(), QStringList{"Plugin"});
    // The mark does not force UTF-8: the lone E9 is not valid there, so the value is read as
    // Windows-1252, and the mark is still skipped.
    EXPECT_EQ(plugins::PluginFile::parse("\xEF\xBB\xBF[Plugin]\nCaption=\xE9\n").readString("Plugin", "Caption", ""),
              QStringLiteral("é"));
}

// What cannot be read as a plug-in is an empty file that says why; nothing
// waits for a FIFO's writer or reads a device.
TEST_F(PluginFileTest, WhatCannotBeReadIsAnEmptyFileThatSaysWhy) {
    using P = plugins::FileProblem;
    QFile big(dir.path("big.ini"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("[Plugin]\nCaption=big\n");
    // One byte over the limit. The start of the file is a valid plug-in, so its size is the one
    // reason to refuse it.
    big.resize(plugins::PluginFile::kMaxFileSize + 1);
    big.close();
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that did not check the file type first would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("fifo")).constData(), 0600), 0);
    // The length is given because the text contains a zero byte, at which a plain string literal
    // would end. 24 counts the 19 bytes of the two lines, the zero, \x7F and "ELF". The literal is
    // broken before "ELF" since E would be read as another digit of the escape.
    dir.write("binary.ini", QByteArray("[Plugin]\nCaption=x\n\0\x7F" "ELF", 24));
    const QString locked = dir.write("locked.ini", "[Plugin]\n");
    ::chmod(QFile::encodeName(locked).constData(), 0);
    const struct {
        QString path;
        P problem;
    } cases[] = {
        {dir.path("missing.ini"), P::Missing},
        {dir.path("missing.ini/x.ini"), P::Missing},
        {dir.path(), P::Folder},
        {dir.path("fifo"), P::NotRegular},
        {QStringLiteral("/dev/zero"), P::NotRegular},
        {dir.path("big.ini"), P::TooLarge},
        {dir.path("binary.ini"), P::Binary},
        {locked, ::geteuid() == 0 ? P::None : P::Unreadable},  // root reads it all the same
        {dir.write("empty.ini", ""), P::None},
    };
    for (const auto& c : cases) {
        const plugins::PluginFile f = plugins::PluginFile::read(c.path);
        EXPECT_EQ(f.problem(), c.problem) << c.path.toStdString();
        // Cases with problem None are left out: for root the locked file is read and does have a
        // section.
        if (c.problem != P::None) {
            EXPECT_TRUE(f.sections().isEmpty()) << c.path.toStdString();
        }
        // reason() is filled for Unreadable and empty for the other outcomes, whose kind already
        // says what is wrong.
        EXPECT_EQ(f.reason().isEmpty(), c.problem != P::Unreadable) << c.path.toStdString();
    }
}

// ---- the build ----------------------------------------------------------------------------

struct BuildTest : ::testing::Test {
    TempDir dir;
    QString file(const QString& name, const QByteArray& text) { return dir.write(name, text); }
    // Writes each button as left:width, so a gap, an overlap or a wrong order shows in one
    // comparison.
    static QString lefts(const plugins::PluginTab& tab) {
        QStringList out;
        for (const auto& b : tab.buttons) out << QString::number(b.left) + ":" + QString::number(b.width);
        return out.join(' ');
    }
};

TEST_F(BuildTest, ButtonsSitSideBySide) {
    const QString html = file("html.ini",
                              "[plugin]\nCaption=HTML\n"
                              "[b]\nCaption=B\nHint=bold\nText=<b>|</b>\nWidth=27\n"
                              "[i]\nWidth=40\nGlyph=1§1$255|\n"
                              "[u]\nWidth=$1E\n");
    const QString php = file("php.ini", "[empty]\n[Plugin]\n[echo]\nText=echo\n");
    // The missing file stands between good ones, and the first file is given again at the end.
    // This shows that a file problem is recorded in unreadable and the build goes on, unlike a bad
    // number, which ends it.
    const plugins::PluginBuild build = plugins::buildPlugins({html, dir.path("gone.ini"), php, html});
    ASSERT_FALSE(build.error);
    ASSERT_EQ(build.tabs.size(), 3u) << "a file that cannot be read gives no tab";
    ASSERT_EQ(build.unreadable.size(), 1u);
    EXPECT_EQ(build.unreadable[0].path, dir.path("gone.ini"));
    EXPECT_EQ(build.unreadable[0].problem, plugins::FileProblem::Missing);

    const plugins::PluginTab& t = build.tabs[0];
    EXPECT_EQ(t.caption, QStringLiteral("HTML")) << "\"plugin\" in any case is the tab section";
    // The first button starts at 2 and each next one where the last ended: 2 + 27 = 29, 29 + 40 =
    // 69. The last width is $1E, so widths take the hexadecimal form as well.
    EXPECT_EQ(lefts(t), QStringLiteral("2:27 29:40 69:30"));
    // The last button ends at 69 + 30 = 99, and the tool bar is 50 pixels wider than that.
    EXPECT_EQ(t.toolBarWidth, 149);
    EXPECT_EQ(t.buttons[0].caption, QStringLiteral("B"));
    EXPECT_EQ(t.buttons[0].hint, QStringLiteral("bold"));
    EXPECT_EQ(t.buttons[0].text, QStringLiteral("<b>|</b>")) << "converted when clicked";
    EXPECT_FALSE(t.buttons[0].glyph);
    ASSERT_TRUE(t.buttons[1].glyph);
    EXPECT_EQ(pictureOf(*t.buttons[1].glyph), QStringLiteral("255"));

    // A section without keys: a 27-pixel button without caption that inserts "NoText".
    const plugins::PluginTab& p = build.tabs[1];
    EXPECT_EQ(p.caption, QStringLiteral("No name"));
    // [Plugin] stands between the two other sections in this file. It makes no button and leaves
    // no gap, so echo follows directly at 29.
    EXPECT_EQ(lefts(p), QStringLiteral("2:27 29:27"));
    EXPECT_EQ(p.buttons[0].caption, QString());
    EXPECT_EQ(p.buttons[0].text, QStringLiteral("NoText"));
    EXPECT_EQ(p.buttons[1].text, QStringLiteral("echo"));

    EXPECT_EQ(lefts(build.tabs[2]), lefts(t)) << "a file registered twice gives two equal tabs";

    // An empty file can be read, so it gives a tab with the default caption, while a missing file
    // gives none.
    const plugins::PluginBuild empty = plugins::buildPlugins({file("empty.ini", "")});
    ASSERT_EQ(empty.tabs.size(), 1u);
    EXPECT_EQ(empty.tabs[0].caption, QStringLiteral("No name"));
    EXPECT_TRUE(empty.tabs[0].buttons.empty());
    EXPECT_FALSE(empty.tabs[0].toolBarWidth) << "no buttons: the tool bar keeps its first width";
}

TEST_F(BuildTest, ABadNumberEndsTheBuildAtItsButton) {
    const QString good = file("good.ini", "[a]\n[b]\n");
    // The broken section stands between a good one and a later one, to show where the build stops
    // inside a file. The value "2 7" would be a valid width without its blank.
    const QString bad = file("bad.ini", "[Plugin]\nCaption=Bad\n[ok]\n[broken]\nWidth=2 7\n[later]\n");
    const plugins::PluginBuild build = plugins::buildPlugins({good, bad, good});
    ASSERT_TRUE(build.error);
    EXPECT_EQ(build.error->message(core::Language::German),
              "Plug-in-Datei '" + bad + "', Abschnitt [broken], Schlüssel Width: '2 7' ist kein gültiger Integerwert");
    // The tab being built when the error came is kept with the buttons finished so far, so it
    // counts here next to the one from the first file.
    ASSERT_EQ(build.tabs.size(), 2u) << "the files after it are not read";
    EXPECT_EQ(build.tabs[1].caption, QStringLiteral("Bad"));
    EXPECT_EQ(lefts(build.tabs[1]), QStringLiteral("2:27")) << "the buttons before it stay";
}

TEST_F(BuildTest, SizesOutOfRangeAreErrorsNotGiantToolBars) {
    // Two checks follow each other: 99999999999 does not fit 32 bits and fails as an integer,
    // while 2000000 converts and then fails the range. 1 and 4096 are the two ends still allowed.
    const struct {
        QByteArray section;
        QString error;
    } cases[] = {
        {"Width=0", "'0' ist keine gültige Knopfbreite: 1 bis 4096 Pixel"},
        {"Width=-27", "'-27' ist keine gültige Knopfbreite: 1 bis 4096 Pixel"},
        {"Width=2000000", "'2000000' ist keine gültige Knopfbreite: 1 bis 4096 Pixel"},
        {"Width=99999999999", "'99999999999' ist kein gültiger Integerwert"},
        {"Width=4096", ""},
        {"Width=1", ""},
        {"Glyph=0§0$", "'0§0$' ist keine gültige Bildgröße: Breite§Höhe$ mit je 1 bis 256 Pixeln"},
        {"Glyph=65536§65536$1|", "'65536§65536$' ist keine gültige Bildgröße: Breite§Höhe$ mit je 1 bis 256 Pixeln"},
        {"Glyph=16 16", "'16 16' ist keine gültige Bildgröße: Breite§Höhe$ mit je 1 bis 256 Pixeln"},
    };
    for (const auto& c : cases) {
        const QString path = file("w.ini", "[x]\n" + c.section + "\n");
        const plugins::PluginBuild build = plugins::buildPlugins({path});
        // The key's name is the part before "=", so the expected message names Width or Glyph to
        // match the case.
        const QString key = QString::fromUtf8(c.section.left(c.section.indexOf('=')));
        const QString place = "Plug-in-Datei '" + path + "', Abschnitt [x], Schlüssel " + key + ": ";
        // An empty expected text means no error at all, so the place is put in front just when an
        // error is expected.
        EXPECT_EQ(build.error ? build.error->message(core::Language::German) : QString(), c.error.isEmpty() ? c.error : place + c.error)
            << c.section.toStdString();
    }

    QByteArray many;
    // The "<=" makes one section more than a file may have, so the last one is over the limit.
    for (int i = 0; i <= plugins::kMaxButtonsPerFile; ++i) many += "[b" + QByteArray::number(i) + "]\n";
    const QString path = file("many.ini", many);
    const plugins::PluginBuild build = plugins::buildPlugins({path});
    ASSERT_TRUE(build.error);
    EXPECT_EQ(build.error->kind(), ConvertError::Kind::TooManyButtons);
    EXPECT_EQ(build.error->text(), path);
    // The limit is checked before the button is added: the tab holds exactly the allowed number.
    // Its width is still set, from that many default buttons of 27 pixels, the 2 before them and
    // the 50 after.
    EXPECT_EQ(build.tabs[0].buttons.size(), std::size_t(plugins::kMaxButtonsPerFile));
    EXPECT_EQ(*build.tabs[0].toolBarWidth, 2 + 27 * plugins::kMaxButtonsPerFile + 50);
}

// The limits hold over all files together: a small file of empty 256 x 256
// glyphs registered again and again, or many files of plain buttons, end the
// build at the limit instead of taking gigabytes.
TEST_F(BuildTest, LimitsHoldOverAllFilesTogether) {
    QByteArray glyphs = "[Plugin]\nCaption=Flood\n";
    // The glyph has a header and no values, a few bytes per button, yet it counts as 65536 pixels.
    // The cost lies in the size named, not in the pixels set.
    for (int i = 0; i < plugins::kMaxButtonsPerFile; ++i) glyphs += "[b" + QByteArray::number(i) + "]\nGlyph=256\xA7" "256$\n";
    const QString flood = file("flood.ini", glyphs);
    const plugins::PluginBuild pictures = plugins::buildPlugins(QStringList(8, flood));
    ASSERT_TRUE(pictures.error);
    EXPECT_EQ(pictures.error->kind(), ConvertError::Kind::TooManyGlyphPixels);
    EXPECT_EQ(pictures.error->text(), flood);
    // The pixel limit is already reached inside the first of the eight copies: 4194304 / 65536 =
    // 64 buttons fit, and the next one ends the build. The other copies are not started.
    ASSERT_EQ(pictures.tabs.size(), 1u);
    EXPECT_EQ(qint64(pictures.tabs[0].buttons.size()), plugins::kMaxGlyphPixelsInAll / (256 * 256));

    QByteArray plain;
    for (int i = 0; i < plugins::kMaxButtonsPerFile; ++i) plain += "[b" + QByteArray::number(i) + "]\n";
    QStringList paths;
    // Makes one file more than is needed to fill the total. Each file keeps to its own limit, so
    // just the sum over the files can end the build, and it does so in the last one.
    for (int f = 0; f <= plugins::kMaxButtonsInAll / plugins::kMaxButtonsPerFile; ++f)
        paths << file(QStringLiteral("plain%1.ini").arg(f), plain);
    const plugins::PluginBuild buttons = plugins::buildPlugins(paths);
    ASSERT_TRUE(buttons.error);
    EXPECT_EQ(buttons.error->kind(), ConvertError::Kind::TooManyButtonsInAll);
    EXPECT_EQ(buttons.error->text(), paths.last());
    // Counted over the tabs, since the limit belongs to the build and not to a single tab.
    std::size_t made = 0;
    for (const plugins::PluginTab& tab : buttons.tabs) made += tab.buttons.size();
    EXPECT_EQ(made, std::size_t(plugins::kMaxButtonsInAll));
}

// ---- the registered list ------------------------------------------------------------------

struct RegistryTest : ::testing::Test {
    TempDir dir;
    // Must stay declared after dir: members are initialized in order of declaration, and the store
    // takes its path from the folder.
    platform::RegFileStore store{dir.path("registry.reg")};
    const QString key = QStringLiteral("Software\\Quillmark");
    QStringList names() { return store.valueNames(plugins::pluginsKey(key)); }
    // The value is used without a check, so call this with a name that is in the store.
    QString data(const QString& name) { return store.value(plugins::pluginsKey(key), name)->text; }
    void put(const QString& name, const QString& path) {
        store.setValue(plugins::pluginsKey(key), platform::RegValue::string(name, path));
    }
};

TEST_F(RegistryTest, ReadsEveryValueInTheStoresOrderAndCreatesTheKey) {
    // Reading an empty list is not without effect: it creates the key, and the file on disk
    // already holds it when the call returns.
    EXPECT_TRUE(plugins::registeredPlugins(store, key).isEmpty());
    EXPECT_TRUE(store.keyExists(key + "\\plugins"));
    EXPECT_TRUE(QString::fromUtf8(dir.read("registry.reg")).contains("[HKEY_CURRENT_USER\\Software\\Quillmark\\plugins]"));

    put("zeta", "/z.ini");
    put("Plugin0", "/a.ini");
    put("odd name", "/o.ini");
    // The order is the one in which the values were set, not the alphabet or the number in the
    // name, and names not of the form Plugin<n> count too.
    EXPECT_EQ(plugins::registeredPlugins(store, key), (QStringList{"/z.ini", "/a.ini", "/o.ini"}));

    store.setValue(plugins::pluginsKey(key), platform::RegValue::dwordValue("number", 1));
    try {
        plugins::registeredPlugins(store, key);
        // Reached if nothing was thrown. One value of the wrong type makes the whole reading fail,
        // even though the three paths before it are fine.
        ADD_FAILURE() << "a number is no path";
    } catch (const platform::RegistryError& e) {
        EXPECT_EQ(e.kind(), platform::RegistryError::Kind::InvalidType);
        EXPECT_EQ(e.valueName(), QStringLiteral("number"));
    }
}

TEST_F(RegistryTest, AddingTakesTheNextFreeNameAndRemovingRenumbers) {
    // The last argument is the number from which the search for a free name starts; here it equals
    // the count of entries.
    EXPECT_EQ(plugins::addPlugin(store, key, "/a.ini", 0), QStringLiteral("Plugin0"));
    EXPECT_EQ(plugins::addPlugin(store, key, "/b.ini", 1), QStringLiteral("Plugin1"));
    EXPECT_EQ(plugins::addPlugin(store, key, "/b.ini", 2), QStringLiteral("Plugin2")) << "the same file twice is fine";

    // Replaces the whole list: the three old values go and the new ones are numbered from 0, so no
    // Plugin2 is left behind.
    plugins::rewritePlugins(store, key, {"/b.ini", "/c.ini"});
    EXPECT_EQ(names(), (QStringList{"Plugin0", "Plugin1"}));
    EXPECT_EQ(data("Plugin0"), QStringLiteral("/b.ini"));
    EXPECT_EQ(data("Plugin1"), QStringLiteral("/c.ini"));

    // Named by hand: Plugin0 and PLUGIN2. Two entries, yet Plugin2 is taken.
    plugins::rewritePlugins(store, key, {});
    put("Plugin0", "/mine0.ini");
    put("PLUGIN2", "/mine2.ini");
    // The search starts at 2, but value names ignore case, so PLUGIN2 holds that name and the next
    // number is taken. Going by the count alone would overwrite the user's entry, which the next
    // line checks.
    EXPECT_EQ(plugins::addPlugin(store, key, "/new.ini", 2), QStringLiteral("Plugin3"));
    EXPECT_EQ(data("Plugin2"), QStringLiteral("/mine2.ini"));
    EXPECT_EQ(plugins::registeredPlugins(store, key), (QStringList{"/mine0.ini", "/mine2.ini", "/new.ini"}));
}

// The example files shipped for users build without an error, each in its code page.
TEST(ExamplePlugins, BuildWithTheirGlyphsAndSnippets) {
    const QString folder = QStringLiteral(QUILLMARK_SOURCE_DIR "/examples/plugins/");
    const plugins::PluginBuild build =
        plugins::buildPlugins({folder + "html-tags.ini", folder + "php-snippets.ini", folder + "c-snippets.ini"});
    // The message reads the error, which is fine because GoogleTest evaluates it just when the
    // assertion fails, and then there is an error.
    ASSERT_FALSE(build.error.has_value()) << build.error->what();
    ASSERT_TRUE(build.unreadable.empty());
    ASSERT_EQ(build.tabs.size(), 3u);
    const struct {
        const char* caption;
        std::size_t buttons;
    } expected[] = {{"HTML", 10}, {"PHP", 6}, {"C", 7}};
    for (std::size_t i = 0; i < 3; ++i) {
        const plugins::PluginTab& tab = build.tabs[i];
        EXPECT_EQ(tab.caption, QLatin1String(expected[i].caption));
        EXPECT_EQ(tab.buttons.size(), expected[i].buttons) << expected[i].caption;
        // Ends the test before buttons[0] is read from an empty list.
        ASSERT_FALSE(tab.buttons.empty());
        EXPECT_TRUE(tab.buttons[0].glyph.has_value() || tab.buttons[1].glyph.has_value()) << expected[i].caption;
    }
    // Windows-1252: the euro sign of the last PHP button.
    EXPECT_EQ(build.tabs[1].buttons.back().caption, QString::fromUtf8("\u20ac"));
    // The euro sign has to survive both the choice of code page and the snippet conversion, and
    // the "%" of the format stays as written.
    EXPECT_EQ(plugins::snippetText(build.tabs[1].buttons.back().text, u"\n"),
              QString::fromUtf8("printf(\"%.2f \u20ac\", $betrag);"));
    // The blanks after a bar are kept, so a snippet can bring its own indentation.
    EXPECT_EQ(plugins::snippetText(build.tabs[0].buttons[6].text, u"\n"), "<ul>\n  <li></li>\n  <li></li>\n</ul>");
}

}  // namespace
