// The recent-files list, also with several processes updating it at once.
#include "Processes.h"
#include "TempDir.h"
#include "document/RecentFiles.h"
#include "platform/registry/RegFileStore.h"

#include <QSet>

#include <gtest/gtest.h>


namespace {

TEST(RecentFiles, PushPutsOnTopWithoutDuplicates) {
    using document::RecentFiles::pushed;
    const QStringList list{"/a", "/B.txt", "/c", "", "", "", "", "", "", ""};
    EXPECT_EQ(pushed(list, "/b.TXT").mid(0, 4), (QStringList{"/b.TXT", "/a", "/c", ""}));
    EXPECT_EQ(pushed(list, "/c").mid(0, 4), (QStringList{"/c", "/a", "/B.txt", ""}));
    EXPECT_EQ(pushed(list, "/d").size(), 10);
    // Only ASCII letters fold: an umlaut in another case is another path.
    EXPECT_EQ(pushed({"/ä"}, "/Ä").mid(0, 2), (QStringList{"/Ä", "/ä"}));
}

// Several processes update the list and values of their own at once.
TEST(SharedSettings, ConcurrentInstancesLoseNothing) {
    TempDir dir;
    const QString file = dir.path("registry.reg");
    const QString key = QStringLiteral("Software\\Quillmark");
    constexpr int kProcesses = 4;
    // A fixed number of writes rather than a time span: on a loaded machine one
    // process may wait out the others, which must not count as a loss.
    constexpr int kWrites = 100;
    inProcesses(kProcesses, [&](int p) {
        platform::RegFileStore store(file);
        for (int i = 0; i < kWrites; ++i) {
            document::RecentFiles::push(store, key, QStringLiteral("/p%1/file%2").arg(p).arg(i % 15));
            store.setValue(key, platform::RegValue::dwordValue(QStringLiteral("P%1_%2").arg(p).arg(i), std::uint32_t(i)));
        }
    });
    platform::RegFileStore store(file);
    const QStringList recent = document::RecentFiles::read(store, key);
    EXPECT_EQ(recent.size(), 10);
    EXPECT_EQ(recent.count(QString()), 0);
    EXPECT_EQ(QSet<QString>(recent.begin(), recent.end()).size(), 10) << "no duplicates";
    // Every value each process wrote is there.
    const QStringList names = store.valueNames(key);
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_TRUE(names.contains(QStringLiteral("P%1_%2").arg(p).arg(i))) << "lost: process " << p << " write " << i;
}

}  // namespace
