// INI files: reading by the conventions, writing one key at a time, safely.
#include "TempDir.h"
#include "platform/ini/IniFile.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using platform::IniFile;

namespace {

// Runs IniFile against real files in a temporary folder and compares both the values read and the
// exact bytes left by a write. Reading covers case, blanks, duplicates, defaults and the length
// limit. The write tests start from known content and apply each change to an expected copy, so a
// line touched by accident shows up as a difference. The last test checks what happens to the
// directory entry itself when it is a hard link or part of a symlink loop.
TEST(IniFile, ReadsByTheConventions) {
    TempDir dir;
    const QByteArray longValue(3000, 'x');
    IniFile ini(dir.write("execute.ini",
                          "; comment = not a key\r\n"
                          "[PHP]\r\n"
                          "  Command  =  php -f \"%f\" = x  \r\n"
                          "save=true\r\n"
                          "command=second wins never\r\n"
                          "[Long]\r\n"
                          "v=" + longValue + "\r\n"
                          "[html]\r\n"
                          "empty=\r\n"));
    // Blanks around key and value go, and the split is at the first equals sign, so the second one
    // stays in the value. Of the two command lines the first wins.
    EXPECT_EQ(ini.readString("php", "COMMAND"), QStringLiteral("php -f \"%f\" = x"));
    EXPECT_TRUE(ini.readBool("PHP", "Save", false));
    // The file holds 3000 characters, but the read is expected to stop at kMaxValueLength.
    EXPECT_EQ(ini.readString("Long", "v").size(), IniFile::kMaxValueLength);
    // A key that is present with nothing after the equals sign gives an empty string; the fallback
    // is for a missing key, section or file.
    EXPECT_EQ(ini.readString("HTML", "empty", "fallback"), QString());
    EXPECT_EQ(ini.readString("HTML", "missing", "fallback"), QStringLiteral("fallback"));
    EXPECT_EQ(ini.readString("Nowhere", "x", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.sections(), (QStringList{"PHP", "Long", "html"}));
    EXPECT_EQ(ini.keys("php"), (QStringList{"Command", "save", "command"}));
    EXPECT_EQ(IniFile(dir.path("none.ini")).readString("a", "b", "d"), QStringLiteral("d"));
}

TEST(IniFile, WriteChangesOnlyItsOwnLine) {
    TempDir dir;
    const QByteArray before =
        "; keep me\r\n"
        "[PHP]\r\n"
        "command = old\r\n"
        "odd   line without equals\r\n"
        "\r\n"
        "[C]\r\n"
        "save=false\r\n";
    const QString path = dir.write("execute.ini", before);
    IniFile ini(path);

    ini.writeString("php", "COMMAND", "new value");
    QByteArray expected = before;
    // The line keeps the key as the file spelled it, not the caller's COMMAND, and loses the
    // blanks around the equals sign. Its CRLF end stays.
    expected.replace("command = old", "command=new value");
    EXPECT_EQ(dir.read(path), expected);

    ini.writeString("PHP", "dos", "true");  // new key: after the section's last line
    // The blank line before [C] does not count as the section's last line, so it still separates
    // the two sections afterwards.
    expected.replace("odd   line without equals\r\n", "odd   line without equals\r\ndos=true\r\n");
    EXPECT_EQ(dir.read(path), expected);

    ini.writeString("Perl", "save", "true");  // new section at the end
    expected += "[Perl]\r\nsave=true\r\n";
    EXPECT_EQ(dir.read(path), expected);
    EXPECT_EQ(ini.readString("perl", "SAVE"), QStringLiteral("true"));
}

TEST(IniFile, WritesIntoNewAndUnterminatedFiles) {
    TempDir dir;
    IniFile fresh(dir.path("sub/new.ini"));
    fresh.writeString("A", "k", "v");
    EXPECT_EQ(dir.read("sub/new.ini"), QByteArray("[A]\nk=v\n"));

    // The last line has no line end. One must be added before the new key, or the result would be
    // k=1j=2.
    IniFile open(dir.write("open.ini", "[A]\nk=1"));
    open.writeString("A", "j", "2");
    EXPECT_EQ(dir.read("open.ini"), QByteArray("[A]\nk=1\nj=2\n"));
}

// Writes go the way documents are saved: a file with a second name keeps it,
// a link loop is refused and stays.
TEST(IniFile, WritesKeepLinksAndRefuseLoops) {
    TempDir dir;
    const QString path = dir.write("execute.ini", "[C]\ncommand=cc\n");
    // A hard link: both names lead to the same file. Writing a new file and renaming it over
    // execute.ini would leave other.ini with the old cc.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.path("other.ini")).constData()), 0);
    IniFile(path).writeString("C", "command", "gcc");
    EXPECT_EQ(IniFile(dir.path("other.ini")).readString("C", "command"), QStringLiteral("gcc"));

    // l1.ini points to l2.ini and l2.ini back to l1.ini, so there is no file at the end to write.
    // The write must throw and not put a plain file in place of the link.
    ASSERT_TRUE(QFile::link(dir.path("l2.ini"), dir.path("l1.ini")));
    ASSERT_TRUE(QFile::link(dir.path("l1.ini"), dir.path("l2.ini")));
    EXPECT_THROW(IniFile(dir.path("l1.ini")).writeString("A", "k", "v"), platform::IniWriteError);
    EXPECT_TRUE(QFileInfo(dir.path("l1.ini")).isSymLink());
}

}  // namespace
