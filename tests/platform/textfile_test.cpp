// Loading and saving document files: line breaks, code pages, safe saving, stamps.
#include "TempDir.h"
#include "platform/textfile/CodePage.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/SafeFileWriter.h"
#include "platform/textfile/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <thread>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// Collects what a streamed load hands over, and how often it began.
struct CollectingSink : TextSink {
    QByteArray text;
    int begins = 0;
    void begin(std::size_t) override {
        text.clear();
        ++begins;
    }
    void append(const char* data, std::size_t len) override { text.append(data, qsizetype(len)); }
};

}  // namespace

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
            EXPECT_EQ(e.systemError(), path.endsWith("folder") ? EISDIR : ENOENT) << "the reason goes with the error";
        }
    }
}

// Runs body in a child process and waits for it to end: a call that hangs
// fails the test after seconds instead of holding it up for good.
int inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    for (int waited = 0; waited < 1000; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ADD_FAILURE() << "still waiting after 10 s";
    return -1;
}

// Opening never waits: a FIFO is refused at once, with or without a writer,
// and nothing is taken from it.
TEST(TextFile, FifosAreRefusedWithoutWaiting) {
    TempDir dir;
    const QByteArray fifo = QFile::encodeName(dir.path("pipe.c"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const auto refused = [&] {
        CollectingSink sink;
        try {
            streamTextFile(dir.path("pipe.c"), sink);
        } catch (const FileWouldWait& e) {
            return e.kind() == FileError::Kind::Open && sink.begins == 0 ? 0 : 2;
        } catch (...) {
            return 3;
        }
        return 4;
    };
    EXPECT_EQ(inChild(refused), 0) << "no writer";
    const int writer = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "kept", 4), 4);
    EXPECT_EQ(inChild(refused), 0) << "a writer that goes on writing";
    char buf[8] = {};
    EXPECT_EQ(::read(writer, buf, sizeof buf), 4) << "nothing was read from the pipe";
    ::close(writer);
}

// Names that are not UTF-8 (Latin-1 archives) reach exactly their file and
// come back as the same bytes; valid UTF-8 reads as it is.
TEST(FileNames, BytesSurviveTheWayThroughAString) {
    const struct {
        QByteArray bytes;
        QString readable;
    } cases[] = {
        {"caf\xc3\xa9.c", QStringLiteral("café.c")},
        {"/old/caf\xe9.c", QStringLiteral("/old/café.c")},
        {"gr\xc3\xbc\xc3\x9f/caf\xe9/x\xff\xfe", QStringLiteral("grüß/café/xÿþ")},
        {"surrogate \xed\xb0\x80", QStringLiteral("surrogate í°€")},
        {"overlong \xc0\xaf, beyond \xf4\x90\x80\x80", QStringLiteral("overlong À¯, beyond ô\u0090€€")},
        {"cut \xe2\x82", QStringLiteral("cut â‚")},
        {"emoji \xf0\x9f\x98\x80", QStringLiteral("emoji \U0001F600")},
        {"\xef\xbf\xbd", QStringLiteral("\uFFFD")},
    };
    for (const auto& c : cases) {
        const QString name = fileNameOf(c.bytes);
        EXPECT_EQ(fileNameBytes(name), c.bytes) << c.bytes.toHex().constData();
        EXPECT_EQ(readableFileName(name), c.readable) << c.bytes.toHex().constData();
    }
    EXPECT_NE(fileNameOf("caf\xe9.c"), fileNameOf("caf\xef\xbf\xbd.c")) << "not the replacement character's file";
}

TEST(FileNames, LoadSaveAndStampReachTheNamedBytes) {
    TempDir dir;
    const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.c";
    {
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "old\n", 4), 4);
        ::close(fd);
    }
    const QString name = fileNameOf(raw);
    EXPECT_EQ(loadTextFile(name).bytes.view(), std::string_view("old\n"));
    EXPECT_TRUE(fileStamp(name).exists);
    const FileStamp saved = saveTextFile(name, "new", 3, false);
    EXPECT_EQ(saved, fileStamp(name));
    EXPECT_EQ(loadTextFile(name).bytes.view(), std::string_view("new\n"));
    EXPECT_EQ(dir.rawNames(), QList<QByteArray>{"caf\xe9.c"}) << "no second file";
    saveTextFile(fileNameOf(QFile::encodeName(dir.path()) + "/new\xe9.c"), "x", 1, false);
    EXPECT_EQ(dir.rawNames(), (QList<QByteArray>{"caf\xe9.c", "new\xe9.c"})) << "created as named";
}

// Why a file could not be written goes with the error, as the system said it.
TEST(SafeSaving, FailuresCarryTheSystemsReason) {
    TempDir dir;
    QDir().mkpath(dir.path("folder"));
    const struct {
        QString path;
        int error;
    } cases[] = {
        {dir.path("no/such/dir/a.txt"), ENOENT},
        {dir.path("folder"), EISDIR},
        {QStringLiteral("/dev/full"), ENOSPC},
    };
    for (const auto& c : cases) {
        try {
            saveTextFile(c.path, "x", 1, false);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::Create);
            EXPECT_EQ(e.systemError(), c.error) << c.path.toStdString() << ": " << std::strerror(e.systemError());
        }
    }
    if (::geteuid() == 0) {
        std::printf("read-only file: skipped, root may write any file\n");
        return;
    }
    const QString readOnly = dir.write("ro.txt", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    try {
        saveTextFile(readOnly, "x", 1, false);
        ADD_FAILURE() << "read-only file written";
    } catch (const FileError& e) {
        EXPECT_EQ(e.systemError(), EACCES);
    }
}

// A real full disk (a small tmpfs): the reason is the system's, the old file stays.
TEST(SafeSaving, FullFileSystemSaysSo) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    const QByteArray mount = QFile::encodeName(dir.path());
    if (::system(("mount -t tmpfs -o size=64k tmpfs '" + mount + "'").constData()) != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    const QString path = dir.write("doc.txt", "old\n");
    const QByteArray big(256 << 10, 'x');
    try {
        saveTextFile(path, big.constData(), std::size_t(big.size()), false);
        ADD_FAILURE() << "written to a full disk";
    } catch (const FileError& e) {
        EXPECT_EQ(e.systemError(), ENOSPC) << std::strerror(e.systemError());
    }
    EXPECT_EQ(dir.read(path), QByteArray("old\n"));
    EXPECT_EQ(::system(("umount '" + mount + "'").constData()), 0);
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

// A full disk, simulated by a file-size limit that holds for root too: the
// old bytes stay (a file with a second link is rewritten in place, and put
// back), and neither a temporary file nor a copy of the old bytes is left.
TEST(TextFile, FullDiskKeepsTheOldBytes) {
    for (const bool linked : {false, true}) {
        TempDir dir;
        const QByteArray old = "the old contents\n";
        const QString path = dir.write("doc.txt", old);
        QStringList files{"doc.txt"};
        if (linked) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.path("other.txt")).constData()), 0);
            files << "other.txt";
        }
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
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files) << "a temporary file was left";
        EXPECT_TRUE(oldCopiesOf(path).isEmpty());
    }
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

namespace {

// Saving onto what is not a regular file: a FIFO or device is written into,
// never replaced; a socket cannot be written and stays; a folder or a link
// loop is refused.
TEST(SafeSaving, OddTargetsAreWrittenIntoOrRefused) {
    TempDir dir;
    const QByteArray fifo = QFile::encodeName(dir.path("fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    {
        const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        saveTextFile(dir.path("fifo"), "to the reader", 13, false);
        char buf[64] = {};
        EXPECT_EQ(::read(reader, buf, sizeof buf), 14);
        EXPECT_STREQ(buf, "to the reader\n");
        ::close(reader);
    }
    // Nobody reading: an error at once instead of a hang.
    expectCreateError([&] { saveTextFile(dir.path("fifo"), "x", 1, false); });

    if (::geteuid() == 0) {
        // A device node of our own (a copy of /dev/null), never one of the system's.
        const QByteArray null = QFile::encodeName(dir.path("null"));
        ASSERT_EQ(::mknod(null.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        saveTextFile(dir.path("null"), "gone", 4, false);
    }

    const QString socketPath = dir.path("socket");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, QFile::encodeName(socketPath).constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    expectCreateError([&] { saveTextFile(socketPath, "x", 1, false); });
    ::close(sock);

    ASSERT_TRUE(QFile::link(dir.path("l2"), dir.path("l1")));
    ASSERT_TRUE(QFile::link(dir.path("l1"), dir.path("l2")));
    expectCreateError([&] { saveTextFile(dir.path("l1"), "x", 1, false); });

    auto typeOf = [&](const char* name) {
        struct stat st {};
        ::lstat(QFile::encodeName(dir.path(name)).constData(), &st);
        return st.st_mode & S_IFMT;
    };
    EXPECT_EQ(typeOf("fifo"), unsigned(S_IFIFO));
    if (::geteuid() == 0) {
        EXPECT_EQ(typeOf("null"), unsigned(S_IFCHR));
    }
    EXPECT_EQ(typeOf("socket"), unsigned(S_IFSOCK));
    EXPECT_EQ(typeOf("l1"), unsigned(S_IFLNK));
    EXPECT_EQ(typeOf("l2"), unsigned(S_IFLNK));
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected{"fifo", "l1", "l2", "socket"};
    if (::geteuid() == 0) expected << "null";
    expected.sort();
    EXPECT_EQ(left, expected) << "nothing else was created";
}

// The window notices another program's changes by the stamp taken at the load
// or the save.
TEST(SafeSaving, StampsShowChangesByOthers) {
    TempDir dir;
    const QString path = dir.write("doc.txt", "one\n");
    const LoadedText loaded = loadTextFile(path);
    EXPECT_TRUE(loaded.stamp.exists);
    EXPECT_FALSE(changedOnDisk(path, loaded.stamp));

    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("appended by a shell\n");
    }
    EXPECT_TRUE(changedOnDisk(path, loaded.stamp));

    const FileStamp saved = saveTextFile(path, "two", 3, false);
    EXPECT_FALSE(changedOnDisk(path, saved));
    EXPECT_EQ(saved, fileStamp(path));

    // Same size, the modification time put back (touch -r): the change time tells.
    {
        const FileStamp before = fileStamp(path);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        usleep(20000);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TWO\n");
        f.close();
        const timespec back[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), back, 0), 0);
        EXPECT_TRUE(changedOnDisk(path, before));
    }
    const FileStamp resaved = saveTextFile(path, "two", 3, false);
    EXPECT_EQ(resaved, fileStamp(path)) << "the stamp is taken after the rename";

    // Same size, only the time differs.
    timespec times[2] = {{0, UTIME_OMIT}, {12345, 678}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_TRUE(changedOnDisk(path, saved));

    // Replaced by another file of the same size and time.
    const FileStamp before = fileStamp(path);
    const QString other = dir.write("other.txt", "TWO\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_TRUE(changedOnDisk(path, before));

    QFile::remove(path);
    EXPECT_TRUE(changedOnDisk(path, before));
    EXPECT_FALSE(fileStamp(path).exists);
}

TEST(TextFile, EndlessInputStopsAtItsLimit) {
    TempDir dir;
    const QString path = dir.write("eleven.txt", "0123456789\n");
    EXPECT_EQ(loadTextFile(path, 11).bytes.size(), 11u);
    for (const QString& p : {path, QStringLiteral("/dev/zero")}) {
        try {
            loadTextFile(p, 10);
            ADD_FAILURE() << p.toStdString();
        } catch (const FileTooLarge& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::Open);
            EXPECT_EQ(e.limit(), 10u);
        }
    }
}

QByteArray linesOf(char c, int bytes) {
    QByteArray line(99, c);
    line += '\n';
    QByteArray out;
    out.reserve(bytes);
    while (out.size() < bytes) out += line;
    return out;
}

// Someone the child process becomes for a save.
struct Identity {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// Starts saving `bytes` to path in a child process, as another user when
// given; the child ends with 0 on success and 7 on FileError.
pid_t startSave(const QString& path, const QByteArray& bytes, bool crlf, const Identity* as = nullptr) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (as && (::setgroups(as->groups.size(), as->groups.data()) != 0 || ::setresgid(as->gid, as->gid, as->gid) != 0 ||
               ::setresuid(as->uid, as->uid, as->uid) != 0))
        _exit(99);
    try {
        saveTextFile(path, bytes.constData(), std::size_t(bytes.size()), crlf);
    } catch (const FileError&) {
        _exit(7);
    }
    _exit(0);
}

int finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct stat statOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

void chown(const QString& path, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The cache folder for copies that cannot go beside their file, for one test.
class CacheHome {
public:
    explicit CacheHome(const QString& path) : old_(qgetenv("XDG_CACHE_HOME")) {
        QDir().mkpath(path);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path));
    }
    ~CacheHome() {
        if (old_.isNull()) qunsetenv("XDG_CACHE_HOME");
        else qputenv("XDG_CACHE_HOME", old_);
    }

private:
    QByteArray old_;
};

constexpr uid_t kOwner = 42001, kOther = 42002;
constexpr gid_t kGroup = 42100, kOtherGroup = 42102;

// A save killed at any moment leaves the old bytes, the new ones, or torn
// bytes beside a complete copy of the old ones. In-place saves: a file with
// several links (copy beside it) and, as another user, a file in a folder that
// user may not write (copy in the cache folder).
TEST(SafeSaving, KilledInPlaceSaveLeavesOldOrNewOrACopy) {
    const QByteArray old = linesOf('o', 24 << 20);
    const QByteArray fresh = linesOf('n', 24 << 20);
    const QByteArray written = withLineBreaks(fresh.constData(), std::size_t(fresh.size()), true);
    for (const bool asOther : {false, true}) {
        if (asOther && ::geteuid() != 0) continue;
        TempDir dir;
        QString path = dir.write("doc.txt", old);
        const Identity other{kOther, kOtherGroup, {}};
        const QString cache = dir.path("cache");
        const CacheHome cacheHome(cache);
        if (asOther) {
            chown(dir.path(), 0, 0, 0755);
            QDir().mkpath(dir.path("folder"));
            path = dir.path("folder/doc.txt");
            ASSERT_TRUE(QFile::rename(dir.path("doc.txt"), path));
            chown(dir.path("folder"), kOwner, kGroup, 0755);
            chown(path, kOwner, kGroup, 0666);
            chown(cache, kOther, kOtherGroup, 0700);
        } else {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.path("link.txt")).constData()), 0);
        }
        int torn = 0;
        for (const int delayUs : {0, 0, 0, 3000, 30000}) {
            const pid_t pid = startSave(path, fresh, true, asOther ? &other : nullptr);
            ASSERT_GT(pid, 0);
            // Wait until the rewrite has begun, then kill.
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            char first = 'o';
            for (int spins = 0; first == 'o' && spins < 20000000; ++spins) {
                if (::pread(fd, &first, 1, 0) != 1) break;
                int status = 0;
                if (spins % 1024 == 0 && waitpid(pid, &status, WNOHANG) == pid) {
                    first = 'x';
                    break;
                }
            }
            ::close(fd);
            if (delayUs) ::usleep(delayUs);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);

            const QByteArray now = TempDir().read(path);
            const QStringList copies = oldCopiesOf(path);
            if (now != old && now != written) {
                ++torn;
                EXPECT_EQ(copies.size(), 1) << "torn without a copy of the old bytes, delay " << delayUs;
            }
            for (const QString& copy : copies) {
                EXPECT_TRUE(TempDir().read(copy) == old) << "an incomplete copy " << copy.toStdString();
                EXPECT_EQ(copy.startsWith(cache), asOther) << copy.toStdString();
                QFile::remove(copy);
            }
            // Back to the old bytes for the next round.
            const int w = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
            ASSERT_EQ(::write(w, old.constData(), std::size_t(old.size())), old.size());
            ::close(w);
        }
        std::printf("%s: %d of 5 kills tore the file\n", asOther ? "as another user" : "hard link", torn);

        // Finished saves leave no copy.
        ASSERT_EQ(finish(startSave(path, fresh, true, asOther ? &other : nullptr)), 0);
        EXPECT_TRUE(TempDir().read(path) == written);
        EXPECT_TRUE(oldCopiesOf(path).isEmpty());
        EXPECT_TRUE(QDir(cache + "/Quillmark/old-copies").isEmpty());
    }
}

// Other users' files, saved by a user who may write them but not replace
// them: written in place, keeping their owner. Needs root to set the scene.
TEST(SafeSaving, OtherUsersFilesKeepTheirOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
    const Identity member{kOther, kOtherGroup, {kGroup}};
    struct Case {
        const char* what;
        uid_t folderOwner;
        mode_t folderMode;
        mode_t fileMode;
        int status;  // of the save
    };
    const Case cases[] = {
        {"sticky folder, group-writable file", 0, 01777, 0664, 0},
        {"group-writable folder", kOwner, 0775, 0664, 0},
        {"folder we may not write", kOwner, 0755, 0666, 0},
        {"file we may not write", kOwner, 0777, 0644, 7},
    };
    for (const Case& c : cases) {
        TempDir dir;
        chown(dir.path(), 0, 0, 0755);
        QDir().mkpath(dir.path("folder"));
        chown(dir.path("folder"), c.folderOwner, kGroup, c.folderMode);
        const QString path = dir.write("folder/doc.txt", "old\n");
        chown(path, kOwner, kGroup, c.fileMode);
        const CacheHome cacheHome(dir.path("cache"));
        chown(dir.path("cache"), kOther, kOtherGroup, 0700);
        const struct stat before = statOf(path);

        EXPECT_EQ(finish(startSave(path, "new", false, &member)), c.status) << c.what;
        const struct stat after = statOf(path);
        EXPECT_EQ(dir.read(path), c.status == 0 ? QByteArray("new\n") : QByteArray("old\n")) << c.what;
        EXPECT_EQ(after.st_uid, kOwner) << c.what;
        EXPECT_EQ(after.st_gid, kGroup) << c.what;
        EXPECT_EQ(after.st_mode & 07777, c.fileMode) << c.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_TRUE(oldCopiesOf(path).isEmpty()) << c.what;
        EXPECT_EQ(QDir(dir.path("folder")).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"}) << c.what;
    }
}

}  // namespace

TEST(CodePages, Utf8ValidatorAgreesWithTheWholeCheckAcrossEverySplit) {
    const QByteArray samples[] = {
        "plain", "\xc3\xa9t\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80!", "\xc3", "\xe2\x82", "a\xff", "\xed\xa0\x80",
        "\xf4\x90\x80\x80", "\xe0\x80\xaf", "\xc3\xa9\xc3",
    };
    for (const QByteArray& s : samples) {
        const bool whole = isValidUtf8(s.constData(), std::size_t(s.size()));
        for (qsizetype cut = 0; cut <= s.size(); ++cut) {
            Utf8Validator v;
            v.feed(s.constData(), std::size_t(cut));
            v.feed(s.constData() + cut, std::size_t(s.size() - cut));
            EXPECT_EQ(v.complete(), whole) << s.toHex().constData() << " cut at " << cut;
        }
    }
}

TEST(CodePages, Windows1252ToUtf8AndBackForEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    std::string utf8(std::size_t(all.size()) * 3, '\0');
    utf8.resize(utf8Of1252(all.constData(), std::size_t(all.size()), utf8.data()));
    EXPECT_EQ(QString::fromStdString(utf8), decode1252(all));
    EXPECT_TRUE(fitsWindows1252(utf8.data(), utf8.size()));
    std::string back(utf8.size(), '\0');
    std::size_t consumed = 0;
    back.resize(win1252OfUtf8(utf8.data(), utf8.size(), back.data(), consumed));
    EXPECT_EQ(consumed, utf8.size());
    EXPECT_EQ(QByteArray::fromStdString(back), all);
    // What the code page cannot hold stops the conversion there.
    for (const char* foreign : {"ab\xc5\x82", "ab\xe4\xb8\xad", "ab\xf0\x9f\x98\x80", "ab\xc2\x80", "ab\xff"}) {
        const std::string s(foreign);
        EXPECT_FALSE(fitsWindows1252(s.data(), s.size())) << foreign;
        win1252OfUtf8(s.data(), s.size(), back.data(), consumed);
        EXPECT_EQ(consumed, 2u) << foreign;
    }
}

TEST(TextFile, StreamsPiecesAndDecidesOnTheWholeFile) {
    TempDir dir;
    const std::size_t piece = 1 << 20;
    // From the first byte above ASCII the rest of the file is read ahead to
    // decide, so the sink gets everything once (begins once).
    struct Case {
        const char* what;
        QByteArray bytes;
        CodePage page;
        bool crlf;
        int begins;
    };
    QByteArray crAcross(qsizetype(piece) + 10, 'x');
    crAcross[qsizetype(piece) - 1] = '\r';  // CR ending one piece, LF starting the next
    crAcross[qsizetype(piece)] = '\n';
    QByteArray cutSequence(qsizetype(piece) + 10, 'y');
    cutSequence.replace(qsizetype(piece) - 1, 2, "\xc3\xa9");  // é cut between two pieces
    QByteArray lateLatin1 = cutSequence;
    lateLatin1.append("caf\xe9\n");  // not UTF-8 after valid UTF-8 in an earlier piece
    QByteArray earlyLatin1(qsizetype(piece) + 10, 'z');
    earlyLatin1.append("caf\xe9\n");  // ASCII before
    const Case cases[] = {
        {"empty", "", CodePage::Utf8, false, 1},
        {"utf-8", "gr\xc3\xbc\xc3\x9f\r\n", CodePage::Utf8, true, 1},
        {"cr lf across pieces", crAcross, CodePage::Utf8, true, 1},
        {"sequence across pieces", cutSequence, CodePage::Utf8, false, 1},
        {"windows-1252 late", lateLatin1, CodePage::Windows1252, false, 1},
        {"windows-1252 after ascii", earlyLatin1, CodePage::Windows1252, false, 1},
        {"cut short at the end", "ab\xe2\x82", CodePage::Windows1252, false, 1},
    };
    for (const Case& c : cases) {
        const QString path = dir.write("s.txt", c.bytes);
        CollectingSink sink;
        const TextFileInfo info = streamTextFile(path, sink);
        EXPECT_EQ(info.codePage, c.page) << c.what;
        EXPECT_EQ(info.crlf, c.crlf) << c.what;
        EXPECT_EQ(sink.begins, c.begins) << c.what;
        const QByteArray expected = c.page == CodePage::Utf8 ? c.bytes : decode1252(c.bytes).toUtf8();
        EXPECT_TRUE(sink.text == expected) << c.what;
        const LoadedText whole = loadTextFile(path);
        EXPECT_EQ(whole.codePage, info.codePage) << c.what << ": decided as a whole read decides";
        EXPECT_EQ(whole.crlf, info.crlf) << c.what;
    }
    // A device is read whole first, then handed over once.
    CollectingSink sink;
    EXPECT_THROW(streamTextFile(QStringLiteral("/dev/zero"), sink, 1 << 20), FileTooLarge);
    EXPECT_EQ(sink.begins, 0);
    EXPECT_THROW(streamTextFile(dir.write("big.txt", QByteArray(100, 'x')), sink, 99), FileTooLarge);
    EXPECT_THROW(streamTextFile(dir.path("missing.txt"), sink), FileError);
}

TEST(TextFile, SavesUtf8TextAsWindows1252OrRefusesWithoutWriting) {
    TempDir dir;
    const QString path = dir.write("w.txt", "old\r\n");
    // The editor's UTF-8, written as Windows-1252: each character its byte,
    // the five bytes without one from their C1 controls.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') all.append(char(b));
    // A long line is converted in slices: its euro sign straddles the first edge.
    const QByteArray tail = QByteArray((1 << 20) - 1, 'x') + "\xe2\x82\xac" + QByteArray(2 << 20, 'y');
    const QByteArray utf8 = decode1252(all).toUtf8() + "\n" + tail;
    saveTextFile(path, utf8.constData(), std::size_t(utf8.size()), true, CodePage::Windows1252);
    const QByteArray written = all + "\r\n" + QByteArray((1 << 20) - 1, 'x') + "\x80" + QByteArray(2 << 20, 'y') + "\r\n";
    EXPECT_TRUE(dir.read("w.txt") == written);
    const QByteArray foreign = "caf\xc3\xa9 \xe4\xb8\xad\n";
    try {
        saveTextFile(path, foreign.constData(), std::size_t(foreign.size()), false, CodePage::Windows1252);
        ADD_FAILURE() << "no error";
    } catch (const Unencodable1252& e) {
        EXPECT_EQ(e.character, QString::fromUtf8("中"));
    }
    EXPECT_TRUE(dir.read("w.txt") == written) << "the old file stays";
}
