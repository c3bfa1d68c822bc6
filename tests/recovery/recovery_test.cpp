// The recovery engine without a window: record format, store and scan, keeper and writer, end signals.
#include "FakeText.h"
#include "CoreApp.h"
#include "TempDir.h"
#include "core/ErrorBoundary.h"
#include "core/Prompter.h"
#include "platform/session/EndSignals.h"
#include "platform/textfile/FileName.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <cstdio>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace recovery;

namespace {

// Runs the event loop until done() or five seconds passed.
bool spinUntil(const std::function<bool()>& done) {
    // Without WaitForMoreEvents, processEvents returns as soon as nothing is pending, so this loop
    // polls done() and the event queue in turn.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition that came true in the last turn still counts. False means
    // the time ran out.
    return done();
}

// A child that runs until killed.
struct Child {
    // The fork happens while this member is initialised, so parent and child both enter the
    // constructor; the child sees 0 here and never leaves it.
    pid_t pid = fork();
    Child() {
        if (pid == 0) {
            ::pause();
            // _exit, because exit would run the handlers and flush the buffers copied from the
            // test process.
            _exit(0);
        }
    }
    // Asks up to 500 times until the new process can be looked up. Call it before end(), which
    // sets pid to 0. If no try succeeds, the result still has pid 0.
    platform::ProcessIdentity identity() const {
        platform::ProcessIdentity who;
        for (int i = 0; i < 500 && who.pid == 0; ++i) who = platform::ProcessIdentity::ofPid(pid);
        return who;
    }
    void end() {
        // Also stops a second call. kill with 0 would hit the test's own process group, and with
        // -1, from a failed fork, every process it may signal.
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The child has been reaped, so its pid may be given to another process; the destructor
        // must not signal it again.
        pid = 0;
    }
    ~Child() { end(); }
};

// The values differ from one another, so a field lost or swapped on the way to disk and back shows
// in a comparison.
RecordHeader headerOf(const platform::ProcessIdentity& owner, const QString& path = QString()) {
    return {owner, {path, platform::CodePage::Windows1252, false, QStringLiteral("CSS"), {true, 1, 2, 3, 4, 5}}, 1234};
}

TEST(RecoveryRecord, ChangesAppendedAfterTheSnapshotApplyAndACutShortChangeIsLeftOut) {
    // A name that is not UTF-8 ("café" in Latin-1) must come back as the same bytes.
    const QString path = platform::fileNameOf("/tmp/\xc3\xa4 b/caf\xe9");
    QByteArray bytes = encodeSnapshot(headerOf(platform::ProcessIdentity::self(), path), "hello world");
    // A change is the position, the bytes removed, the length of the text afterwards and the bytes
    // inserted: 11 - 6 + 1 = 6 here, then 6 + 4 = 10 for the next one.
    bytes += encodeDelta({5, 6, 6, "!"}, 2000);          // "hello!"
    bytes += encodeDelta({0, 0, 10, "oh, "}, 3000);       // "oh, hello!"
    Record r;
    ASSERT_EQ(parseRecord(bytes, &r), ParseResult::Ok);
    EXPECT_EQ(r.text, "oh, hello!");
    // The time comes from the last change applied, not from the snapshot's 1234.
    EXPECT_EQ(r.header.changedAtMs, 3000);
    EXPECT_EQ(r.header.meta, headerOf({}, path).meta);
    EXPECT_EQ(platform::fileNameBytes(r.header.meta.path), "/tmp/\xc3\xa4 b/caf\xe9");
    EXPECT_EQ(r.header.owner, platform::ProcessIdentity::self());

    // Complete, this change would leave "hello!". It is cut at every length from one byte to one
    // short of whole, and no cut may count as damage or alter the text before it.
    const QByteArray third = encodeDelta({0, 4, 6, ""}, 4000);
    for (qsizetype cut = 1; cut < third.size(); ++cut) {
        ASSERT_EQ(parseRecord(bytes + third.left(cut), &r), ParseResult::Ok);
        EXPECT_EQ(r.text, "oh, hello!") << "cut after " << cut;
    }
    QByteArray flipped = bytes + third;
    // Now the change has its full length but one wrong byte, so its length alone cannot give it
    // away.
    flipped[flipped.size() - 6] = 'x';
    ASSERT_EQ(parseRecord(flipped, &r), ParseResult::Ok);
    EXPECT_EQ(r.text, "oh, hello!") << "a change failing its check ends the record";

    QByteArray damaged = bytes;
    // The snapshot is the base for all changes: with "hello" turned into "hallo" the whole record
    // is refused, though the changes behind it are intact.
    damaged[damaged.indexOf("hello world") + 1] = 'a';
    EXPECT_EQ(parseRecord(damaged, &r), ParseResult::Damaged);
    EXPECT_EQ(parseRecord(bytes.left(30), &r), ParseResult::Damaged);
    QByteArray newer = bytes;
    // A 9 in this byte is reported as a newer format and not as damage, which lets a scan leave
    // such a file where it is.
    newer[8] = 9;
    EXPECT_EQ(parseRecord(newer, &r), ParseResult::NewerFormat);
}

TEST(RecoveryRecord, ChangesToATextHeldOnlyInPartKeepWhatIsKnownAndAppendsToAWholeTextApply) {
    // Text "abcdefgh", 4 bytes known ("abcd").
    struct Case {
        // Position, bytes removed, length of the whole text afterwards, bytes inserted.
        Delta d;
        QByteArray expected;
    } cases[] = {
        {{6, 1, 8, "X"}, "abcd"},            // behind what is known: nothing changes
        {{1, 2, 8, "XY"}, "aXYd"},           // inside
        {{2, 4, 5, "Z"}, "abZ"},             // across the end: known up to what was inserted
        {{4, 0, 9, "Q"}, "abcd"},            // at the end of what is known: where it goes is not
    };
    // Traced for {2, 4, 5, "Z"}: it removes "cdef", of which only "cd" is held. "ab" and the
    // inserted "Z" remain known, 3 bytes; the "gh" that follows was never held, so it cannot be
    // added.
    for (const Case& c : cases) {
        QByteArray text = "abcd";
        const qint64 known = applyDelta(&text, 4, c.d);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(known, c.expected.size());
        // knownAfter works out the same count from the numbers alone, without a text, so the two
        // must agree in each case.
        EXPECT_EQ(knownAfter(4, c.d), known);
    }
    // The whole text known: a change at its very end is a change like any other.
    const Case whole[] = {
        {{4, 0, 5, "Q"}, "abcdQ"},           // typing at the end
        {{3, 1, 5, "XY"}, "abcXY"},          // replacing the last byte
        {{4, 0, 4, ""}, "abcd"},
    };
    // The length afterwards tells the two situations apart. For {4, 0, 5, "Q"} the text had 5 - 1
    // = 4 bytes before, all of them known, so "Q" is appended. For {4, 0, 9, "Q"} above it had 8,
    // and what lies between is unknown.
    for (const Case& c : whole) {
        QByteArray text = "abcd";
        EXPECT_EQ(applyDelta(&text, 4, c.d), c.expected.size());
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(knownAfter(4, c.d), c.expected.size());
    }
}

// Each test gets its own store in a temporary folder. dir comes before store because the store's
// path is made from it, and so it also outlives the store.
struct StoreFixture : ::testing::Test {
    TempDir dir;
    RecoveryStore store{dir.path("state/Quillmark/recovery")};
    void SetUp() override { coreApp(); }
    // Writes the bytes straight into the folder, past the store, which is how tests plant damaged
    // or foreign files.
    QString put(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(store.folder());
        QFile f(store.folder() + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // Builds a record's name from the first eight characters of the boot id, the pid, the start
    // time and a serial. The header is given the same owner, as a scan sets aside records whose
    // name and header disagree.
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
    // The XDG rules allow only absolute paths here, so a relative one is ignored and the default
    // under the home folder is used.
    qputenv("XDG_STATE_HOME", "relative");
    EXPECT_EQ(RecoveryStore::defaultFolder(), QDir::homePath() + "/.local/state/Quillmark/recovery");
    const QString file = record(platform::ProcessIdentity::self(), "x");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(store.folder()).constData(), &st), 0);
    // Records hold the text of unsaved documents, so neither the folder nor a file gives the group
    // or others any right.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StoreFixture, OnlyRecordsOfProcessesThatAreGoneAreOffered) {
    Child running;
    Child gone;
    // Both identities are taken while the processes run; after end() there would be nothing left
    // to look up.
    const platform::ProcessIdentity live = running.identity(), dead = gone.identity();
    gone.end();
    platform::ProcessIdentity reused = live;  // the same pid, started at another time
    // The pid belongs to a running process, but with another start time it is not the one that
    // wrote the record.
    reused.startTime += 1;
    platform::ProcessIdentity otherBoot = live;
    // Pid and start time can repeat after a reboot, so the boot id has to match as well.
    otherBoot.bootId = "00000000-0000-0000-0000-000000000000";
    const QString self = record(platform::ProcessIdentity::self(), "mine", 1);
    const QString other = record(live, "another instance's", 2);
    const QString d = record(dead, "dead", 3);
    const QString r = record(reused, "reused pid", 4);
    const QString b = record(otherBoot, "before a reboot", 5);
    QStringList offered;
    for (const Orphan& o : store.scan().orphans) offered << o.file;
    // Both lists are sorted, so the test does not depend on the order in which a scan finds the
    // files.
    offered.sort();
    QStringList expected{d, r, b};
    expected.sort();
    EXPECT_EQ(offered, expected);

    // The verdict is not fixed when a record is written: the same file is offered by the next scan
    // after its owner ends. The test's own record stays out, as its process is still running.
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
    // Opening a pipe for reading normally waits for a writer, so a scan that simply opened each
    // entry would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(store.folder() + "/00000000-2-2-2.qmr").constData(), 0600), 0);
    ASSERT_EQ(::symlink("/etc/passwd", QFile::encodeName(store.folder() + "/00000000-3-3-3.qmr").constData()), 0);
    // The name of a snapshot's temporary file, with a leading dot and ".tmp", left by a process
    // that is gone.
    put(".00000000-" + QString::number(dead.pid) + "-" + QString::number(dead.startTime) + "-1.qmr.tmp", "half");

    const RecoveryStore::Scan first = store.scan();
    ASSERT_EQ(first.orphans.size(), 1);
    EXPECT_EQ(first.orphans[0].file, good);
    // The five are the record failing its check, the empty one, the text file, the pipe and the
    // link. The half-written temporary is not among them: it is deleted.
    EXPECT_EQ(first.setAside.size(), 5) << first.setAside.join('\n').toStdString();
    EXPECT_TRUE(first.notMoved.isEmpty());
    for (const QString& f : first.setAside) EXPECT_TRUE(f.startsWith(store.folder() + "/set-aside/"));
    EXPECT_TRUE(QFile::exists(newer));
    // Hidden and System are needed for the count to include a leftover temporary, pipe or dangling
    // link.
    EXPECT_EQ(QDir(store.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
        << "the record and the newer one; the snapshot cut short is gone";
    EXPECT_TRUE(QFileInfo("/etc/passwd").exists()) << "a link is moved, never what it names";

    // What was set aside now lies in a subfolder, so it is not found and reported again, while the
    // orphan is offered until someone deals with it.
    const RecoveryStore::Scan second = store.scan();
    EXPECT_TRUE(second.setAside.isEmpty()) << "reported once";
    EXPECT_EQ(second.orphans.size(), 1);
}

TEST_F(StoreFixture, ARecordIsHeldByOneInstanceAtATime) {
    const QString file = record(platform::ProcessIdentity::self(), "x");
    Claim first = store.claim(file);
    ASSERT_TRUE(first.held());
    // Refused although the same process asks, so a claim also keeps two windows of one instance
    // apart.
    EXPECT_FALSE(store.claim(file).held());
    // Assigning an empty claim lets go of the old one; the file can then be claimed again.
    first = Claim();
    EXPECT_TRUE(store.claim(file).held());
    EXPECT_FALSE(store.claim(file + ".missing").held());
}

// The keeper works on the fixture's own text and asks for meta through a function, so a test
// changes either one and the next write sees it. It is declared last, so it is destroyed before
// the text, the meta data and the store it uses.
struct KeeperFixture : StoreFixture {
    FakeText text;
    DocumentMeta meta{"/doc.txt", platform::CodePage::Utf8, true, "HTML", {}};
    std::unique_ptr<RecoveryKeeper> keeper;
    void SetUp() override {
        // First, because it creates the application object the keeper's events need.
        StoreFixture::SetUp();
        keeper = std::make_unique<RecoveryKeeper>(store, text, [this] { return meta; });
    }
    QByteArray onDisk() {
        const auto r = store.read(keeper->file());
        // A marker, so that a missing record is not mistaken for one with an empty text.
        return r ? r->text : QByteArray("<none>");
    }
};

TEST_F(KeeperFixture, TheRecordFollowsEveryEditAlsoWhileABigTextIsStillHandedOver) {
    // A fixed seed, so each run makes the same edits.
    std::mt19937 random(7);
    text.text = QByteArray(10 << 20, 'a');  // more than two pieces
    for (int round = 0; round < 40; ++round) {
        // The position may equal the size, which is an insertion at the very end; the next line
        // then limits the removal to the bytes that are left.
        const qint64 pos = random() % (text.text.size() + 1);
        const qint64 removed = std::min<qint64>(random() % 5, text.text.size() - pos);
        text.edit(pos, removed, QByteArray(int(random() % 4), char('b' + round % 20)));
        keeper->textChanged();
        // Only every third round, so that several edits gather between two pieces and fall before,
        // inside and behind the part already handed over.
        if (round % 3 == 0) QCoreApplication::processEvents();  // a piece is handed over
        if (round == 20) {
            // The flush hands over all that is still missing. The rounds after it change a text
            // held whole, those before it one held in part.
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
    // No flush here: the keeper has to write by itself while the event loop runs.
    ASSERT_TRUE(spinUntil([&] { return onDisk() == "hello!"; }));
    text.edit(0, 1, "J");
    keeper->textChanged();
    // Only the second write is timed, when the record already exists.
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
    // The record is removed on the writer's side, so the test must wait before it looks.
    ASSERT_TRUE(keeper->writer().waitIdle(5000));
    EXPECT_FALSE(QFile::exists(keeper->file()));
}

TEST_F(KeeperFixture, AnUnwritableFolderGivesOneNoticeAndEditingGoesOn) {
    // A plain file where the store needs a folder. This fails with ENOTDIR for root too, whom
    // missing permissions would not stop.
    put("blocker", "");
    RecoveryStore blocked(store.folder() + "/blocker/recovery");
    keeper = std::make_unique<RecoveryKeeper>(blocked, text, [this] { return meta; });
    QSignalSpy failed(keeper.get(), &RecoveryKeeper::writeFailed);
    for (int i = 0; i < 3; ++i) {
        text.edit(0, 0, "x");
        keeper->textChanged();
        // True means that the writer finished in time, not that the record was written: each of
        // these writes fails.
        EXPECT_TRUE(keeper->flushNow());
    }
    ASSERT_TRUE(spinUntil([&] { return failed.size() > 0; }));
    // One more turn, so that a second notice already queued would be counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(failed.size(), 1);
    // The notice carries the folder, the system's words for the error and the kind of failure, in
    // this order.
    EXPECT_EQ(failed[0][0].toString(), blocked.folder());
    EXPECT_EQ(failed[0][1].toString(), QString::fromLocal8Bit(strerror(ENOTDIR)));
}

TEST_F(KeeperFixture, AFullDiskGivesOneNoticeAndThePreviousRecordStaysWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    const QString mountPoint = dir.path("tiny");
    QDir().mkpath(mountPoint);
    // 64k leaves room for the first record of about 20000 bytes, but not for the 140001 bytes the
    // text has after the loop.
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
        // How many of the insertions still fitted is left open. They all go in at the front, so
        // each whole state ends with the 20000 "a" bytes.
        EXPECT_TRUE(kept->text.endsWith(QByteArray(20000, 'a')));
        // The keeper uses the store, so it goes before the store's scope ends and before the file
        // system is unmounted.
        keeper.reset();
    }
    ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
}

// A folder another user made, or one others may write into: the store writes
// nothing, reads nothing, moves nothing there, and says so once.
TEST_F(StoreFixture, AFolderThatIsNotPrivatelyOursIsRefusedForTheRunAndLeftAlone) {
    struct Case {
        const char* what;
        uid_t owner;  // 0: this user
        mode_t mode;
        bool link;
        Failure failure;
    } cases[] = {
        {"another user's folder open to all", 65534, 0777, false, Failure::FolderNotOurs},
        {"another user's private folder", 65534, 0700, false, Failure::FolderNotOurs},
        {"our folder open to all", 0, 0777, false, Failure::FolderOpen},
        {"our folder open to the group", 0, 0770, false, Failure::FolderOpen},
        {"a link to another folder", 0, 0700, true, Failure::FolderLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Skips this case only; GTEST_SKIP would end the test and lose the cases that need no
        // root.
        if (c.owner != 0 && ::geteuid() != 0) {
            std::printf("skipped \"%s\": giving a folder to another user needs root\n", c.what);
            continue;
        }
        const QString base = dir.path(QString::fromLatin1(c.what).replace(' ', '-'));
        // For the link case the real folder lies elsewhere, is ours and has mode 0700, so the link
        // alone is the reason to refuse.
        const QString target = base + (c.link ? "/elsewhere" : "/recovery");
        QDir().mkpath(target);
        const QByteArray t = QFile::encodeName(target);
        // Set explicitly, because the umask limits the mode a folder gets when it is made.
        ASSERT_EQ(::chmod(t.constData(), c.mode), 0);
        if (c.owner) {
            ASSERT_EQ(::chown(t.constData(), c.owner, c.owner), 0);
        }
        if (c.link) {
            ASSERT_EQ(::symlink(t.constData(), QFile::encodeName(base + "/recovery").constData()), 0);
        }
        RecoveryStore refused(base + "/recovery");
        // What a user there left: a snapshot's temporary waiting to be reused, a file of theirs.
        const QString file = refused.recordFile(1);
        // The very name the store would use for this record's next snapshot, so a store that
        // reused files would write the text into one that others can read.
        const QString temp = target + "/." + QFileInfo(file).fileName() + ".tmp";
        const QString theirs = target + "/notes.txt";
        for (const QString& f : {temp, theirs}) {
            QFile w(f);
            ASSERT_TRUE(w.open(QIODevice::WriteOnly));
            w.write("theirs");
            w.close();
            ::chmod(QFile::encodeName(f).constData(), 0666);
            if (c.owner) {
                ASSERT_EQ(::chown(QFile::encodeName(f).constData(), c.owner, c.owner), 0);
            }
        }
        // The second attempt shows that the refusal stays and gives the same reason again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                refused.writeSnapshot(file, headerOf(platform::ProcessIdentity::self()), "secret");
                ADD_FAILURE() << "written";
            } catch (const WriteFailed& e) {
                EXPECT_EQ(e.failure, c.failure);
                // The error names the folder, since that is what was refused, not the single file.
                EXPECT_EQ(e.file, refused.folder());
            }
        }
        EXPECT_TRUE(refused.refused());
        const RecoveryStore::Scan scan = refused.scan();
        ASSERT_TRUE(scan.refused.has_value());
        EXPECT_EQ(scan.refused->failure, c.failure);
        EXPECT_TRUE(scan.setAside.isEmpty() && scan.notMoved.isEmpty() && scan.orphans.isEmpty());
        // The file exists and anyone may read it; it is the folder that makes the store refuse.
        EXPECT_FALSE(refused.read(temp));
        struct stat st {};
        ASSERT_EQ(::stat(t.constData(), &st), 0);
        // 07777 also covers the set-id and sticky bits, so any change of mode would show.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << "no chmod";
        EXPECT_EQ(st.st_uid, c.owner ? c.owner : ::geteuid());
        // Just the two files planted above, counted in the real folder behind a link.
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2)
            << "nothing made, nothing moved";
        EXPECT_EQ(dir.read(temp), "theirs");
        EXPECT_EQ(dir.read(theirs), "theirs");
    }
}

// In our own folder a temporary that is there already (a crash's, or a
// link) is never written through: the record is made afresh, 0600.
TEST_F(StoreFixture, ASnapshotsTemporaryIsAlwaysMadeAfreshAndPrivate) {
    const QString outside = dir.write("outside.txt", "untouched");
    for (bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "a link" : "a file open to all");
        const QString file = store.folder() + QStringLiteral("/%1.qmr").arg(asLink ? "x-1-1-1" : "x-1-1-2");
        QDir().mkpath(store.folder());
        ::chmod(QFile::encodeName(store.folder()).constData(), 0700);
        // The path the snapshot is written to before it takes the record's name.
        const QByteArray temp = QFile::encodeName(store.folder() + "/." + QFileInfo(file).fileName() + ".tmp");
        if (asLink) {
            ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), temp.constData()), 0);
        } else {
            put("." + QFileInfo(file).fileName() + ".tmp", "old");
            ::chmod(temp.constData(), 0666);
        }
        store.writeSnapshot(file, headerOf(platform::ProcessIdentity::self()), "mine");
        struct stat st {};
        // lstat does not follow links: had the planted link been renamed into place, it would show
        // here as a link.
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // The leftover was 0666; writing into it and renaming it would have given the record that
        // mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_TRUE(store.read(file));
        EXPECT_EQ(store.read(file)->text, "mine");
        EXPECT_EQ(dir.read(outside), "untouched");
    }
}

// A record too big for the editor (a sparse file of 100 GB) or one whose
// header names another process than its name is set aside unread; the
// others are offered as before.
TEST_F(StoreFixture, OversizedRecordsAndHeadersThatDisagreeWithTheirNameAreSetAside) {
    Child gone;
    const platform::ProcessIdentity dead = gone.identity();
    gone.end();
    const QString good = record(dead, "kept", 1);
    const QString prefix = QString::fromLatin1(dead.bootId.left(8)) + QStringLiteral("-%1-%2-").arg(dead.pid).arg(dead.startTime);
    const QString sparse = put(prefix + "2.qmr", "");
    // truncate sets the length without writing data, so the file takes almost no disk space, but
    // reading it whole would need 100 GB of memory.
    ASSERT_EQ(::truncate(QFile::encodeName(sparse).constData(), 100LL << 30), 0);
    // Named after the dead process, claiming to be this running one: it would never be offered nor go.
    const QString liar = put(prefix + "3.qmr", encodeSnapshot(headerOf(platform::ProcessIdentity::self()), "?"));
    const QString big = put(prefix + "4.qmr", encodeSnapshot(headerOf(dead), QByteArray(5000, 'x')));
    // Lowered only after the records were written. 5000 bytes of text are now too many, while
    // "kept" with its header stays below the limit.
    store.setLargestRecordForTests(4096);

    const RecoveryStore::Scan scan = store.scan();
    ASSERT_EQ(scan.orphans.size(), 1);
    EXPECT_EQ(scan.orphans[0].file, good);
    EXPECT_EQ(scan.setAside.size(), 3) << scan.setAside.join('\n').toStdString();
    for (const QString& f : {sparse, liar, big}) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    QString why;
    // The file is there, but in the set-aside subfolder, and the store reads only records that lie
    // directly in its own folder.
    EXPECT_FALSE(store.read(scan.setAside.filter("-2.qmr").value(0), &why)) << "outside the folder";
    EXPECT_FALSE(store.read(good + ".none", &why));
}

// A command that runs out of memory says so in words, not "std::bad_alloc".
TEST(AllocationFailure, TheBoundarySaysNotEnoughMemoryInTheInterfaceLanguage) {
    // Only showError matters here; the other answers are the declining ones, so no command would
    // go on because of them.
    struct Shown : core::Prompter {
        QStringList errors;
        Answer askYesNoCancel(const QString&) override { return Answer::Cancel; }
        Answer askYesNo(const QString&) override { return Answer::No; }
        void showError(const QString& text) override { errors << text; }
        void showPlain(const QString&) override {}
        std::optional<QString> chooseOpenFile(const QString&, const QList<core::FileFilter>&) override { return {}; }
        std::optional<QString> chooseSaveFile(const QString&, const QString&) override { return {}; }
    } prompter;
    core::InterfaceLanguage language;
    core::ErrorBoundary boundary(prompter, language, core::ErrorBoundary::SettingsFailures::Always);
    // No language has been set yet, and the first message is expected in German.
    boundary.run([] { throw std::bad_alloc(); });
    language.set(core::Language::English);
    // A real allocation that must fail, 2^62 bytes, next to the exception thrown by hand above.
    // Neither may get out of run().
    boundary.run([] { (void)QByteArray(qsizetype(1) << 62, 'x'); });
    ASSERT_EQ(prompter.errors.size(), 2);
    EXPECT_TRUE(prompter.errors[0].startsWith("Nicht genug Arbeitsspeicher")) << prompter.errors[0].toStdString();
    EXPECT_TRUE(prompter.errors[1].startsWith("Not enough memory")) << prompter.errors[1].toStdString();
}

// The editor's text as a source that claims more than memory can hold.
class HugeText : public FakeText {
public:
    // While set, the source claims 2^40 bytes but makes up only the range asked for. Single pieces
    // therefore succeed, and the failure comes where room for the whole is wanted. The real text
    // is untouched and counts again once this is cleared.
    bool huge = false;
    qint64 length() override { return huge ? qint64(1) << 40 : FakeText::length(); }
    QByteArray bytes(qint64 from, qint64 to) override {
        return huge ? QByteArray(qsizetype(to - from), 'h') : FakeText::bytes(from, to);
    }
};

// Address space for what the process holds now and a little more: an allocation of a terabyte fails
// whatever the system's overcommit rule.
struct ScopedAddressLimit {
    rlimit old{};
    ScopedAddressLimit() {
        ::getrlimit(RLIMIT_AS, &old);
        QFile status("/proc/self/status");
        status.open(QIODevice::ReadOnly);
        qint64 sizeKb = 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:")) sizeKb = line.mid(7).trimmed().split(' ').value(0).toLongLong();
        rlimit lower = old;
        // VmSize is in kB: 500000 kB in use gives a limit of 512000000 + 2147483648 bytes. Only
        // the soft limit is lowered, so it can be raised again without special rights.
        lower.rlim_cur = rlim_t(sizeKb * 1024 + (2LL << 30));
        ::setrlimit(RLIMIT_AS, &lower);
    }
    // In a destructor, so the limit is also lifted when an ASSERT leaves the test early.
    ~ScopedAddressLimit() { ::setrlimit(RLIMIT_AS, &old); }
};

// Neither the writer's thread nor the window's lets a failed allocation out:
// it is told once, the record keeps its last whole state, and once memory
// suffices again the record follows the text as before.
TEST_F(StoreFixture, AnAllocationFailureIsToldOnceAndEditingAndRecoveryGoOn) {
    HugeText text;
    DocumentMeta meta{"/doc.txt", platform::CodePage::Utf8, true, "HTML", {}};
    RecoveryKeeper keeper(store, text, [&] { return meta; });
    QSignalSpy failed(&keeper, &RecoveryKeeper::writeFailed);
    text.text = "eins";
    text.edit(4, 0, "\r\n");
    keeper.textChanged();
    ASSERT_TRUE(keeper.flushNow());
    // The whole state that has to survive the failures below.
    ASSERT_EQ(store.read(keeper.file())->text, "eins\r\n");
    {
        ScopedAddressLimit limit;
        // A text the writer must copy afresh (as after a load): one piece is
        // handed over, room for the whole text wanted on the writer's thread.
        text.huge = true;
        // No edit went before, so the change span is empty, and the text has to be taken over
        // anew.
        keeper.textChanged();
        ASSERT_TRUE(spinUntil([&] { return failed.size() > 0; }));
        // The window's side: the rest of the text copied at once for the session's end.
        keeper.textChanged();
        // Returns true although the copy failed: a session's end must not be held up by it.
        EXPECT_TRUE(keeper.flushNow());
        QCoreApplication::processEvents();
    }
    // Two failures, one on each thread, but a single notice.
    ASSERT_EQ(failed.size(), 1) << "told once";
    EXPECT_EQ(failed[0][2].toInt(), int(Failure::OutOfMemory));
    EXPECT_EQ(store.read(keeper.file())->text, "eins\r\n") << "the last whole state";
    text.huge = false;
    // With the limit gone and the real text back, the next change must bring the record up to date
    // without a further notice.
    text.edit(text.text.size(), 0, "zwei");
    keeper.textChanged();
    ASSERT_TRUE(keeper.flushNow());
    EXPECT_EQ(store.read(keeper.file())->text, text.text);
    EXPECT_EQ(failed.size(), 1);
}

// A recovered text whose own record could not be written (a full disk) still
// removes the record it came from once it is saved; until then that record stays.
TEST_F(KeeperFixture, ARecoveredTextsOldRecordGoesWithTheSaveEvenWhenTheDiskWasFull) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    const QString mountPoint = dir.path("tiny2");
    QDir().mkpath(mountPoint);
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
    {
        RecoveryStore tiny(mountPoint + "/recovery");
        Child gone;
        const platform::ProcessIdentity dead = gone.identity();
        gone.end();
        const QString old = tiny.folder() + QStringLiteral("/%1-%2-%3-1.qmr")
                                                .arg(QString::fromLatin1(dead.bootId.left(8)))
                                                .arg(dead.pid)
                                                .arg(dead.startTime);
        // One copy of 40000 bytes fits into 64k, two with 80000 do not, so the keeper's own record
        // has to fail while the old one exists.
        const QByteArray recovered(40000, 'r');
        tiny.writeSnapshot(old, headerOf(dead), recovered);
        keeper = std::make_unique<RecoveryKeeper>(tiny, text, [this] { return meta; });
        text.text = recovered;
        // The keeper takes over the claim together with the path, so the old record stays held
        // until the keeper removes it.
        keeper->adopt(recovered, 1, old, tiny.claim(old));
        ASSERT_TRUE(keeper->flushNow());
        EXPECT_FALSE(QFile::exists(keeper->file())) << "no room for a second copy";
        EXPECT_TRUE(QFile::exists(old)) << "kept while it is the only copy";
        // The saved file now holds the text, so the old record goes even though the keeper never
        // managed to write its own.
        keeper->documentSettled();  // saved
        ASSERT_TRUE(keeper->writer().waitIdle(5000));
        EXPECT_FALSE(QFile::exists(old));
        keeper.reset();
    }
    ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
}

TEST(EndSignals, TermHupAndIntArriveInTheEventLoop) {
    coreApp();
    platform::EndSignals endSignals;
    QSignalSpy requested(&endSignals, &platform::EndSignals::requested);
    // By default each of these signals would end the process. Taking the first entry out empties
    // the spy, so the next round waits for its own signal.
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        ::raise(s);
        ASSERT_TRUE(spinUntil([&] { return !requested.isEmpty(); })) << s;
        EXPECT_EQ(requested.takeFirst()[0].toInt(), s);
    }
}

// A program still starting (a box open, no loop of its own yet) must still learn of the end.
TEST(EndSignals, ASignalNoLoopHasReadIsStillSeen) {
    coreApp();
    platform::EndSignals endSignals;
    QSignalSpy requested(&endSignals, &platform::EndSignals::requested);
    EXPECT_FALSE(endSignals.wasRequested());
    ::raise(SIGTERM);
    // No events are processed after the signal, so the question itself has to notice it, and it
    // also emits requested.
    EXPECT_TRUE(endSignals.wasRequested());
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested[0][0].toInt(), SIGTERM);
}

}  // namespace
