// Instances find where the others' windows stand; what a process that is gone left is ignored and removed.
#include "TempDir.h"
#include "platform/session/ProcessIdentity.h"
#include "platform/session/WindowRoster.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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
    writeEntry(folder + "/other", parent.toText() + "\n300 200\n");
    platform::ProcessIdentity reused = parent;
    reused.startTime = 1;
    writeEntry(folder + "/reused", reused.toText() + "\n91 100\n");
    writeEntry(folder + "/damaged", "garbage");

    platform::WindowRoster roster(folder);
    roster.publish({91, 100});
    EXPECT_EQ(roster.others(), QList<QPoint>{QPoint(300, 200)});
    const QString own = folder + '/' + QString::number(::getpid());
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_FALSE(QFile::exists(folder + "/reused"));
    EXPECT_FALSE(QFile::exists(folder + "/damaged"));

    roster.publish({120, 130});
    platform::WindowRoster other(folder);
    EXPECT_EQ(other.others(), QList<QPoint>{QPoint(300, 200)}) << "one process, one window: its own entry is skipped";
    roster.withdraw();
    EXPECT_FALSE(QFile::exists(own));
}

}  // namespace
