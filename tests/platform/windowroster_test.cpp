// Instances find where the others' windows stand; what a process that is gone left is ignored and removed.
#include "TempDir.h"
#include "platform/session/ProcessIdentity.h"
#include "platform/session/WindowRoster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeEntry(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(WindowRoster, ListsLiveOthersNotItselfAndDropsWhatTheGoneLeft) {
    TempDir dir;
    const QString folder = dir.path("windows");
    QDir().mkpath(folder);
    // The test's parent stands in for another instance; a reused pid and a
    // damaged file stand for instances that are gone.
    const platform::ProcessIdentity parent = platform::ProcessIdentity::ofPid(::getppid());
    ASSERT_NE(parent.pid, 0);
    writeEntry(folder + '/' + QString::number(parent.pid), parent.toText() + "\n300 200\n");
    platform::ProcessIdentity reused = parent;
    reused.pid = 999999999;  // beyond any pid the kernel gives
    writeEntry(folder + "/999999999", reused.toText() + "\n91 100\n");
    writeEntry(folder + "/999999998", "garbage");

    platform::WindowRoster roster(folder);
    roster.publish({91, 100});
    EXPECT_EQ(roster.others(), QList<QPoint>{QPoint(300, 200)});
    const QString own = folder + '/' + QString::number(::getpid());
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_FALSE(QFile::exists(folder + "/999999999"));
    EXPECT_FALSE(QFile::exists(folder + "/999999998"));

    roster.publish({120, 130});
    platform::WindowRoster other(folder);
    EXPECT_EQ(other.others(), QList<QPoint>{QPoint(300, 200)}) << "one process, one window: its own entry is skipped";
    roster.withdraw();
    EXPECT_FALSE(QFile::exists(own));
}

// The roster is not trusted blindly: a folder that is a link, files not
// named as entries, entries that are links or FIFOs are neither read,
// written nor removed, and nothing there makes it wait.
TEST(WindowRoster, TouchesOnlyItsOwnRegularEntriesInItsOwnFolder) {
    TempDir dir;
    const QString docs = dir.path("docs");
    QDir().mkpath(docs);
    const platform::ProcessIdentity parent = platform::ProcessIdentity::ofPid(::getppid());
    const QString parentName = QString::number(parent.pid);
    writeEntry(docs + "/notes.txt", "mine\n");
    writeEntry(docs + "/12345", "a file of the user's named like an entry\n");

    // The roster folder is a link to the user's documents: nothing in them goes.
    ASSERT_TRUE(QFile::link(docs, dir.path("linked")));
    platform::WindowRoster linked(dir.path("linked"));
    EXPECT_TRUE(linked.others().isEmpty());
    linked.publish({1, 2});
    linked.withdraw();
    QStringList left = QDir(docs).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"12345", "notes.txt"}));

    // The real folder: unknown files stay; links and FIFOs named as entries
    // are not followed, not read and not removed.
    const QString folder = dir.path("windows");
    ASSERT_TRUE(QDir().mkdir(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    writeEntry(folder + "/README", "unknown\n");
    writeEntry(folder + "/" + parentName + ".txt", parent.toText() + "\n5 5\n");
    const QString target = dir.path("target");
    writeEntry(target, parent.toText() + "\n7 7\n");
    ASSERT_TRUE(QFile::link(target, folder + "/" + parentName));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/777777777").constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.path("fifo"), folder + "/777777776"));
    platform::WindowRoster roster(folder);
    EXPECT_TRUE(roster.others().isEmpty()) << "a link is no entry";
    for (const QString name : {QString("README"), parentName + ".txt", parentName, QString("777777777"), QString("777777776")})
        EXPECT_TRUE(QFileInfo(folder + '/' + name).exists() || QFileInfo(folder + '/' + name).isSymLink()) << name.toStdString();

    // Its own entry replaced by a link: publishing replaces the link, the target stays.
    const QString own = folder + '/' + QString::number(::getpid());
    const QString victim = dir.write("victim", "precious\n");
    ASSERT_TRUE(QFile::link(victim, own));
    roster.publish({10, 20});
    EXPECT_EQ(dir.read(victim), QByteArray("precious\n"));
    EXPECT_FALSE(QFileInfo(own).isSymLink());
    EXPECT_EQ(dir.read(target), parent.toText() + "\n7 7\n");

    // A folder others may write to, or one of another user's, is not used.
    const QString open = dir.path("open");
    ASSERT_TRUE(QDir().mkdir(open));
    ::chmod(QFile::encodeName(open).constData(), 0777);
    writeEntry(open + '/' + QString::number(999999999), "garbage");
    platform::WindowRoster shared(open);
    EXPECT_TRUE(shared.others().isEmpty());
    shared.publish({1, 1});
    EXPECT_EQ(QDir(open).entryList(QDir::Files), QStringList{"999999999"});
}

}  // namespace
