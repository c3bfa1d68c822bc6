// The settings store: its file format, typed access, odd names, damage, several writers.
#include "LockHolder.h"
#include "Processes.h"
#include "TempDir.h"
#include "platform/registry/RegFileStore.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>


using platform::RegFileStore;
using platform::Registry;
using platform::RegistryError;
using platform::RegType;
using platform::RegValue;

namespace {

// Drives the settings store at three levels: RegFileStore's static parse() and serialize() on
// plain bytes, a store working on a file, and the typed Registry wrapper on top of a store. Many
// tests write through one store and read through a second one on the same path, so that what is
// compared has really gone through the file. The later tests bring in other processes, a lock file
// beside the settings file, damaged content and changes made behind the store's back. Failures are
// expected as RegistryError, whose kind, file and reason are checked.
const QString kKey = QStringLiteral("Software\\Quillmark");

// The order of the members matters: file is built from dir, and store from file. Nothing is
// written here, so a test starts without a settings file.
struct StoreFixture : ::testing::Test {
    TempDir dir;
    QString file = dir.path(QStringLiteral("cfg/Quillmark/registry.reg"));
    RegFileStore store{file};
};

TEST_F(StoreFixture, KeyIsCreatedByFirstWriteAndNamesIgnoreCase) {
    EXPECT_FALSE(store.keyExists(kKey));
    EXPECT_FALSE(QFile::exists(file));
    Registry reg(store);
    // Without permission to create, opening a missing key returns false. The file must not have
    // come into being through the keyExists() query above either.
    EXPECT_FALSE(reg.openKey(kKey, false));
    ASSERT_TRUE(reg.openKey(kKey, true));
    reg.writeString(QStringLiteral("LastWorkDir"), QStringLiteral("/home/ann"));
    EXPECT_TRUE(store.keyExists(QStringLiteral("SOFTWARE\\quillmark\\")));

    Registry again(store);
    ASSERT_TRUE(again.openKey(QStringLiteral("software\\QUILLMARK\\"), false));
    EXPECT_EQ(again.readString(QStringLiteral("lastworkdir")), QStringLiteral("/home/ann"));
    // Overwriting through another spelling keeps the first one.
    again.writeString(QStringLiteral("LASTWORKDIR"), QStringLiteral("/tmp"));
    // One name in the list also proves that the write under another spelling replaced the value
    // and did not add a second one.
    EXPECT_EQ(store.valueNames(kKey), QStringList{QStringLiteral("LastWorkDir")});
}

TEST_F(StoreFixture, TypesRoundTripInCreationOrder) {
    store.setValue(kKey, RegValue::string(QStringLiteral("Zeta"), QStringLiteral("quote \" back\\slash ä €")));
    store.setValue(kKey, RegValue::dwordValue(QStringLiteral("Alpha"), 0xFFFFFFFFu));
    RegValue expand;
    expand.name = QStringLiteral("Expand");
    expand.type = RegType::ExpandString;
    expand.text = QStringLiteral("%HOME%/x");
    store.setValue(kKey, expand);
    RegValue raw;
    raw.name = QStringLiteral("Raw");
    raw.type = RegType::Raw;
    raw.rawType = 7;
    // The length is given because the data contains NUL bytes; without it the array would end
    // after the first letter.
    raw.raw = QByteArray("a\0b\0\0", 5);
    store.setValue(kKey, raw);
    store.setValue(kKey, RegValue::string(QStringLiteral("Lines"), QStringLiteral("one\r\ntwo")));
    store.setValue(kKey, RegValue::dwordValue(QStringLiteral("Alpha"), 7));  // keeps its place

    // A second store has no parse of its own yet, so these values come from the file and not from
    // the memory of the store that wrote them.
    RegFileStore reread(file);
    EXPECT_EQ(reread.valueNames(kKey), (QStringList{"Zeta", "Alpha", "Expand", "Raw", "Lines"}));
    EXPECT_EQ(reread.value(kKey, "Zeta")->text, QStringLiteral("quote \" back\\slash ä €"));
    EXPECT_EQ(reread.value(kKey, "Alpha")->dword, 7u);
    EXPECT_EQ(reread.value(kKey, "Expand")->type, RegType::ExpandString);
    EXPECT_EQ(reread.value(kKey, "Expand")->text, QStringLiteral("%HOME%/x"));
    EXPECT_EQ(reread.value(kKey, "Raw")->rawType, 7);
    EXPECT_EQ(reread.value(kKey, "Raw")->raw, QByteArray("a\0b\0\0", 5));
    EXPECT_EQ(reread.value(kKey, "Lines")->text, QStringLiteral("one\r\ntwo"));

    const QByteArray text = TempDir().read(file);
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\n\n"));
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Quillmark]\n"));
    // The 7 that replaced 0xFFFFFFFF is written with eight hex digits, although shorter numbers
    // can be read too.
    EXPECT_TRUE(text.contains("\"Alpha\"=dword:00000007\n"));
}

TEST(RegFileFormat, ReadsHandWrittenExport) {
    const QByteArray text =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
        "; a comment\r\n"
        "[HKEY_CURRENT_USER\\Software\\Quillmark]\r\n"
        "\"Version\"=\"2.21\"\r\n"
        "\"ShowGutter\"=dword:1\r\n"
        "\"Path\"=hex(2):2f,00,75,00,\\\r\n"
        "  73,00,72,00,00,00\r\n"
        "@=\"default\"\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Gone]\r\n"
        "\"Ignored\"=\"x\"\r\n";
    RegFileStore::Hive hive;
    ASSERT_TRUE(RegFileStore::parse(text, hive));
    // The parent key Software gets its own entry ahead of Software\Quillmark though the text has
    // no header for it. The section with the minus sign adds no key, and the value below it must
    // not end up in Software\Quillmark, which keeps its four.
    ASSERT_EQ(hive.keys.size(), 2u);  // Software and Software\Quillmark
    const auto& values = hive.keys[1].values;
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[1].dword, 1u);
    // The bytes are UTF-16 with the low byte first: 2f,00 is a slash, then 75, 73 and 72 are u, s
    // and r. The backslash joins the two lines, and the closing 00,00 is not part of the text.
    EXPECT_EQ(values[2].text, QStringLiteral("/usr"));
    // The at sign stands for the key's default value, which is held under the empty name.
    EXPECT_EQ(values[3].name, QString());

    RegFileStore::Hive back;
    ASSERT_TRUE(RegFileStore::parse(RegFileStore::serialize(hive), back));
    EXPECT_EQ(back.keys[1].values[2].text, QStringLiteral("/usr"));
}

TEST(RegFileFormat, RejectsWhatDoesNotParse) {
    // Each entry breaks one thing, for example a value before the first key, a dword of nine
    // digits where eight fill 32 bits, a string without its closing quote, or a root other than
    // HKEY_CURRENT_USER.
    const char* bad[] = {
        "",
        "REGEDIT4\n",
        "Windows Registry Editor Version 5.00\n\"NoKey\"=\"x\"\n",
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:123456789\n",
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"unterminated\n",
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:zz\n",
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n",
        // A name the registry would end at its NUL, escaped or as it is: no write could keep it.
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\\u0000y\"=\"1\"\n",
    };
    for (const char* text : bad) {
        RegFileStore::Hive hive;
        EXPECT_FALSE(RegFileStore::parse(QByteArray(text), hive)) << text;
    }
    RegFileStore::Hive hive;
    // The loop above builds its arrays from C strings, which end at the first NUL. A raw NUL
    // inside the name therefore has to be put together from pieces.
    const QByteArray rawNul = QByteArray("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x") +
                              QByteArray(1, '\0') + "y\"=\"1\"\n";
    EXPECT_FALSE(RegFileStore::parse(rawNul, hive));
}

TEST_F(StoreFixture, TypedReadsRaiseTheirErrors) {
    store.setValue(kKey, RegValue::string(QStringLiteral("ShowGutter"), QStringLiteral("yes")));
    store.setValue(kKey, RegValue::dwordValue(QStringLiteral("Language"), 1));
    Registry reg(store);
    ASSERT_TRUE(reg.openKey(kKey, false));

    // A call that throws nothing gives nullopt, which equals no kind, so a missing error fails the
    // comparison too.
    auto kindOf = [](auto&& call) -> std::optional<RegistryError::Kind> {
        try {
            call();
        } catch (const RegistryError& e) {
            return e.kind();
        }
        return std::nullopt;
    };
    EXPECT_EQ(kindOf([&] { reg.readInteger("ShowGutter"); }), RegistryError::Kind::InvalidType);
    EXPECT_EQ(kindOf([&] { reg.readBool("ShowGutter"); }), RegistryError::Kind::InvalidType);
    EXPECT_EQ(kindOf([&] { reg.readString("Language"); }), RegistryError::Kind::InvalidType);
    // A missing value is an error for an integer, but an empty string for readString().
    EXPECT_EQ(kindOf([&] { reg.readInteger("Missing"); }), RegistryError::Kind::ReadFailed);
    EXPECT_EQ(reg.readString("Missing"), QString());
    try {
        reg.readInteger("ShowGutter");
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.valueName(), QStringLiteral("ShowGutter"));
    }
}

TEST_F(StoreFixture, CorruptFileIsMovedAsideAndReportedOnce) {
    // No write has gone through the store yet, so the folder for the damaged file has to be made
    // here.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QByteArray garbage = "this is not a settings file\n";
    dir.write(QStringLiteral("cfg/Quillmark/registry.reg"), garbage);
    QStringList reports;
    store.setCorruptHandler([&](const QString& movedTo) { reports << movedTo; });

    // This first read finds the damage. The file is moved away and the store goes on as an empty
    // one, hence no key.
    EXPECT_FALSE(store.keyExists(kKey));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(dir.read(reports[0]), garbage);
    Registry reg(store);
    ASSERT_TRUE(reg.openKey(kKey, true));
    reg.writeBool(QStringLiteral("ShowGutter"), true);
    EXPECT_TRUE(reg.readBool(QStringLiteral("ShowGutter")));
    EXPECT_EQ(reports.size(), 1);
    // The write went to a new file; the copy set aside still has the bytes it was found with.
    EXPECT_EQ(dir.read(reports[0]), garbage);
}

TEST_F(StoreFixture, CorruptFileFoundByAWriteIsMovedAsideToo) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    dir.write(QStringLiteral("cfg/Quillmark/registry.reg"), "garbage\n");
    int reports = 0;
    store.setCorruptHandler([&](const QString&) { ++reports; });
    // No read comes before this, so the write itself meets the damage. It must report it once and
    // still store the value.
    store.setValue(kKey, RegValue::string("A", "1"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(store.value(kKey, "A")->text, QStringLiteral("1"));
}

TEST_F(StoreFixture, DeleteKeyTakesSubkeysAlong) {
    store.setValue(kKey, RegValue::string("A", "1"));
    store.setValue(kKey + "\\plugins", RegValue::string("Plugin0", "/x.ini"));
    // This name begins with the same characters as the deleted key but is its sibling. A match by
    // prefix alone, without the separating backslash, would delete it as well.
    store.setValue(QStringLiteral("Software\\QuillmarkOther"), RegValue::string("B", "2"));
    EXPECT_TRUE(store.deleteKey(kKey));
    EXPECT_FALSE(store.keyExists(kKey + "\\plugins"));
    EXPECT_TRUE(store.keyExists(QStringLiteral("Software\\QuillmarkOther")));
    // The key is gone by now, and deleting a missing key returns false.
    EXPECT_FALSE(store.deleteKey(kKey));
}

// A process that keeps the lock (a stuck instance) costs one bounded wait: the
// write fails naming the holder, later writes only try, reads go on, and once
// the lock is free writes work again.
TEST_F(StoreFixture, ALockHeldByAnotherProcessIsWaitedForABoundedTime) {
    store.setValue(kKey, RegValue::string("A", "1"));
    // The lock is a separate file beside the settings file, with .lock appended to its name.
    LockHolder holder(file + ".lock");
    if (!holder.holding()) GTEST_SKIP() << holder.why().toStdString();
    store.setLockWait(400);
    const auto failedWrite = [&](const QString& name) -> std::optional<RegistryError> {
        try {
            store.setValue(kKey, RegValue::string(name, "x"));
        } catch (const RegistryError& e) {
            return e;
        }
        return std::nullopt;
    };
    QElapsedTimer timer;
    timer.start();
    const std::optional<RegistryError> first = failedWrite("B");
    // restart() returns the time of the first write and sets the clock back to zero, so the
    // elapsed() below measures the second write alone.
    const qint64 waited = timer.restart();
    ASSERT_TRUE(first && first->isLockBusy());
    EXPECT_GE(waited, 400);
    // For a busy lock the error carries the settings file, and the holder's PID is in the reason.
    // A lock that cannot be opened is reported under its own path, as the next test shows.
    EXPECT_EQ(first->file(), file);
    EXPECT_TRUE(first->reason().contains(QStringLiteral("PID %1").arg(holder.pid()))) << first->reason().toStdString();

    const std::optional<RegistryError> second = failedWrite("C");
    ASSERT_TRUE(second && second->isLockBusy());
    EXPECT_LT(timer.elapsed(), waited) << "tried, not waited for again";
    EXPECT_EQ(store.value(kKey, "A")->text, QStringLiteral("1"));

    holder.release();
    store.setValue(kKey, RegValue::string("D", "4"));
    // Read through a new store, so the value must have reached the file.
    EXPECT_EQ(RegFileStore(file).value(kKey, "D")->text, QStringLiteral("4"));
    // A write that failed on the lock is not kept for later: B does not appear once D has gone
    // through.
    EXPECT_FALSE(store.value(kKey, "B"));
}

// Several processes write at once: every value written by anyone survives.
// The lock file is opened in its folder without following a link: one put
// in its place (by another user, for a process of root's to create its
// target) fails the write with a message naming the lock, and the target is
// neither created nor changed. Nor does a FIFO there make a write wait.
TEST_F(StoreFixture, TheLockIsNeverFollowedThroughALink) {
    store.setValue(kKey, RegValue::string(QStringLiteral("Before"), QStringLiteral("kept")));
    const QString lock = file + QStringLiteral(".lock");
    const QString existing = dir.write(QStringLiteral("precious"), "mine\n");
    // plant puts the obstacle where the lock belongs; target is the path that must stay untouched,
    // and it is empty for the FIFO, which leads nowhere.
    const struct {
        const char* name;
        std::function<void()> plant;
        QString target;
    } cases[] = {
        {"a link to a missing file", [&] { QFile::link(dir.path(QStringLiteral("created")), lock); }, dir.path(QStringLiteral("created"))},
        {"a link to an existing file", [&] { QFile::link(existing, lock); }, existing},
        {"a FIFO", [&] { ::mkfifo(QFile::encodeName(lock).constData(), 0600); }, QString()},
    };
    for (const auto& c : cases) {
        // Clears what the previous write or case left at the lock's path. On a symbolic link this
        // removes the link and leaves its target.
        QFile::remove(lock);
        c.plant();
        try {
            // Opening a FIFO for writing can block until some process reads from it, in which case
            // the test would hang here and not fail.
            store.setValue(kKey, RegValue::string(QStringLiteral("After"), QStringLiteral("x")));
            ADD_FAILURE() << c.name << ": written through it";
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.file(), lock) << c.name << ": the file that failed is named";
            EXPECT_FALSE(e.reason().isEmpty()) << c.name;
        }
        // An existing target must keep its content and a missing one must stay missing. Reading
        // the missing one would not tell a file that was created empty.
        if (c.target == existing) EXPECT_EQ(dir.read(existing), QByteArray("mine\n")) << c.name;
        else if (!c.target.isEmpty()) EXPECT_FALSE(QFileInfo::exists(c.target)) << c.name;
        // Reading the settings still works while the lock's path is blocked.
        EXPECT_EQ(store.value(kKey, QStringLiteral("Before"))->text, QStringLiteral("kept")) << c.name;
    }
    QFile::remove(lock);
    store.setValue(kKey, RegValue::string(QStringLiteral("After"), QStringLiteral("x")));
    EXPECT_TRUE(QFileInfo(lock).isFile()) << "a lock of its own is made again";
}

// A lock file root left behind in a user's settings folder: the user's
// write fails naming the lock, not the settings file they may well write.
TEST(RegFileLock, ALockOfAnotherUsersIsNamedWhenItFails) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to leave a lock the test's other user cannot open";
    TempDir dir;
    const QString folder = dir.path(QStringLiteral("Quillmark"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/registry.reg");
    const QString lock = file + QStringLiteral(".lock");
    dir.write(QStringLiteral("Quillmark/registry.reg.lock"), "");
    ::chmod(QFile::encodeName(lock).constData(), 0600);
    // Both folders go to the other user, so the child can pass through them and write there. The
    // lock itself stays root's with mode 0600, which leaves it as the one obstacle.
    for (const QString& f : {dir.path(), folder}) ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 65534, 65534), 0);
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    // The user is changed in a child, since a process that gives up root this way cannot take it
    // back. The child answers through the pipe, because a failed expectation there would not reach
    // the parent's results.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(result[0]);
        // What is sent back is the path named by the error, or one of two plain words if the write
        // went through or the user could not be changed. Neither word equals the lock's path, so
        // both fail the comparison.
        QByteArray named = "written";
        // The group has to change first: after setuid() the process no longer has the right to do
        // it.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            try {
                RegFileStore store(file);
                store.setValue(kKey, RegValue::string(QStringLiteral("V"), QStringLiteral("x")));
            } catch (const RegistryError& e) {
                named = QFile::encodeName(e.file());
            }
        } else {
            named = "no other user";
        }
        (void)!::write(result[1], named.constData(), size_t(named.size()));
        ::_exit(0);
    }
    ::close(result[1]);
    QByteArray named;
    char buf[512];
    // The loop ends when read() returns 0, which needs every write end closed. That is why the
    // parent closes its own before reading.
    for (ssize_t n; (n = ::read(result[0], buf, sizeof buf)) > 0;) named.append(buf, n);
    ::close(result[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(QFile::decodeName(named), lock);

    // Root in that user's folder leaves nothing there: the folder that is
    // not its own is named.
    try {
        // The parent is still root, while the folder now belongs to user 65534. This time the
        // error must name the folder and not the lock.
        RegFileStore store(file);
        store.setValue(kKey, RegValue::string(QStringLiteral("V"), QStringLiteral("x")));
        ADD_FAILURE() << "root wrote into another user's folder";
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.file(), folder);
    }
    // Holds for both attempts: neither the child nor root left a settings file.
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(StoreFixture, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 4, kValues = 25;
    inProcesses(kWriters, [&](int w) {
        // Each process has a store of its own, as separate running programs would, so nothing but
        // the file and its lock connects them.
        RegFileStore mine(file);
        for (int i = 0; i < kValues; ++i)
            mine.setValue(kKey, RegValue::dwordValue(QStringLiteral("w%1_%2").arg(w).arg(i), std::uint32_t(i)));
    });
    // Four writers with 25 values each, from w0_0 to w3_24, make 100 different names. A writer
    // that saved a state read before another's write would drop that value, and the count would
    // fall short.
    EXPECT_EQ(store.valueNames(kKey).size(), kWriters * kValues);
}

// Whatever name or string a caller hands over comes back as it was, and the
// file stays one the format reads (nothing is moved aside as damaged).
TEST_F(StoreFixture, OddNamesAndStringsRoundTrip) {
    // Halves of a surrogate pair. Alone, or in the wrong order as in low + high, they are no valid
    // character and have no proper UTF-8 form, so plain encoding would lose them.
    const QString high = QString(QChar(0xD800)), low = QString(QChar(0xDC00));
    const QString oddNames[] = {
        QStringLiteral("EXT_.A\nB"), QStringLiteral("cr\r"), QStringLiteral("tab\tand\x01\x1f"),
        QStringLiteral("quote\" back\\slash"), QStringLiteral("]"), QStringLiteral("[HKEY_CURRENT_USER\\x]"),
        QStringLiteral("a=b"), QStringLiteral("name=hex"), QStringLiteral(";not a comment"), QStringLiteral("@"),
        QStringLiteral("\\u0041 stays"), QStringLiteral("  spaced  "), QStringLiteral("\u00a0nbsp\u2028ls\u0085"),
        QStringLiteral("emoji \U0001F600"), high, low + high, QStringLiteral("x") + high + QStringLiteral("y"),
        QString(100000, QLatin1Char('n')), QString(),
    };
    const QString oddTexts[] = {
        QStringLiteral("line\nbreak"), QStringLiteral("ends in a backslash=hex\\"), QStringLiteral("=hex:00,\\"),
        QStringLiteral("\"quoted\""), high, QStringLiteral("a") + low, QStringLiteral("  \u00a0 "), QString(),
        QString(200000, QLatin1Char('t')),
    };
    std::vector<RegValue> written;
    int i = 0;
    // The nine texts are dealt out in turn to the 19 names, so the tenth name, the at sign, gets
    // the first text again. The counter runs on, and the next loop starts at t19.
    for (const QString& name : oddNames) written.push_back(RegValue::string(name, oddTexts[i++ % std::size(oddTexts)]));
    for (const QString& text : oddTexts) written.push_back(RegValue::string(QStringLiteral("t%1").arg(i++), text));
    RegValue expand;
    expand.name = QStringLiteral("expand\n");
    expand.type = RegType::ExpandString;
    expand.text = QStringLiteral("%HOME%\n") + low;
    written.push_back(expand);
    written.push_back(RegValue::string(QStringLiteral("after"), QStringLiteral("still here")));
    for (const RegValue& v : written) store.setValue(kKey, v);

    int damaged = 0;
    RegFileStore reread(file);
    reread.setCorruptHandler([&](const QString&) { ++damaged; });
    const std::vector<RegValue> back = reread.values(kKey);
    // The comparison below goes by position, so the number must match first. It relies on values
    // coming back in the order they were created.
    ASSERT_EQ(back.size(), written.size());
    for (std::size_t k = 0; k < written.size(); ++k) {
        EXPECT_EQ(back[k].name, written[k].name) << k;
        EXPECT_EQ(back[k].type, written[k].type) << k;
        EXPECT_EQ(back[k].text, written[k].text) << k;
    }
    EXPECT_EQ(damaged, 0);
    // The file's bytes are also parsed directly, apart from what the store makes of them.
    RegFileStore::Hive hive;
    EXPECT_TRUE(RegFileStore::parse(dir.read(file), hive));
}

// What the registry cannot hold is refused before anything is written.
TEST_F(StoreFixture, UnstorableNamesAreRefusedBeforeWriting) {
    store.setValue(kKey, RegValue::string("kept", "1"));
    const QByteArray before = dir.read(file);
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // Covers a NUL in a value's name, in its text and in a value added inside updateKey(), and key
    // names with a line break or half a surrogate pair. The last two are accepted in value names,
    // as the test above shows, but not in key names.
    const std::function<void()> calls[] = {
        [&] { store.setValue(kKey, RegValue::string(nul, "x")); },
        [&] { store.setValue(kKey, RegValue::string("x", nul)); },
        [&] { store.setValue(kKey + "\\bad\nkey", RegValue::string("x", "y")); },
        [&] { store.createKey(kKey + QChar(0xD800)); },
        [&] { store.updateKey(kKey, [&](std::vector<RegValue>& v) { v.push_back(RegValue::string(nul, "x")); }); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "accepted";
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.kind(), RegistryError::Kind::WriteFailed);
        }
        // Compared byte by byte, so a refusal that came after a partial write would be noticed.
        EXPECT_EQ(dir.read(file), before);
    }
}

// A store keeps its parse while the file is unchanged, and sees every new
// version however quickly they follow each other.
TEST_F(StoreFixture, ReadsFollowEveryNewVersion) {
    // The writes go through other and the reads through store, so store has to notice from the
    // file that its parse is out of date.
    RegFileStore other(file);
    for (int i = 0; i < 50; ++i) {
        other.setValue(kKey, RegValue::dwordValue("n", std::uint32_t(i)));
        ASSERT_EQ(store.value(kKey, "n")->dword, std::uint32_t(i));
    }
    // Rewritten in place with the same size by another program.
    QByteArray text = dir.read(file);
    // The loop ended at 49, which is 0x31; it becomes 0x32, with as many digits, so the size does
    // not change.
    text.replace("dword:00000031", "dword:00000032");
    // ReadWrite does not truncate. The bytes are overwritten in the same file, so neither its
    // inode nor its size gives the change away.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(text);
    f.close();
    // The access time is left alone and the modification time set to 1000 seconds after the epoch,
    // far back in the past. A store that looked for a later time would miss this version; any
    // different time has to count.
    const timespec times[2] = {{0, UTIME_OMIT}, {1000, 1}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    EXPECT_EQ(store.value(kKey, "n")->dword, 0x32u);
}

// The corrupt handler runs outside the lock, so it may write settings itself.
TEST_F(StoreFixture, CorruptHandlerMayWriteSettings) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    dir.write(QStringLiteral("cfg/Quillmark/registry.reg"), "garbage\n");
    // The handler is called in the middle of the outer write of A. If the lock were still held,
    // this inner write could not get it.
    store.setCorruptHandler([&](const QString&) { store.setValue(kKey, RegValue::string("Told", "yes")); });
    store.setValue(kKey, RegValue::string("A", "1"));
    // Both values must be there: the write of A may not save over what the handler stored
    // meanwhile.
    EXPECT_EQ(store.value(kKey, "Told")->text, QStringLiteral("yes"));
    EXPECT_EQ(store.value(kKey, "A")->text, QStringLiteral("1"));
}

}  // namespace
