#include "TempDir.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Result {
    int status;
    QByteArray out, err;
};

Result run(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUILLMARK_EXPORT), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

TEST(ExportCommand, WritesWhatTheWindowWouldWrite) {
    TempDir dir;
    const QString c = dir.write("a.c", "int x; /* y */\n");
    const Result html = run({c});
    EXPECT_EQ(html.status, 0);
    EXPECT_TRUE(html.out.startsWith("<html>\r\n<head>\r\n"));
    EXPECT_TRUE(html.out.contains("<font color=\"#000080\"><i>/* y */\r\n</i></font>"));
    EXPECT_TRUE(html.out.endsWith("</html>"));
    EXPECT_TRUE(html.err.isEmpty());

    const Result rtf = run({"--format", "RTF", "--highlighter", "pas", "-o", dir.path("out.rtf"), c});
    EXPECT_EQ(rtf.status, 0);
    EXPECT_TRUE(rtf.out.isEmpty());
    EXPECT_TRUE(dir.read("out.rtf").startsWith("{\\rtf1\\ansi"));

    const Result latin = run({"--codepage", "1252", c});
    EXPECT_FALSE(latin.out.contains("charset=utf-8"));
    EXPECT_TRUE(run({"--help"}).out.contains("Usage: quillmark-export"));
}

TEST(ExportCommand, NothingToWriteIsNoError) {
    TempDir dir;
    for (const QString& file : {dir.write("notes.txt", "text\n"), dir.write("empty.c", ""), dir.write("one.c", "\n")}) {
        const Result r = run({file});
        EXPECT_EQ(r.status, 0) << file.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("quillmark-export: nothing to write")) << r.err.constData();
        EXPECT_EQ(run({"-o", dir.path("out.html"), file}).status, 0);
        EXPECT_FALSE(QFile::exists(dir.path("out.html"))) << "no file for nothing";
        EXPECT_EQ(run({"-o", dir.path("no/dir/out.html"), file}).status, 0) << "nor a folder looked at";
    }
}

// A big page is written while it is made; the file and standard output agree.
TEST(ExportCommand, BigExportsComeOutWhole) {
    TempDir dir;
    QByteArray page;
    for (int i = 0; page.size() < (3 << 20); ++i)
        page += "<p class=\"x\">Line " + QByteArray::number(i) + " &amp; <b>more</b></p>\n";
    const QString html = dir.write("big.html", page);
    const Result out = run({html});
    ASSERT_EQ(out.status, 0);
    EXPECT_TRUE(out.out.endsWith("</body>\r\n</html>"));
    EXPECT_EQ(out.out.count("Line "), page.count("Line ")) << "every line is there";
    ASSERT_EQ(run({"-o", dir.path("big.out"), html}).status, 0);
    EXPECT_TRUE(dir.read("big.out") == out.out);
}

TEST(ExportCommand, ErrorsAreOneLineWithAStatus) {
    TempDir dir;
    const QString c = dir.write("a.c", "x\n");
    struct Case {
        QStringList args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{dir.path("missing.c")}, 1, "cannot read"},
        {{dir.path()}, 1, "cannot read"},
        {{"-o", dir.path("no/dir/out.html"), c}, 1, "cannot write"},
        {{"--highlighter", "FOO", c}, 2, "unknown highlighter FOO"},
        {{"--format", "pdf", c}, 2, "unknown format pdf"},
        {{"--codepage", "latin9", c}, 2, "unknown code page"},
        {{"--bogus", c}, 2, "unknown option"},
        {{}, 2, "no FILE"},
    };
    for (const Case& k : cases) {
        const Result r = run(k.args);
        EXPECT_EQ(r.status, k.status) << k.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("quillmark-export: ")) << r.err.constData();
        EXPECT_TRUE(r.err.contains(k.message)) << r.err.constData();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

}  // namespace
