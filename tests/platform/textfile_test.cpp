#include "TempDir.h"
#include "platform/textfile/CodePage.h"
#include "platform/textfile/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray save(const QByteArray& text, bool crlf) { return withLineBreaks(text.constData(), std::size_t(text.size()), crlf); }

TEST(LineBreaks, EveryLineEndsWithTheChosenBreak) {
    struct Case {
        QByteArray in;
        bool crlf;
        QByteArray out;
    };
    const Case cases[] = {
        {"", false, ""},
        {"", true, ""},
        {"abc", false, "abc\n"},
        {"abc", true, "abc\r\n"},
        {"a\r\nb\n", false, "a\nb\n"},
        {"a\nb", true, "a\r\nb\r\n"},
        {"\n", true, "\r\n"},
        {"a\n\n", false, "a\n\n"},
        {"a\rb", false, "a\rb\n"},          // a lone CR is a byte of its line
        {"a\r\r\nb", true, "a\r\r\nb\r\n"},  // only the CR right before LF belongs to the break
        {QByteArray("x\0y\n\xff\xfe", 6), false, QByteArray("x\0y\n\xff\xfe\n", 7)},
    };
    for (const Case& c : cases) EXPECT_EQ(save(c.in, c.crlf), c.out) << c.in.toHex().constData();

    EXPECT_TRUE(containsCrLf("a\nb\r\n", 5));
    EXPECT_FALSE(containsCrLf("a\rb\n", 4));
    EXPECT_FALSE(containsCrLf("\r", 1));
}

TEST(LineBreaks, LongLinesCrossChunkBoundaries) {
    QByteArray text(3 << 20, 'x');
    text[1 << 20] = '\n';
    text += "\ntail";
    const QByteArray out = save(text, true);
    QByteArray expected = text;
    expected.replace("\n", "\r\n");
    expected += "\r\n";
    EXPECT_EQ(out, expected);
}

TEST(CodePages, DetectsUtf8Strictly) {
    struct Case {
        QByteArray bytes;
        CodePage page;
    };
    const Case cases[] = {
        {"", CodePage::Utf8},
        {"plain ascii text that is long enough for the fast path", CodePage::Utf8},
        {"gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80", CodePage::Utf8},
        {"caf\xE9", CodePage::Windows1252},
        {"\xC0\xAF", CodePage::Windows1252},          // overlong
        {"\xED\xA0\x80", CodePage::Windows1252},      // surrogate
        {"\xF4\x90\x80\x80", CodePage::Windows1252},  // beyond U+10FFFF
        {"ends in a lead byte \xE2\x82", CodePage::Windows1252},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detectCodePage(c.bytes.constData(), std::size_t(c.bytes.size())), c.page) << c.bytes.toHex().constData();
    EXPECT_EQ(decode1252("\x80\x99\xE9\x81"), QString::fromUtf8("€™é\u0081"));
    EXPECT_EQ(encode1252(QString::fromUtf8("€™é\u0081Ω")), QByteArray("\x80\x99\xE9\x81?"));
}

TEST(TextFile, LoadReportsItsLineBreakStyle) {
    TempDir dir;
    const LoadedText crlf = loadTextFile(dir.write("a.txt", "one\r\ntwo\n"));
    EXPECT_TRUE(crlf.crlf);
    EXPECT_EQ(crlf.bytes.view(), "one\r\ntwo\n");
    EXPECT_FALSE(loadTextFile(dir.write("b.txt", "one\ntwo")).crlf);
    EXPECT_FALSE(loadTextFile(dir.write("c.txt", "")).crlf);
}

TEST(TextFile, UnreadablePathsRaiseTheOpenError) {
    TempDir dir;
    QDir().mkpath(dir.path("folder"));
    for (const QString& path : {dir.path("missing.txt"), dir.path("folder")}) {
        try {
            loadTextFile(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::Open);
            EXPECT_EQ(e.path(), path);
        }
    }
}

TEST(TextFile, BinaryBytesSurviveLoadAndSave) {
    TempDir dir;
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    bytes += "\r\nlast line without break";
    const QString path = dir.write("bin.dat", bytes);
    const LoadedText loaded = loadTextFile(path);
    saveTextFile(path, loaded.bytes.data(), std::size_t(loaded.bytes.size()), loaded.crlf);
    // Only the line-end rule applies: LF becomes CR LF and the last line is terminated.
    QByteArray expected = bytes;
    expected.replace(10, 1, "\r\n");
    expected += "\r\n";
    EXPECT_EQ(dir.read(path), expected);
}

void expectCreateError(const std::function<void()>& call) {
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::Create);
    }
}

TEST(TextFile, FailedSavesLeaveEverythingAsItWas) {
    TempDir dir;
    QDir().mkpath(dir.path("folder"));
    expectCreateError([&] { saveTextFile(dir.path("folder"), "x", 1, false); });
    expectCreateError([&] { saveTextFile(dir.path("no/such/dir/a.txt"), "x", 1, false); });
    EXPECT_TRUE(QFileInfo(dir.path("folder")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"folder"});
}

// A full disk, simulated by a file-size limit that holds for root too.
TEST(TextFile, FullDiskKeepsTheOldBytes) {
    TempDir dir;
    const QByteArray old = "the old contents\n";
    const QString path = dir.write("doc.txt", old);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const QByteArray big(100000, 'n');
        try {
            saveTextFile(path, big.constData(), std::size_t(big.size()), false);
        } catch (const FileError&) {
            _exit(7);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the failure was not reported";
    EXPECT_EQ(dir.read(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.txt"}) << "a temporary file was left";
}

TEST(TextFile, SaveKeepsModeLinksAndHardLinks) {
    TempDir dir;
    const QString path = dir.write("mode.txt", "old\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    saveTextFile(path, "new", 3, false);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.read(path), QByteArray("new\n"));

    const QString target = dir.write("target.txt", "old\n");
    const QString link = dir.path("link.txt");
    ASSERT_TRUE(QFile::link(target, link));
    saveTextFile(link, "via link", 8, false);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(dir.read(target), QByteArray("via link\n"));

    const QString first = dir.write("first.txt", "old\n");
    const QString second = dir.path("second.txt");
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    saveTextFile(second, "shared", 6, true);
    EXPECT_EQ(dir.read(first), QByteArray("shared\r\n"));
    EXPECT_EQ(dir.read(second), QByteArray("shared\r\n"));
}

TEST(TextFile, DanglingLinkCreatesItsTarget) {
    TempDir dir;
    const QString link = dir.path("dangling.txt");
    ASSERT_TRUE(QFile::link(dir.path("created.txt"), link));
    saveTextFile(link, "x", 1, false);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(dir.read("created.txt"), QByteArray("x\n"));
}

}  // namespace

namespace {

// A big file is read whole, whatever lies near the 4 MB mark: the bytes, the
// line-break style and the code page come out as for a small one.
TEST(TextFile, BigFilesKeepStyleAndCodePage) {
    TempDir dir;
    constexpr int kMark = 4 << 20;
    struct Case {
        QByteArray tail;  // placed to straddle the 4 MB mark
        bool crlf;
        CodePage page;
    };
    const Case cases[] = {
        {"\r\n", true, CodePage::Utf8},
        {"\xE2\x82\xAC", false, CodePage::Utf8},
        {"\xF0\x9F\x98\x80", false, CodePage::Utf8},
        {"\xE2\x82", false, CodePage::Windows1252},
    };
    for (const Case& c : cases) {
        for (int offset = 1; offset < c.tail.size(); ++offset) {
            QByteArray bytes(kMark - offset, 'a');
            bytes += c.tail;
            bytes += "\n" + QByteArray(100, 'b');
            const LoadedText whole = loadTextFile(dir.write("big.txt", bytes));
            EXPECT_TRUE(whole.bytes.view() == std::string_view(bytes.constData(), std::size_t(bytes.size())));
            EXPECT_EQ(whole.crlf, c.crlf) << c.tail.toHex().constData() << " offset " << offset;
            EXPECT_EQ(whole.codePage, c.page) << c.tail.toHex().constData() << " offset " << offset;
        }
    }
}

TEST(ByteBuffer, KeepsItsBytesWhileGrowingAndMoving) {
    ByteBuffer buf, other;
    EXPECT_TRUE(buf.view().empty());
    std::string expected, otherExpected;
    // Small appends and big ones, across many regrowths and the huge-page size:
    // first one buffer alone, then two growing in turn, which block each
    // other's room and so move.
    auto piece = [](int i) {
        return i % 7 == 0 ? std::string(std::size_t(300000 + i), char('a' + i % 26)) : std::to_string(i);
    };
    for (int i = 0; buf.size() < (9u << 20); ++i) {
        buf.append(piece(i));
        expected += piece(i);
    }
    for (int i = 0; other.size() < (9u << 20); ++i) {
        other.append(piece(i));
        otherExpected += piece(i);
        buf.append(piece(i));
        expected += piece(i);
    }
    EXPECT_TRUE(other.view() == otherExpected);
    // A big buffer starts at a huge-page boundary: unaligned, it gets no huge
    // pages, and writing it out costs several times as much.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buf.data()) % (2u << 20), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(other.data()) % (2u << 20), 0u);
    buf.push_back('!');
    expected += '!';
    ByteBuffer moved(std::move(buf));
    EXPECT_TRUE(moved.view() == expected);
    EXPECT_TRUE(buf.empty());
    buf = std::move(moved);
    EXPECT_TRUE(buf.view() == expected);
    buf.clear();
    buf.append("again");
    EXPECT_TRUE(buf.view() == "again");
}

}  // namespace
