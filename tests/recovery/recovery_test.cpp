// The recovery engine without a window: record format, store and scan, keeper and writer, end signals.
#include "FakeText.h"
#include "TempDir.h"
#include "platform/session/EndSignals.h"
#include "platform/textfile/FileName.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace recovery;

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "recovery_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return a;
}

// Runs the event loop until done() or five seconds passed.
bool spinUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A child that runs until killed.
struct Child {
    pid_t pid = fork();
    Child() {
        if (pid == 0) {
            ::pause();
            _exit(0);
        }
    }
    platform::ProcessIdentity identity() const {
        platform::ProcessIdentity who;
        for (int i = 0; i < 500 && who.pid == 0; ++i) who = platform::ProcessIdentity::ofPid(pid);
        return who;
    }
    void end() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
    }
    ~Child() { end(); }
};

RecordHeader headerOf(const platform::ProcessIdentity& owner, const QString& path = QString()) {
    return {owner, {path, platform::CodePage::Windows1252, false, QStringLiteral("CSS"), {true, 1, 2, 3, 4, 5}}, 1234};
}

TEST(RecoveryRecord, ChangesAppendedAfterTheSnapshotApplyAndACutShortChangeIsLeftOut) {
    // A name that is not UTF-8 ("café" in Latin-1) must come back as the same bytes.
    const QString path = platform::fileNameOf("/tmp/\xc3\xa4 b/caf\xe9");
    QByteArray bytes = encodeSnapshot(headerOf(platform::ProcessIdentity::self(), path), "hello world");
    bytes += encodeDelta({5, 6, 6, "!"}, 2000);          // "hello!"
    bytes += encodeDelta({0, 0, 10, "oh, "}, 3000);       // "oh, hello!"
    Record r;
    ASSERT_EQ(parseRecord(bytes, &r), ParseResult::Ok);
    EXPECT_EQ(r.text, "oh, hello!");
    EXPECT_EQ(r.header.changedAtMs, 3000);
    EXPECT_EQ(r.header.meta, headerOf({}, path).meta);
    EXPECT_EQ(platform::fileNameBytes(r.header.meta.path), "/tmp/\xc3\xa4 b/caf\xe9");
    EXPECT_EQ(r.header.owner, platform::ProcessIdentity::self());

    const QByteArray third = encodeDelta({0, 4, 6, ""}, 4000);
    for (qsizetype cut = 1; cut < third.size(); ++cut) {
        ASSERT_EQ(parseRecord(bytes + third.left(cut), &r), ParseResult::Ok);
        EXPECT_EQ(r.text, "oh, hello!") << "cut after " << cut;
    }
    QByteArray flipped = bytes + third;
    flipped[flipped.size() - 6] = 'x';
    ASSERT_EQ(parseRecord(flipped, &r), ParseResult::Ok);
    EXPECT_EQ(r.text, "oh, hello!") << "a change failing its check ends the record";

    QByteArray damaged = bytes;
    damaged[damaged.indexOf("hello world") + 1] = 'a';
    EXPECT_EQ(parseRecord(damaged, &r), ParseResult::Damaged);
    EXPECT_EQ(parseRecord(bytes.left(30), &r), ParseResult::Damaged);
    QByteArray newer = bytes;
    newer[8] = 9;
    EXPECT_EQ(parseRecord(newer, &r), ParseResult::NewerFormat);
}

TEST(RecoveryRecord, ChangesToATextHeldOnlyInPartKeepWhatIsKnownAndAppendsToAWholeTextApply) {
    // Text "abcdefgh", 4 bytes known ("abcd").
    struct Case {
        Delta d;
        QByteArray expected;
    } cases[] = {
        {{6, 1, 8, "X"}, "abcd"},            // behind what is known: nothing changes
        {{1, 2, 8, "XY"}, "aXYd"},           // inside
        {{2, 4, 5, "Z"}, "abZ"},             // across the end: known up to what was inserted
        {{4, 0, 9, "Q"}, "abcd"},            // at the end of what is known: where it goes is not
    };
    for (const Case& c : cases) {
        QByteArray text = "abcd";
        const qint64 known = applyDelta(&text, 4, c.d);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(known, c.expected.size());
        EXPECT_EQ(knownAfter(4, c.d), known);
    }
    // The whole text known: a change at its very end is a change like any other.
    const Case whole[] = {
        {{4, 0, 5, "Q"}, "abcdQ"},           // typing at the end
        {{3, 1, 5, "XY"}, "abcXY"},          // replacing the last byte
        {{4, 0, 4, ""}, "abcd"},
    };
    for (const Case& c : whole) {
        QByteArray text = "abcd";
        EXPECT_EQ(applyDelta(&text, 4, c.d), c.expected.size());
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(knownAfter(4, c.d), c.expected.size());
    }
}

struct StoreFixture : ::testing::Test {
    TempDir dir;
    RecoveryStore store{dir.path("state/Quillmark/recovery")};
    void SetUp() override { app(); }
    QString put(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(store.folder());
        QFile f(store.folder() + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QString record(const platform::ProcessIdentity& owner, const QByteArray& text, int serial = 1) {
        const QString file = store.folder() + QStringLiteral("/%1-%2-%3-%4.qmr")
                                                  .arg(QString::fromLatin1(owner.bootId.left(8)))
                                                  .arg(owner.pid)
                                                  .arg(owner.startTime)
                                                  .arg(serial);
        store.writeSnapshot(file, headerOf(owner), text);
        return file;
    }
};

TEST_F(StoreFixture, WritesAPrivateFolderAndPrivateFilesUnderTheStateHome) {
    qputenv("XDG_STATE_HOME", dir.path("xdg").toUtf8());
    EXPECT_EQ(RecoveryStore::defaultFolder(), dir.path("xdg/Quillmark/recovery"));
    qputenv("XDG_STATE_HOME", "relative");
    EXPECT_EQ(RecoveryStore::defaultFolder(), QDir::homePath() + "/.local/state/Quillmark/recovery");
    const QString file = record(platform::ProcessIdentity::self(), "x");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(store.folder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StoreFixture, OnlyRecordsOfProcessesThatAreGoneAreOffered) {
    Child running;
    Child gone;
    const platform::ProcessIdentity live = running.identity(), dead = gone.identity();
    gone.end();
    platform::ProcessIdentity reused = live;  // the same pid, started at another time
    reused.startTime += 1;
    platform::ProcessIdentity otherBoot = live;
    otherBoot.bootId = "00000000-0000-0000-0000-000000000000";
    const QString self = record(platform::ProcessIdentity::self(), "mine", 1);
    const QString other = record(live, "another instance's", 2);
    const QString d = record(dead, "dead", 3);
    const QString r = record(reused, "reused pid", 4);
    const QString b = record(otherBoot, "before a reboot", 5);
    QStringList offered;
    for (const Orphan& o : store.scan().orphans) offered << o.file;
    offered.sort();
    QStringList expected{d, r, b};
    expected.sort();
    EXPECT_EQ(offered, expected);

    running.end();  // the other instance ends too
    offered.clear();
    for (const Orphan& o : store.scan().orphans) offered << o.file;
    EXPECT_TRUE(offered.contains(other));
    EXPECT_FALSE(offered.contains(self));
}

TEST_F(StoreFixture, DamagedAndForeignFilesAreSetAsideOnceAndNothingElseIsTouched) {
    Child gone;
    const platform::ProcessIdentity dead = gone.identity();
    gone.end();
    const QString good = record(dead, "kept");
    QByteArray bytes = encodeSnapshot(headerOf(dead), "text");
    bytes[bytes.size() - 1] = 'X';
    put("00000000-1-1-7.qmr", bytes);                 // fails its check
    put("00000000-1-1-8.qmr", "");                    // empty
    put("notes.txt", "someone's file");               // not a record's name
    bytes[8] = 9;
    const QString newer = put("00000000-1-1-9.qmr", bytes);  // a newer program's: left alone
    ASSERT_EQ(::mkfifo(QFile::encodeName(store.folder() + "/00000000-2-2-2.qmr").constData(), 0600), 0);
    ASSERT_EQ(::symlink("/etc/passwd", QFile::encodeName(store.folder() + "/00000000-3-3-3.qmr").constData()), 0);
    put(".00000000-" + QString::number(dead.pid) + "-" + QString::number(dead.startTime) + "-1.qmr.tmp", "half");

    const RecoveryStore::Scan first = store.scan();
    ASSERT_EQ(first.orphans.size(), 1);
    EXPECT_EQ(first.orphans[0].file, good);
    EXPECT_EQ(first.setAside.size(), 5) << first.setAside.join('\n').toStdString();
    EXPECT_TRUE(first.notMoved.isEmpty());
    for (const QString& f : first.setAside) EXPECT_TRUE(f.startsWith(store.folder() + "/set-aside/"));
    EXPECT_TRUE(QFile::exists(newer));
    EXPECT_EQ(QDir(store.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
        << "the record and the newer one; the snapshot cut short is gone";
    EXPECT_TRUE(QFileInfo("/etc/passwd").exists()) << "a link is moved, never what it names";

    const RecoveryStore::Scan second = store.scan();
    EXPECT_TRUE(second.setAside.isEmpty()) << "reported once";
    EXPECT_EQ(second.orphans.size(), 1);
}

TEST_F(StoreFixture, ARecordIsHeldByOneInstanceAtATime) {
    const QString file = record(platform::ProcessIdentity::self(), "x");
    Claim first = store.claim(file);
    ASSERT_TRUE(first.held());
    EXPECT_FALSE(store.claim(file).held());
    first = Claim();
    EXPECT_TRUE(store.claim(file).held());
    EXPECT_FALSE(store.claim(file + ".missing").held());
}

struct KeeperFixture : StoreFixture {
    FakeText text;
    DocumentMeta meta{"/doc.txt", platform::CodePage::Utf8, true, "HTML", {}};
    std::unique_ptr<RecoveryKeeper> keeper;
    void SetUp() override {
        StoreFixture::SetUp();
        keeper = std::make_unique<RecoveryKeeper>(store, text, [this] { return meta; });
    }
    QByteArray onDisk() {
        const auto r = store.read(keeper->file());
        return r ? r->text : QByteArray("<none>");
    }
};

TEST_F(KeeperFixture, TheRecordFollowsEveryEditAlsoWhileABigTextIsStillHandedOver) {
    std::mt19937 random(7);
    text.text = QByteArray(10 << 20, 'a');  // more than two pieces
    for (int round = 0; round < 40; ++round) {
        const qint64 pos = random() % (text.text.size() + 1);
        const qint64 removed = std::min<qint64>(random() % 5, text.text.size() - pos);
        text.edit(pos, removed, QByteArray(int(random() % 4), char('b' + round % 20)));
        keeper->textChanged();
        if (round % 3 == 0) QCoreApplication::processEvents();  // a piece is handed over
        if (round == 20) {
            ASSERT_TRUE(keeper->flushNow());
            ASSERT_EQ(onDisk(), text.text);
        }
    }
    ASSERT_TRUE(keeper->flushNow());
    EXPECT_EQ(onDisk(), text.text);
}

TEST_F(KeeperFixture, TheRecordIsOnDiskWithinASecondOfTheLastKeyAndGoesWhenSettled) {
    text.text = "hello";
    text.edit(5, 0, "!");
    keeper->textChanged();
    ASSERT_TRUE(spinUntil([&] { return onDisk() == "hello!"; }));
    text.edit(0, 1, "J");
    keeper->textChanged();
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(spinUntil([&] { return onDisk() == "Jello!"; }));
    EXPECT_LE(t.elapsed(), 1000);
    meta.path = "/renamed.txt";  // a Save As the record must follow
    text.edit(6, 0, "?");
    keeper->textChanged();
    ASSERT_TRUE(keeper->flushNow());
    EXPECT_EQ(store.read(keeper->file())->header.meta.path, "/renamed.txt");
    keeper->documentSettled();
    ASSERT_TRUE(keeper->writer().waitIdle(5000));
    EXPECT_FALSE(QFile::exists(keeper->file()));
}

TEST_F(KeeperFixture, AnUnwritableFolderGivesOneNoticeAndEditingGoesOn) {
    put("blocker", "");
    RecoveryStore blocked(store.folder() + "/blocker/recovery");
    keeper = std::make_unique<RecoveryKeeper>(blocked, text, [this] { return meta; });
    QSignalSpy failed(keeper.get(), &RecoveryKeeper::writeFailed);
    for (int i = 0; i < 3; ++i) {
        text.edit(0, 0, "x");
        keeper->textChanged();
        EXPECT_TRUE(keeper->flushNow());
    }
    ASSERT_TRUE(spinUntil([&] { return failed.size() > 0; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), blocked.folder());
    EXPECT_EQ(failed[0][1].toString(), QString::fromLocal8Bit(strerror(ENOTDIR)));
}

TEST_F(KeeperFixture, AFullDiskGivesOneNoticeAndThePreviousRecordStaysWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    const QString mountPoint = dir.path("tiny");
    QDir().mkpath(mountPoint);
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
    {
        RecoveryStore tiny(mountPoint + "/recovery");
        keeper = std::make_unique<RecoveryKeeper>(tiny, text, [this] { return meta; });
        QSignalSpy failed(keeper.get(), &RecoveryKeeper::writeFailed);
        text.text = QByteArray(20000, 'a');
        text.edit(0, 0, "b");
        keeper->textChanged();
        ASSERT_TRUE(keeper->flushNow());
        ASSERT_EQ(tiny.read(keeper->file())->text, text.text);
        for (int i = 0; i < 4; ++i) {  // a copy too big for what is left
            text.edit(0, 0, QByteArray(30000, 'c'));
            keeper->textChanged();
            EXPECT_TRUE(keeper->flushNow());
        }
        ASSERT_TRUE(spinUntil([&] { return failed.size() > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0][1].toString(), QString::fromLocal8Bit(strerror(ENOSPC)));
        const auto kept = tiny.read(keeper->file());
        ASSERT_TRUE(kept) << "the last whole state is still there";
        EXPECT_TRUE(kept->text.endsWith(QByteArray(20000, 'a')));
        keeper.reset();
    }
    ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
}

TEST(EndSignals, TermHupAndIntArriveInTheEventLoop) {
    app();
    platform::EndSignals endSignals;
    QSignalSpy requested(&endSignals, &platform::EndSignals::requested);
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        ::raise(s);
        ASSERT_TRUE(spinUntil([&] { return !requested.isEmpty(); })) << s;
        EXPECT_EQ(requested.takeFirst()[0].toInt(), s);
    }
}

// A program still starting (a box open, no loop of its own yet) must still learn of the end.
TEST(EndSignals, ASignalNoLoopHasReadIsStillSeen) {
    app();
    platform::EndSignals endSignals;
    QSignalSpy requested(&endSignals, &platform::EndSignals::requested);
    EXPECT_FALSE(endSignals.wasRequested());
    ::raise(SIGTERM);
    EXPECT_TRUE(endSignals.wasRequested());
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested[0][0].toInt(), SIGTERM);
}

}  // namespace
