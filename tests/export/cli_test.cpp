// The command-line exporter as a whole process: output, errors, odd outputs and inputs, memory.
#include "TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

struct Result {
    int status;
    QByteArray out, err;
};

// addressSpace: a limit on the child's memory, in bytes (0: none); folder: where it runs.
Result run(const QStringList& args, rlim_t addressSpace = 0, const QString& folder = {}) {
    QProcess p;
    p.setWorkingDirectory(folder);
    if (addressSpace) {
        p.setChildProcessModifier([addressSpace] {
            const rlimit limit{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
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
    // Plain ASCII reads the same in any code page: no charset line, byte for byte the 1252 page.
    EXPECT_EQ(run({"--codepage", "utf-8", c}).out, latin.out);
    EXPECT_EQ(html.out, latin.out);
    const Result accented = run({"--codepage", "utf-8", dir.write("b.c", "int \xC3\xA4; /* y */\n")});
    EXPECT_TRUE(accented.out.contains("charset=utf-8"));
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
        {{c, "-o"}, 2, "-o needs a file name"},
        {{"--format"}, 2, "--format needs html or rtf"},
        {{"-o", "", c}, 2, "-o needs a file name"},
        {{"-o", dir.path("x.html"), "-o", dir.path("y.html"), c}, 2, "-o given more than once"},
        {{"--format", "rtf", "--format", "html", c}, 2, "--format given more than once"},
        {{"--highlighter", "C", "--highlighter", "PAS", c}, 2, "--highlighter given more than once"},
        {{"--codepage", "auto", "--codepage", "1252", c}, 2, "--codepage given more than once"},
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

// --version answers alone, whatever else is asked.
TEST(ExportCommand, VersionIsShownInsteadOfAnExport) {
    TempDir dir;
    const QString c = dir.write("a.c", "int x;\n");
    const QRegularExpression version("^quillmark-export [0-9]+\\.[0-9]+\n$");
    for (const QStringList& args :
         {QStringList{"--version"}, {"--version", c}, {"-o", dir.path("out.html"), c, "--version"}}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(version.match(r.out).hasMatch()) << r.out.constData();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    }
    EXPECT_FALSE(QFile::exists(dir.path("out.html")));
}

// After "--" every argument is FILE, so a file whose name begins with "-" can be exported.
TEST(ExportCommand, DoubleDashEndsTheOptions) {
    TempDir dir;
    dir.write("-a.c", "int x; /* y */\n");
    struct Case {
        QStringList args;
        int status;
        const char* err;  // the whole of standard error
        const char* written;  // where the page went: "" for standard output, nullptr for nowhere
    };
    const Case cases[] = {
        {{"--", "-a.c"}, 0, "", ""},
        {{"-o", "out.html", "--", "-a.c"}, 0, "", "out.html"},
        {{"--", "--help"}, 1, "quillmark-export: cannot read --help: No such file or directory\n", nullptr},
        {{"--", "-a.c", "-o", "x.html"}, 2, "quillmark-export: only one FILE, got -a.c and -o\n", nullptr},
        {{"--"}, 2, "quillmark-export: no FILE given (see --help)\n", nullptr},
    };
    for (const Case& k : cases) {
        const Result r = run(k.args, 0, dir.path());
        const std::string line = k.args.join(' ').toStdString();
        EXPECT_EQ(r.status, k.status) << line;
        EXPECT_EQ(r.err, k.err) << line;
        const QByteArray page = !k.written || !*k.written ? r.out : dir.read(k.written);
        EXPECT_EQ(page.startsWith("<html>") && page.contains("/* y */"), k.written != nullptr) << line;
        QFile::remove(dir.path("out.html"));
    }
}

// -o onto something that is not a regular file: a FIFO or device is written
// into and stays what it was; a folder or a link loop is refused.
TEST(ExportCommand, OddOutputsAreWrittenIntoOrRefused) {
    TempDir dir;
    const QString c = dir.write("a.c", "int x;\n");
    const QByteArray fifo = QFile::encodeName(dir.path("fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(run({"-o", dir.path("fifo"), c}).status, 0);
    QByteArray got(4096, '\0');
    got.resize(::read(reader, got.data(), got.size()));
    ::close(reader);
    EXPECT_TRUE(got.startsWith("<html>")) << got.constData();
    EXPECT_TRUE(got.endsWith("</html>"));
    EXPECT_TRUE(QFileInfo(dir.path("fifo")).isFile() == false);

    if (::geteuid() == 0) {
        // A device node of our own (a copy of /dev/null), never one of the system's.
        const QByteArray null = QFile::encodeName(dir.path("null"));
        ASSERT_EQ(::mknod(null.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        EXPECT_EQ(run({"-o", dir.path("null"), c}).status, 0);
        struct stat st {};
        ::lstat(null.constData(), &st);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }

    ASSERT_TRUE(QFile::link(dir.path("l2"), dir.path("l1")));
    ASSERT_TRUE(QFile::link(dir.path("l1"), dir.path("l2")));
    QDir().mkpath(dir.path("folder"));
    for (const char* name : {"l1", "folder"}) {
        const Result r = run({"-o", dir.path(name), c});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_TRUE(r.err.startsWith("quillmark-export: cannot write")) << r.err.constData();
    }
    EXPECT_TRUE(QFileInfo(dir.path("l1")).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.path("folder")).isDir());
    struct stat st {};
    ::lstat(fifo.constData(), &st);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// -o naming one of the program's own descriptors (/dev/stdout and its
// spellings) writes into that descriptor as it stands: a pipe or a socket
// gets the page, a file opened for appending keeps what it held.
TEST(ExportCommand, OutputNamedByADescriptorIsWrittenIntoAsItStands) {
    TempDir dir;
    const QString c = dir.write("a.c", "int x; /* y */\n");
    ASSERT_TRUE(QFile::link("/dev/stdout", dir.path("to-stdout")));
    const QStringList names{"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", dir.path("to-stdout")};
    const auto isPage = [](const QByteArray& b) { return b.startsWith("<html>") && b.endsWith("</html>"); };
    for (const QString& name : names) {
        const std::string line = name.toStdString();
        const Result piped = run({"-o", name, c});
        EXPECT_EQ(piped.status, 0) << line << ": " << piped.err.constData();
        EXPECT_TRUE(isPage(piped.out)) << line;

        const QString log = dir.write("log.html", "old\n");
        struct stat before {}, after {};
        ::stat(QFile::encodeName(log).constData(), &before);
        QProcess p;
        p.setStandardOutputFile(log, QIODevice::Append);
        p.start(QStringLiteral(QUILLMARK_EXPORT), {"-o", name, c});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << line << ": " << p.readAllStandardError().constData();
        ::stat(QFile::encodeName(log).constData(), &after);
        const QByteArray appended = dir.read(log);
        EXPECT_TRUE(appended.startsWith("old\n") && isPage(appended.mid(4))) << line << ": " << appended.left(40).constData();
        EXPECT_EQ(before.st_ino, after.st_ino) << line << ": the same file, not a new one";

        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        QProcess s;
        const int end = pair[1];
        s.setChildProcessModifier([end] { ::dup2(end, 1); });
        s.start(QStringLiteral(QUILLMARK_EXPORT), {"-o", name, c});
        ASSERT_TRUE(s.waitForFinished(60000));
        ::close(pair[1]);
        EXPECT_EQ(s.exitCode(), 0) << line << ": " << s.readAllStandardError().constData();
        QByteArray got;
        char buf[4096];
        for (ssize_t n; (n = ::read(pair[0], buf, sizeof buf)) > 0;) got.append(buf, n);
        ::close(pair[0]);
        EXPECT_TRUE(isPage(got)) << line << " onto a socket";
    }
    EXPECT_TRUE(QFileInfo(dir.path("to-stdout")).isSymLink());
}

// Endless input and too little memory end with one line and status 1, under
// a memory limit on the child so that the machine is never short.
TEST(ExportCommand, EndlessInputAndLowMemoryEndWithAMessage) {
    TempDir dir;
    // The input limit is a quarter of the memory the process may use.
    const Result zero = run({"--highlighter", "C", "/dev/zero"}, rlim_t(400) << 20);
    EXPECT_EQ(zero.status, 1);
    EXPECT_EQ(zero.err, "quillmark-export: /dev/zero is too large (more than 100 MB)\n");

    // Within the input limit, but the RTF of it does not fit.
    QByteArray dense;
    while (dense.size() < (16 << 20)) dense += "int a=b+c*d-e/f;x[1]=\"s\";/*c*/\n";
    const QString big = dir.write("dense.c", dense);
    const Result oom = run({"--format", "rtf", "-o", dir.path("out.rtf"), big}, rlim_t(100) << 20);
    EXPECT_EQ(oom.status, 1);
    EXPECT_EQ(oom.err, "quillmark-export: out of memory\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dense.c"}) << "no output left";
    EXPECT_EQ(run({"--format", "rtf", "-o", dir.path("out.rtf"), big}).status, 0) << "fits without the limit";
}

// An output that is the input itself, under any name, would replace the
// source with its export: refused, and the source stays as it was.
TEST(ExportCommand, OutputThatIsTheInputIsRefused) {
    TempDir dir;
    const QByteArray source = "int x;\n";
    const QString c = dir.write("a.c", source);
    ASSERT_TRUE(QFile::link(c, dir.path("link.c")));
    ASSERT_EQ(::link(QFile::encodeName(c).constData(), QFile::encodeName(dir.path("hard.c")).constData()), 0);
    for (const QString& out : {c, dir.path("link.c"), dir.path("hard.c"), dir.path("./../") +
                                   QFileInfo(dir.path()).fileName() + "/a.c"}) {
        const Result r = run({"-o", out, c});
        EXPECT_EQ(r.status, 1) << out.toStdString();
        EXPECT_TRUE(r.err.startsWith("quillmark-export: " + out.toUtf8() + " is the input file")) << r.err.constData();
        EXPECT_EQ(r.err.count('\n'), 1);
        EXPECT_EQ(dir.read(c), source);
    }
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.sort();
    EXPECT_EQ(left, (QStringList{"a.c", "hard.c", "link.c"})) << "nothing else written";
}

// Names that are not UTF-8 (Latin-1 archives) are read and written as the
// very bytes given; no look-alike file appears.
TEST(ExportCommand, NamesThatAreNotUtf8AreTheFilesNamed) {
    TempDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const int fd = ::open((folder + "/caf\xe9.c").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "int x;\n", 7), 7);
    ::close(fd);
    // The bytes are made by printf, so that no conversion of ours comes between.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("/bin/sh"), {"-c", "exec \"$0\" -o \"$(printf 'out\\351.html')\" \"$(printf 'caf\\351.c')\"",
                                        QStringLiteral(QUILLMARK_EXPORT)});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    struct stat st {};
    ASSERT_EQ(::stat((folder + "/out\xe9.html").constData(), &st), 0) << "written under the name given";
    EXPECT_GT(st.st_size, 0);
    EXPECT_EQ(dir.rawNames(), (QList<QByteArray>{"caf\xe9.c", "out\xe9.html"})) << "nothing else written";

    p.start(QStringLiteral("/bin/sh"), {"-c", "exec \"$0\" \"$(printf 'gone\\351.c')\"", QStringLiteral(QUILLMARK_EXPORT)});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardError(), "quillmark-export: cannot read gon" "e\xc3\xa9.c: No such file or directory\n")
        << "shown readably, with the reason";
}

// Reading a FIFO is a legitimate input.
TEST(ExportCommand, ReadsFromAFifo) {
    TempDir dir;
    const QByteArray fifo = QFile::encodeName(dir.path("in.c"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QProcess p;
    p.start(QStringLiteral(QUILLMARK_EXPORT), {dir.path("in.c")});
    ASSERT_TRUE(p.waitForStarted());
    const int writer = ::open(fifo.constData(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "int x; /* y */\n", 15), 15);
    ::close(writer);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains("/* y */"));
}

}  // namespace
