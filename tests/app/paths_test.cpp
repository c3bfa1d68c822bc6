// Path helpers: long form, folder and name parts.
#include "TempDir.h"
#include "core/Paths.h"
#include "platform/textfile/FileName.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace core;

namespace {

// Resolving works on the text of the path, so the file at the end, and even a folder in the
// middle, need not exist; only real/sub is created here.
TEST(Paths, LongPathResolvesDotsAndKeepsAMissingTail) {
    TempDir dir;
    QDir().mkpath(dir.path("real/sub"));
    const QString base = dir.path();
    EXPECT_EQ(LongPathOf(base + "/real/./sub/../sub/x.txt"), base + "/real/sub/x.txt");
    // Missing is never created, yet each ".." takes back one name: real/Missing/../.. comes back
    // to the base, the doubled slash counts as one, and real/New File.txt is appended.
    EXPECT_EQ(LongPathOf(base + "/real/Missing/../..//real/New File.txt"), base + "/real/New File.txt");
    EXPECT_EQ(LongPathOf("/"), QStringLiteral("/"));

    // The working folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path("real"));
    // The expected path starts from what Qt reports as the working folder, because the system may
    // spell it differently from dir.path() when a link lies on the way.
    EXPECT_EQ(LongPathOf("sub/a.txt"), QDir::current().absolutePath() + "/sub/a.txt");
    EXPECT_EQ(LongPathOf("../real/b.txt"), QDir::current().absolutePath() + "/b.txt");
    QDir::setCurrent(old);
}

TEST(Paths, LongPathDoesNotResolveLinks) {
    TempDir dir;
    QDir().mkpath(dir.path("target"));
    // Without the link the check below would prove nothing, as a missing name is kept as it stands
    // anyway. With it, a resolving version would answer target/f.txt.
    ASSERT_TRUE(QFile::link(dir.path("target"), dir.path("link")));
    EXPECT_EQ(LongPathOf(dir.path("link/f.txt")), dir.path("link/f.txt"));
}

// Arguments and folders whose names are not UTF-8 keep their bytes, also
// when the long form is made from the working folder.
TEST(Paths, NamesThatAreNotUtf8KeepTheirBytes) {
    TempDir dir;
    // A lone E9 byte is é in Latin-1 but an incomplete sequence in UTF-8. The folder is made and
    // entered with system calls on the raw bytes, so no conversion to QString can alter its name
    // beforehand.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/alt\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    char program[] = "quillmark";
    char latin1[] = "caf\xe9.c";
    char* argv[] = {program, latin1};
    // The program name in argv[0] is left out, so two entries give one argument.
    const QStringList args = argumentsOf(2, argv);
    ASSERT_EQ(args.size(), 1);
    EXPECT_EQ(platform::fileNameBytes(args[0]), QByteArray("caf\xe9.c"));

    const QString old = QDir::currentPath();
    ASSERT_EQ(::chdir(folder.constData()), 0);
    const QString longName = LongPathOf(args[0]);
    EXPECT_EQ(platform::fileNameBytes(longName), folder + "/caf\xe9.c");
    EXPECT_FALSE(pathExists(longName));
    // If open fails, close gets -1 and fails too, so this one check covers both calls.
    ASSERT_EQ(::close(::open((folder + "/caf\xe9.c").constData(), O_WRONLY | O_CREAT, 0644)), 0);
    EXPECT_TRUE(pathExists(longName));
    // EF BF BD is U+FFFD, the replacement character a lossy decoding would put in place of E9.
    // That name must not be taken for the file just created.
    EXPECT_FALSE(pathExists(platform::fileNameOf(folder + "/caf\xef\xbf\xbd.c")));
    // For display the stray byte appears as é, while the path itself keeps the byte.
    EXPECT_EQ(displayNameOf(longName, "Unknown"), QStringLiteral("café.c"));
    QDir::setCurrent(old);
}

TEST(Paths, NamePartsAndFolders) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    };
    // A trailing slash means an empty name and a folder without that slash; only the root keeps
    // its slash as a folder.
    const Case cases[] = {
        {"/home/ann/readme.txt", "readme.txt", "/home/ann"},
        {"/readme.txt", "readme.txt", "/"},
        {"/home/ann/", "", "/home/ann"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileNamePart(c.path), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(folderOf(c.path), QString::fromUtf8(c.folder)) << c.path;
    }
    EXPECT_EQ(displayNameOf("", "Unbekannt"), QStringLiteral("Unbekannt"));
    // A path ending in a slash has no name part, so the fallback text is used just as for an empty
    // path.
    EXPECT_EQ(displayNameOf("/x/", "Unknown"), QStringLiteral("Unknown"));
    EXPECT_EQ(displayNameOf("/x/page.php", "Unknown"), QStringLiteral("page.php"));
    EXPECT_EQ(ShortPathOf("/Program Files/a b.txt"), QStringLiteral("/Program Files/a b.txt"));
}

// A copy installed into a prefix of its own (~/.local/bin beside
// ~/.local/share/applications) runs installed: its files go to the user's
// folders, not beside it, though it may write there. A build tree or a bare
// bin folder keeps them beside itself.
TEST(Paths, WhereTheProgramRunsDecidesWhetherItIsInstalled) {
    TempDir dir;
    const QString entry = QStringLiteral("share/applications/" QUILLMARK_APP_ID ".desktop");
    for (const char* folder : {"local/bin", "local/share/applications", "bare/bin", "build/app", "build/share/applications"})
        QDir().mkpath(dir.path(folder));
    dir.write("local/" + entry, "[Desktop Entry]\n");
    dir.write("build/" + entry, "[Desktop Entry]\n");
    // Neither sign is enough alone: bare/bin has no desktop entry under bare/share, and build/app
    // has one beside it but is not a bin folder. Only local/bin has both, with or without a
    // trailing slash.
    const struct {
        const char* folder;
        bool installed;
    } cases[] = {
        {"local/bin", true},
        {"local/bin/", true},
        {"bare/bin", false},
        {"build/app", false},
    };
    for (const auto& c : cases) {
        const QString folder = dir.path(c.folder);
        EXPECT_EQ(core::isInstalledProgramFolder(folder), c.installed) << c.folder;
        EXPECT_EQ(core::programDataFile(folder, "/home/u/.config", "execute.ini", "/usr/local/bin"),
                  c.installed ? QStringLiteral("/home/u/.config/Quillmark/execute.ini")
                              : QDir::cleanPath(folder) + "/execute.ini")
            << c.folder;
    }
}

}  // namespace
