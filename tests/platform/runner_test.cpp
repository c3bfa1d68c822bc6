// The console runner with real child processes: splitting, limits, stop, hand-over.
#include "ProcessGroups.h"
#include "TempDir.h"
#include "platform/runner/CommandLine.h"
#include "platform/runner/ConsoleRunner.h"
#include "platform/runner/LineSplitter.h"
#include "platform/textfile/FileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <functional>
#include <ctime>
#include <optional>
#include <vector>

using platform::ConsoleRunner;
using platform::LineSplitter;
using Type = ConsoleRunner::OutputType;
using Reason = ConsoleRunner::EndReason;
using Failure = ConsoleRunner::StartFailure;

namespace {

// ---- splitting ---------------------------------------------------------------

QStringList split(const std::vector<QByteArray>& chunks, QByteArray* pending = nullptr) {
    // One splitter takes all the chunks, so a break or a line cut between two reads is put
    // together as it would be in a live stream.
    LineSplitter s;
    QStringList lines;
    const auto line = [&](const char* d, qsizetype n) { lines << QString::fromLatin1(d, n); };
    for (const QByteArray& c : chunks) s.feed(c.constData(), c.size(), line);
    // This must come before finish(), which hands the unfinished rest over as a line. For "c\rd",
    // pending is "d" here and "d" is then also the last line.
    if (pending) *pending = s.pending();
    s.finish(line);
    return lines;
}

TEST(LineSplitter, BreaksAtLfCrAndCrLfAndDropsNul) {
    using B = QByteArray;
    struct Case {
        std::vector<QByteArray> chunks;
        QStringList lines;  // the last one came from finish()
        QByteArray pending;
    };
    // Texts with a NUL are given with their length, since QByteArray would otherwise stop at the
    // first NUL. In the second case the CR already ends "a", so the LF that opens the next chunk
    // has to be swallowed, or an empty line would stand between "a" and "b".
    const Case cases[] = {
        {{B("a\nb\r\nc\rd")}, {"a", "b", "c", "d"}, "d"},
        {{B("a\r"), B("\nb\n")}, {"a", "b"}, ""},          // CR LF split between reads
        {{B("a\r\rb\n\rc\n")}, {"a", "", "b", "", "c"}, ""},  // CR CR and LF CR are two breaks
        {{B("a\0b\n", 4), B("\0\0", 2)}, {"ab"}, ""},       // NUL dropped, even alone
        {{B("a\r\0\nb", 5)}, {"a", "b"}, "b"},              // a NUL inside CR LF
        {{B("\n\n")}, {"", ""}, ""},
        {{B("no break"), B(" at all")}, {"no break at all"}, "no break at all"},
        {{B("")}, {}, ""},
    };
    for (const Case& c : cases) {
        QByteArray pending;
        EXPECT_EQ(split(c.chunks, &pending), c.lines) << c.chunks.front().toStdString();
        EXPECT_EQ(pending, c.pending) << c.chunks.front().toStdString();
    }
}

TEST(LineSplitter, LongLinesComeInPiecesOfTheLimit) {
    const qsizetype max = LineSplitter::kMaxLine;
    LineSplitter s;
    std::vector<qsizetype> sizes;
    // Only the sizes are kept, in order of arrival. That shows where the pieces were cut without
    // storing or comparing the long texts.
    const auto line = [&](const char*, qsizetype n) { sizes.push_back(n); };
    // Exactly the limit, then a break: one line.
    const QByteArray exact(max, 'x');
    s.feed(exact.constData(), exact.size(), line);
    // The break right after a full piece belongs to that piece. It must not add an empty line,
    // which would show up as a second size of 0.
    s.feed("\n", 1, line);
    EXPECT_EQ(sizes, (std::vector<qsizetype>{max}));
    // One byte more, fed in small reads: a full piece and the rest.
    sizes.clear();
    const QByteArray more(max + 1, 'y');
    // Reads of 4096 bytes make the splitter add up the length across many calls. The min() clips
    // the last read to what is left of the max + 1 bytes.
    for (qsizetype at = 0; at < more.size(); at += 4096)
        s.feed(more.constData() + at, std::min<qsizetype>(4096, more.size() - at), line);
    s.feed("\r\n", 2, line);
    EXPECT_EQ(sizes, (std::vector<qsizetype>{max, 1}));
    EXPECT_TRUE(s.pending().isEmpty());
}

// ---- command lines -------------------------------------------------------------

TEST(CommandLine, SplitsAsThePosixShellQuotesWithoutExpandingAnything) {
    // The texts are escaped twice: first for C++, then for the splitter. "prog a\\tb\\nc" reaches
    // it as prog a\tb\nc with real backslashes. Each backslash goes and the letter after it stays,
    // which gives "atbnc" and neither a tab nor a line break.
    const struct {
        QString line;
        QStringList words;
    } cases[] = {
        {"prog  a\tb \n c\r\nd", {"prog", "a", "b", "c", "d"}},  // blanks, tabs and line breaks separate
        {"prog a\\tb\\nc", {"prog", "atbnc"}},  // outside quotes a backslash takes the next character
        {"prog\\ name 'a b' \"c d\"", {"prog name", "a b", "c d"}},
        {"sh -c 'while :; do echo \"$x\"; done'", {"sh", "-c", "while :; do echo \"$x\"; done"}},
        {"a'b'\"c\"d", {"abcd"}},                                  // quotes join the text beside them
        {"prog '' \"\" x''", {"prog", "", "", "x"}},                  // empty words
        {"'it'\\''s'", {"it's"}},                                   // the shell's way to quote a quote
        {"\"a \\\" \\$ \\` \\\\ \\n 'q'\"", {"a \" $ ` \\ \\n 'q'"}},  // backslash in double quotes
        {"'a \\ \"b\" $HOME'", {"a \\ \"b\" $HOME"}},               // nothing is special in single quotes
        {"prog $HOME ; `id` * ~ | x", {"prog", "$HOME", ";", "`id`", "*", "~", "|", "x"}},
        {"prog a\\\nb \"c\\\nd\"", {"prog", "ab", "cd"}},        // backslash and line break vanish
        {"prog 'open to the end", {"prog", "open to the end"}},
        {"prog \"open to the end", {"prog", "open to the end"}},
        {"prog end\\", {"prog", "end\\"}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::splitCommandLine(c.line), c.words) << c.line.toStdString();
}

// ---- real programs -----------------------------------------------------------

struct Result {
    // Whole lines and partial beginnings stand here together in order of arrival, so a text may
    // occur first as Partial and again within its Line.
    std::vector<std::pair<QByteArray, Type>> items;
    // Empty until Ended arrives. waitEnd() loops on it, so it must be empty again before a second
    // run is waited for.
    std::optional<Reason> end;
    qint64 endedAfterMs = -1;
    qint64 longestStallMs = 0;  // longest gap between two turns of the event loop

    // Leaves the Partial items out. How many of those come depends on how the output was cut into
    // reads, so tests that compare lines() do not depend on timing.
    QStringList lines() const {
        QStringList out;
        for (const auto& [text, type] : items)
            if (type == Type::Line) out << QString::fromUtf8(text);
        return out;
    }
};

// Each test gets its own folder, runner and result. A test with several runs sets result back to
// {} itself, because the items of one run would otherwise stand before those of the next.
class Runner : public ::testing::Test {
protected:
    // Declared before the runner and therefore destroyed after it, so the folder object outlasts
    // the runner whose scripts lie in it.
    TempDir dir;
    ConsoleRunner runner;
    Result result;
    QElapsedTimer clock;

    void SetUp() override {
        // The handlers reach result through this and not through a copy, so they go on collecting
        // after a test has assigned a fresh Result.
        QObject::connect(&runner, &ConsoleRunner::NewLine, [this](const QByteArray& line, Type type) {
            result.items.emplace_back(line, type);
        });
        QObject::connect(&runner, &ConsoleRunner::Ended, [this](Reason r) {
            result.end = r;
            result.endedAfterMs = clock.elapsed();
        });
    }

    // "@DIR@" in the text stands for the scratch folder.
    QString script(const QString& name, QByteArray text) {
        // The path goes in as file name bytes, in the form the shell will hand to the system, not
        // as a QString in some other encoding.
        const QString path = dir.write(name, text.replace("@DIR@", QFile::encodeName(dir.path())));
        // The scripts run by their own path need the execute permission. Those handed to python3
        // as an argument would do without it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Starts and runs the event loop until the run ends or ms have passed.
    ConsoleRunner::StartResult start(const QStringList& args) {
        runner.setArguments(args);
        // Started before Execute(), so endedAfterMs includes the time it takes to start the
        // program. If Execute() stops an older run first, that time counts too.
        clock.start();
        return runner.Execute();
    }
    void waitEnd(int ms) {
        QElapsedTimer tick;
        tick.start();
        // The limit counts from clock.start(), not from this call, so time spent in pidFrom() or a
        // sleep before it is already used up. Running out of time is not reported here: result.end
        // just stays empty and the test's own check fails.
        while (!result.end && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // restart() returns the time since the last turn and begins the next measurement. A
            // handler or read that blocks inside processEvents() therefore shows up here as one
            // long gap.
            result.longestStallMs = std::max(result.longestStallMs, tick.restart());
            QThread::usleep(500);
        }
    }
    void waitLines(int count, int ms) {
        while (result.lines().size() < count && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    pid_t pidFrom(const QString& file) {
        // Waits at most 200 times 10 ms, two seconds, for the script to create the file.
        for (int i = 0; i < 200 && !QFile::exists(dir.path(file)); ++i) QThread::msleep(10);
        // The shell creates the file for its redirection before echo writes the number into it.
        // Without this pause an empty file could be read, and toInt() would make it 0.
        QThread::msleep(20);
        return pid_t(dir.read(file).trimmed().toInt());
    }
    // Running, not just a zombie nobody has reaped yet (orphans are reaped by
    // whatever runs as process 1, which in some containers never does it).
    static bool alive(pid_t pid) {
        // Signal 0 only asks whether the process exists. Numbers of 0 and below have to be refused
        // first, because kill() takes them as process groups and could succeed for the test's own
        // group.
        if (pid <= 0 || ::kill(pid, 0) != 0) return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray s = stat.readAll();
        // The program's name stands in parentheses and may itself contain a parenthesis, so the
        // last one is looked for. In "12 (sh) Z 1" the state letter is two characters after it,
        // and Z is a zombie.
        const qsizetype close = s.lastIndexOf(')');
        return close < 0 || s.mid(close + 2, 1) != "Z";
    }
    static bool gone(pid_t pid, int ms = 3000) {
        // With the default of 3000 ms this makes 300 tries, 10 ms apart. It polls because a killed
        // orphan is reaped by another process at a time the test does not control.
        for (int i = 0; i < ms / 10; ++i) {
            if (!alive(pid)) return true;
            QThread::msleep(10);
        }
        return false;
    }
    // Counts the processor time of all threads of this test process, but not that of the programs
    // it started. One second and 250000000 ns give 1250.
    static qint64 cpuMs() {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    // A script whose process group has three members (itself, a busy loop
    // and a sleeper) and that writes its number to @DIR@/group.
    QString busyGroup() {
        // A number left by an earlier script would let pidFrom() return at once with the wrong
        // group.
        QFile::remove(dir.path("group"));
        // The final wait keeps the shell alive as the third member. Its $$ serves as the group's
        // number because the run is started as a group of its own, led by the shell.
        return script("group.sh", "#!/bin/sh\necho $$ > @DIR@/group\nyes > /dev/null &\nsleep 1001 &\necho up\nwait\n");
    }
};

TEST_F(Runner, ArgumentsReachTheProgramUnchangedAndACommandLineSplitsByQuotes) {
    // repr() puts each argument on one line even if it holds a line break, so one output line
    // stands for exactly one argument and the empty one shows as ''.
    const QString echo = script("args.py", "import sys\nfor a in sys.argv[1:]: print(repr(a))\n");
    const QString odd = QStringLiteral("a b \"q\" 'p' $HOME ; `id` * \\ %PATH% \n next");
    ASSERT_TRUE(start({"python3", echo, odd, ""}));
    waitEnd(10000);
    EXPECT_EQ(result.lines(), (QStringList{"'a b \"q\" \\'p\\' $HOME ; `id` * \\\\ %PATH% \\n next'", "''"}));
    EXPECT_EQ(result.end, Reason::Exited);

    result = {};
    // The word it\'s arrives as it's. Python's repr() then chooses double quotes because the text
    // contains a single one, hence the different quoting of the last expected line.
    runner.setCommandLine("python3 " + echo + " \"two words\" plain 'with \"quote\"' it\\'s");
    // This run does not go through start(), so the clock waitEnd() measures against has to be
    // restarted by hand.
    clock.start();
    ASSERT_TRUE(runner.Execute());
    waitEnd(10000);
    EXPECT_EQ(result.lines(), (QStringList{"'two words'", "'plain'", "'with \"quote\"'", "\"it's\""}));
}

TEST_F(Runner, OutputAndErrorsAreOneStreamAndInputIsAtItsEnd) {
    // cat would wait for ever on an open input; it must see end of file.
    const QString sh = script("both.sh", "#!/bin/sh\necho out\necho err 1>&2\ncat\necho after cat\n");
    ASSERT_TRUE(start({sh}));
    waitEnd(10000);
    EXPECT_EQ(result.lines(), (QStringList{"out", "err", "after cat"}));
    EXPECT_EQ(result.end, Reason::Exited);
}

TEST_F(Runner, BreaksNulBytesAndAnUnfinishedLastLine) {
    // The doubled backslashes leave the escapes to the shell's printf, which makes the real CR and
    // NUL bytes. The "e" has no break after it and must still come as the end of a line when the
    // program ends.
    const QString sh = script("bytes.sh", "#!/bin/sh\nprintf 'a\\r\\nb\\rc\\n\\000d\\000e'\n");
    ASSERT_TRUE(start({sh}));
    waitEnd(10000);
    EXPECT_EQ(result.lines(), (QStringList{"a", "b", "c", "de"}));
}

TEST_F(Runner, TheStartOfALineComesAsPartialAndLaterWhole) {
    const QString sh = script("partial.sh", "#!/bin/sh\nprintf 'working...'\nsleep 0.4\nprintf ' done\\n'\n");
    ASSERT_TRUE(start({sh}));
    waitEnd(10000);
    // The pause of 0.4 s brings out the unfinished text as Partial. The later Line repeats it from
    // the start, so a receiver has to replace the partial text and not append to it.
    ASSERT_EQ(result.items.size(), 2u);
    EXPECT_EQ(result.items[0], std::make_pair(QByteArray("working..."), Type::Partial));
    EXPECT_EQ(result.items[1], std::make_pair(QByteArray("working... done"), Type::Line));
}

TEST_F(Runner, AProgramThatEndsByItselfReportsItsExitCodeOrTheSignalThatEndedIt) {
    using Exit = ConsoleRunner::ExitStatus;
    // The flag in exit tells how to read the number: false makes it the exit code, true the
    // signal. {false, 3} is "exit 3", {true, SIGKILL} is a program ended by that signal.
    const struct {
        QStringList args;
        Exit exit;
    } cases[] = {
        {{"sh", "-c", "echo hi"}, {false, 0}},
        {{"sh", "-c", "exit 3"}, {false, 3}},
        {{"sh", "-c", "exit 255"}, {false, 255}},
        {{"sh", "-c", "kill -KILL $$"}, {true, SIGKILL}},
        {{"sh", "-c", "kill -TERM $$"}, {true, SIGTERM}},
    };
    for (const auto& c : cases) {
        result = {};
        ASSERT_TRUE(start(c.args));
        // Asked before the event loop has turned. The process may well have finished by now, but
        // its end has not been reported yet.
        EXPECT_FALSE(runner.exitStatus()) << "not before the end";
        waitEnd(10000);
        EXPECT_EQ(result.end, Reason::Exited) << c.args.last().toStdString();
        EXPECT_EQ(runner.exitStatus(), c.exit) << c.args.last().toStdString();
    }
    // A start that fails clears the last run's.
    EXPECT_FALSE(start({"quillmark-no-such-program"}));
    EXPECT_FALSE(runner.exitStatus());
}

TEST_F(Runner, AProgramThatCannotStartSaysWhyAndDeliversNothing) {
    QDir().mkpath(dir.path("folder"));
    // systemError is the errno of the failed start, and 0 where there was no program name to try.
    // An empty first argument counts as no name, just like an empty list.
    const struct {
        QStringList args;
        Failure failure;
        int systemError;
    } cases[] = {
        {{}, Failure::NoProgram, 0},
        {{""}, Failure::NoProgram, 0},
        {{"quillmark-no-such-program"}, Failure::NotFound, ENOENT},
        {{dir.path("no-such-program")}, Failure::NotFound, ENOENT},
        {{dir.write("plain.txt", "echo hi\n")}, Failure::NotExecutable, EACCES},  // no execute permission
        {{dir.path("folder")}, Failure::NotExecutable, EACCES},
        {{script("no-format", "neither a script nor a program\n")}, Failure::Other, ENOEXEC},
    };
    for (const auto& c : cases) {
        const ConsoleRunner::StartResult r = start(c.args);
        EXPECT_FALSE(r) << c.args.value(0).toStdString();
        EXPECT_EQ(r.failure, c.failure) << c.args.value(0).toStdString();
        EXPECT_EQ(r.systemError, c.systemError) << c.args.value(0).toStdString();
    }
    // One turn of the loop gives a signal that was merely queued the chance to arrive before the
    // test claims that none came.
    QCoreApplication::processEvents();
    EXPECT_TRUE(result.items.empty());
    EXPECT_FALSE(result.end);
    EXPECT_FALSE(runner.isRunning());
}

TEST_F(Runner, TheTimeLimitEndsCollectionAndLeavesTheProgramRunning) {
    runner.setMaxTimeAfterBeginning(1);
    const QString sh =
        script("ticker.sh", "#!/bin/sh\necho $$ > @DIR@/ticker.pid\nwhile :; do echo tick; sleep 0.2; done\n");
    ASSERT_TRUE(start({sh}));
    const pid_t pid = pidFrom("ticker.pid");
    waitEnd(10000);
    EXPECT_EQ(result.end, Reason::TimeLimit);
    EXPECT_FALSE(runner.exitStatus()) << "it has not ended";
    // The limit is given in seconds, so 1000 ms are expected. The lower bound leaves room for a
    // timer that fires a little early, the upper one for a busy machine.
    EXPECT_GE(result.endedAfterMs, 950);
    EXPECT_LT(result.endedAfterMs, 2500);
    // One tick every 0.2 s makes about five lines in the second. Three to eight allow for a slow
    // start and a late end.
    EXPECT_GE(result.lines().size(), 3);
    EXPECT_LE(result.lines().size(), 8);
    // Unseen, it goes on: its output is read and thrown away, not left to fill the pipe.
    QThread::msleep(500);
    EXPECT_TRUE(alive(pid));
    const qsizetype seen = result.items.size();
    // Anything still delivered after the end would be added to items in this turn and change the
    // count taken just before.
    QCoreApplication::processEvents();
    EXPECT_EQ(qsizetype(result.items.size()), seen);
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(gone(pid));
}

TEST_F(Runner, SilentEndlessAndClosedOutputProgramsEndAtTheLimitWithoutStallingTheLoop) {
    runner.setMaxTimeAfterBeginning(1);
    // The second program closes both of its outputs and lives on. The end of the pipe must then be
    // taken neither for the end of the program nor as a reason to keep the loop busy until the
    // limit.
    const struct {
        const char* name;
        QByteArray text;
    } programs[] = {
        {"silent.sh", "#!/bin/sh\nexec sleep 30\n"},
        {"closed.sh", "#!/bin/sh\necho bye\nexec >&- 2>&-\nexec sleep 30\n"},
    };
    for (const auto& p : programs) {
        result = {};
        ASSERT_TRUE(start({script(p.name, p.text)}));
        waitEnd(10000);
        EXPECT_EQ(result.end, Reason::TimeLimit) << p.name;
        EXPECT_LT(result.endedAfterMs, 2500) << p.name;
        EXPECT_LT(result.longestStallMs, 300) << p.name;
    }
    // result is cleared for each program, so this is the output of closed.sh alone.
    EXPECT_EQ(result.lines(), QStringList{"bye"});
}

TEST_F(Runner, AChildHoldingThePipeDoesNotKeepTheRunGoing) {
    // The limit lies well above the child's 3 s, so the run can end early only because its program
    // has ended.
    runner.setMaxTimeAfterBeginning(5);
    const QString sh = script("forks.sh", "#!/bin/sh\n(sleep 3; echo late) &\necho first\n");
    ASSERT_TRUE(start({sh}));
    waitEnd(10000);
    EXPECT_EQ(result.end, Reason::Exited);
    // The subshell inherits the pipe and keeps it open for 3 s. An end before 2 s shows that the
    // run does not wait for the pipe to close, and "late" is never collected.
    EXPECT_LT(result.endedAfterMs, 2000);
    EXPECT_EQ(result.lines(), QStringList{"first"});
}

TEST_F(Runner, StopTerminatesTheProgramAndItsChildrenAndWaits) {
    const struct {
        const char* name;
        QByteArray text;
    } programs[] = {
        {"polite.sh", "#!/bin/sh\necho $$ > @DIR@/p.pid\nsleep 60 &\necho $! > @DIR@/c.pid\necho up\nwait\n"},
        // Ignores the request to end: it is killed after a short grace.
        {"stubborn.sh", "#!/bin/sh\ntrap '' TERM\necho $$ > @DIR@/p.pid\nsleep 60 &\necho $! > @DIR@/c.pid\necho up\n"
                        "while :; do sleep 0.1; done\n"},
    };
    for (const auto& p : programs) {
        // Both scripts use the same two file names, so the first one's numbers have to go before
        // the second starts.
        QFile::remove(dir.path("p.pid"));
        QFile::remove(dir.path("c.pid"));
        result = {};
        ASSERT_TRUE(start({script(p.name, p.text)}));
        // Both scripts write their numbers before they print "up", so once this line is here the
        // two files are complete.
        waitLines(1, 10000);
        const pid_t parent = pidFrom("p.pid");
        const pid_t child = pidFrom("c.pid");
        ASSERT_TRUE(alive(parent)) << p.name;
        QElapsedTimer t;
        t.start();
        runner.Stop();
        EXPECT_LT(t.elapsed(), 3000) << p.name;
        // The program is checked at once, its child by polling. The program is the runner's own
        // child and can be reaped by it, while the orphaned sleep is left to another process.
        EXPECT_FALSE(alive(parent)) << p.name;  // ended and reaped before Stop returned
        EXPECT_TRUE(gone(child)) << p.name;
        EXPECT_EQ(result.lines(), QStringList{"up"}) << p.name;
        // The loop has not turned since Stop() was called, so Ended must have been delivered
        // before Stop() returned.
        EXPECT_EQ(result.end, Reason::Stopped) << p.name;
        EXPECT_FALSE(runner.exitStatus()) << p.name << ": ended by us, not by itself";
        EXPECT_FALSE(runner.isRunning());
    }
    runner.Stop();  // nothing going: nothing happens
}

TEST_F(Runner, ANewRunStopsTheOldOneFirst) {
    const QString slow = script("slow.sh", "#!/bin/sh\necho old\nexec sleep 60\n");
    const QString fast = script("fast.sh", "#!/bin/sh\necho new\n");
    ASSERT_TRUE(start({slow}));
    waitLines(1, 10000);
    std::vector<QString> order;
    // Connected only after "old" has arrived, so order begins with what starting the second run
    // causes: Stopped, then "new", then Exited.
    QObject::connect(&runner, &ConsoleRunner::Ended, [&](Reason r) { order.push_back(QString::number(int(r))); });
    QObject::connect(&runner, &ConsoleRunner::NewLine,
                     [&](const QByteArray& l, Type) { order.push_back(QString::fromUtf8(l)); });
    ASSERT_TRUE(start({fast}));
    // The end of the old run was reported inside Execute() and is stored here. Left in place, it
    // would make waitEnd() return before the new program has said anything.
    result.end.reset();
    waitEnd(10000);
    EXPECT_EQ(order, (std::vector<QString>{QString::number(int(Reason::Stopped)), "new",
                                           QString::number(int(Reason::Exited))}));
}

TEST_F(Runner, AHandlerThatStopsTheRunLosesNoLineReadBeforeIt) {
    const QString py = script("burst.py", "import sys, time\nfor i in range(5000): print(i)\nsys.stdout.flush()\n"
                                          "time.sleep(30)\n");
    QObject::connect(&runner, &ConsoleRunner::NewLine, [this](const QByteArray& line, Type) {
        // Stop() is called from inside the signal it interrupts, while further lines that have
        // already been read may still wait to be handed over.
        if (line == "10") runner.Stop();
    });
    ASSERT_TRUE(start({"python3", py}));
    // The loop stands still meanwhile, so the lines pile up. The 5000 numbers with their breaks
    // come to 23890 bytes, which fits into a Linux pipe of the usual 64 KiB.
    QThread::msleep(300);  // the whole burst is in the pipe or read
    waitEnd(10000);
    EXPECT_EQ(result.end, Reason::Stopped);
    const QStringList lines = result.lines();
    // The numbers 0 to 10 make eleven lines. How many more had been read when the handler stopped
    // the run is not fixed, but they must follow without a gap.
    ASSERT_GE(lines.size(), 11);
    for (int i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], QString::number(i));
}

TEST_F(Runner, ManyLinesArriveInOrderWithoutStallingTheLoop) {
    const QString py = script("many.py", "import sys\nfor i in range(300000): sys.stdout.write('line %d\\n' % i)\n");
    ASSERT_TRUE(start({"python3", py}));
    waitEnd(60000);
    ASSERT_EQ(result.end, Reason::Exited);
    const QStringList lines = result.lines();
    ASSERT_EQ(lines.size(), 300000);
    // A step of 9973 samples 31 of the 300000 lines, the last at 299190. The size and the final
    // line are checked apart, so a loss or a shift would still show.
    for (int i = 0; i < lines.size(); i += 9973) EXPECT_EQ(lines[i], QStringLiteral("line %1").arg(i));
    EXPECT_EQ(lines.last(), QStringLiteral("line 299999"));
    EXPECT_LT(result.longestStallMs, 300);
}

TEST_F(Runner, GoingAwayStopsTheProgramGroupWithinAShortGrace) {
    // The trap is set before the number is written, so once pidFrom() returns, TERM is already
    // ignored. An ignored signal stays ignored in the sleeps the shell starts.
    const QString sh = script("deaf.sh", "#!/bin/sh\ntrap '' TERM\necho $$ > @DIR@/d.pid\nsleep 1001 &\n"
                                         "while :; do sleep 0.1; done\n");
    // Held by pointer so that the test chooses the moment of destruction and can time it. The
    // fixture's own runner would only go after the test body.
    auto doomed = std::make_unique<ConsoleRunner>();
    doomed->setArguments({sh});
    ASSERT_TRUE(doomed->Execute());
    const pid_t pid = pidFrom("d.pid");
    ASSERT_GE(groupMembers(pid).size(), 2u);  // with its sleep (and its loop's)
    QElapsedTimer t;
    t.start();
    doomed.reset();
    EXPECT_LT(t.elapsed(), 1500);  // it ignored the request: killed after the grace
    EXPECT_TRUE(groupGone(pid));
}

TEST_F(Runner, WhatOutlivesCollectionIsStoppedByStopANewRunOrTheEndWithItsWholeGroup) {
    const QString quick = script("quick.sh", "#!/bin/sh\necho new\n");
    const struct {
        const char* way;
        // Takes the pointer itself by reference, because one of the ways is to destroy the runner.
        std::function<void(std::unique_ptr<ConsoleRunner>&)> stop;
    } ways[] = {
        {"Stop",
         [](std::unique_ptr<ConsoleRunner>& r) {
             EXPECT_TRUE(r->Stop());
             EXPECT_FALSE(r->Stop());  // nothing left to stop
         }},
        {"a new run", [&](std::unique_ptr<ConsoleRunner>& r) {
             r->setArguments({quick});
             EXPECT_TRUE(r->Execute());
         }},
        {"the end", [](std::unique_ptr<ConsoleRunner>& r) { r.reset(); }},
    };
    for (const auto& way : ways) {
        // Past the time limit: the program and its children go on.
        std::optional<Reason> end;
        auto r = std::make_unique<ConsoleRunner>();
        QObject::connect(r.get(), &ConsoleRunner::Ended, [&](Reason reason) { end = reason; });
        r->setMaxTimeAfterBeginning(1);
        r->setArguments({busyGroup()});
        ASSERT_TRUE(r->Execute());
        const pid_t group = pidFrom("group");
        // A loop of its own, since waitEnd() watches the fixture's result and this runner reports
        // to the local end.
        for (int i = 0; i < 1000 && !end; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(5);
        }
        ASSERT_EQ(end, Reason::TimeLimit) << way.way;
        EXPECT_FALSE(r->isRunning());
        // isRunning() is about collection and is false from the limit on. hasProgramLeft() is
        // about the processes, which are still there to be stopped.
        EXPECT_TRUE(r->hasProgramLeft());
        QThread::msleep(200);
        EXPECT_EQ(groupMembers(group).size(), 3u) << way.way;
        way.stop(r);
        EXPECT_TRUE(groupGone(group)) << way.way;
    }

    // A program that ended and left a child behind: the child is the run's too.
    const QString leaves = script("leaves.sh", "#!/bin/sh\necho $$ > @DIR@/group\nsleep 1001 &\n");
    QFile::remove(dir.path("group"));
    ASSERT_TRUE(start({leaves}));
    waitEnd(10000);
    EXPECT_EQ(result.end, Reason::Exited);
    const pid_t group = pidFrom("group");
    // The shell that led the group is gone, but the group keeps its number as long as the sleep is
    // in it.
    EXPECT_EQ(groupMembers(group).size(), 1u);
    EXPECT_TRUE(runner.hasProgramLeft());
    EXPECT_TRUE(runner.Stop());
    EXPECT_TRUE(groupGone(group));
    // One that ends by itself soon after is let go: nothing is left to stop.
    result = {};
    ASSERT_TRUE(start({script("brief.sh", "#!/bin/sh\nsleep 0.2 &\n")}));
    waitEnd(10000);
    // No events are processed while waiting, so hasProgramLeft() has to notice by itself that the
    // group has become empty.
    for (int i = 0; i < 300 && runner.hasProgramLeft(); ++i) QThread::msleep(10);
    EXPECT_FALSE(runner.hasProgramLeft());
    EXPECT_FALSE(runner.Stop());
}

TEST_F(Runner, AChildThatLeftTheGroupButHoldsTheOutputIsStoppedWithTheRun) {
    // setsid gives the child a session and group of its own; it still writes to our pipe.
    const QString escaping = script("escaping.sh",
                                    "#!/bin/sh\nsetsid sh -c 'echo $$ > @DIR@/escaped; exec sleep 1001' &\n"
                                    "echo $$ > @DIR@/group\nexec sleep 1002\n");
    const struct {
        const char* way;
        bool programEndsFirst;
    } ways[] = {{"while the program runs", false}, {"after the program ended", true}};
    // A signal to the group does not reach this child in either case. What still ties it to the
    // run is the output pipe it holds, also once the program itself is gone.
    for (const auto& way : ways) {
        QFile::remove(dir.path("escaped"));
        QFile::remove(dir.path("group"));
        result = {};
        ASSERT_TRUE(start({escaping}));
        const pid_t child = pidFrom("escaped");
        const pid_t group = pidFrom("group");
        ASSERT_TRUE(alive(child)) << way.way;
        // If setsid had not taken effect, the child would be stopped with the group and the test
        // would pass without showing anything.
        ASSERT_NE(::getpgid(child), group) << "the child left the run's group";
        if (way.programEndsFirst) {
            ::kill(group, SIGKILL);
            waitEnd(10000);
            ASSERT_TRUE(gone(group)) << way.way;
        }
        EXPECT_TRUE(runner.Stop()) << way.way;
        EXPECT_TRUE(gone(child)) << way.way;
        // Reached with a live child only if the check above failed. It keeps the long sleep from
        // outliving the test.
        if (alive(child)) ::kill(child, SIGKILL);
    }
}

TEST_F(Runner, AFloodPastCollectionCostsNoCpuAndTheProgramGoesOn) {
    runner.setMaxTimeAfterBeginning(1);
    const QString sh = script("flood.sh", "#!/bin/sh\necho $$ > @DIR@/flood.pid\nexec yes\n");
    ASSERT_TRUE(start({sh}));
    const pid_t pid = pidFrom("flood.pid");
    waitEnd(10000);
    ASSERT_EQ(result.end, Reason::TimeLimit);
    QThread::msleep(300);  // the last hand-over is done
    const qint64 before = cpuMs();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    // The allowance is 100 ms of processor time in about 1000 ms, a tenth of one core. The
    // flooding program's own use is not in the figure, since cpuMs() counts this process alone.
    EXPECT_LT(cpuMs() - before, 100) << "reading a flood nobody sees must not keep a core busy";
    EXPECT_TRUE(alive(pid));
    EXPECT_TRUE(runner.Stop());
    EXPECT_TRUE(groupGone(pid));
}

TEST_F(Runner, TheProgramStartsInTheFolderItIsGiven) {
    QDir().mkpath(dir.path("work dir"));
    runner.setWorkingDirectory(dir.path("work dir"));
    dir.write("work dir/local file", "found\n");
    // 'local file' is a relative name and is found only if the program really starts in that
    // folder. Its blank, like the one in "work dir", must survive as well.
    ASSERT_TRUE(start({"sh", "-c", "pwd; cat 'local file'"}));
    waitEnd(10000);
    EXPECT_EQ(result.lines(), (QStringList{QDir(dir.path("work dir")).canonicalPath(), "found"}));
    // A folder that cannot be entered is told apart from a program that is missing.
    runner.setWorkingDirectory(dir.path("no such folder"));
    const ConsoleRunner::StartResult r = start({"pwd"});
    EXPECT_EQ(r.failure, Failure::FolderUnusable);
    // A missing program gives ENOENT too, so only the failure value tells the two cases apart.
    EXPECT_EQ(r.systemError, ENOENT);
}

TEST_F(Runner, NamesThatAreNotUtf8ReachTheProgramAsTheirBytes) {
    // "café" in Latin-1, as old archives name their files.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xe9";
    // The folder and the file are made from raw bytes by the system's own calls, so the names on
    // disk do not depend on the conversion under test.
    ASSERT_EQ(::mkdir(latin1.constData(), 0700), 0);
    const QByteArray inside = latin1 + "/f\xe9.txt";
    FILE* f = std::fopen(inside.constData(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("reached\n", f);
    std::fclose(f);
    // The bytes become a QString here and have to come back unchanged when the runner enters the
    // folder. The single byte 0xe9 is not valid UTF-8 there, so a plain decoding would lose it and
    // neither name would be found.
    runner.setWorkingDirectory(platform::fileNameOf(latin1));
    ASSERT_TRUE(start({"cat", platform::fileNameOf(inside)}));
    waitEnd(10000);
    EXPECT_EQ(result.lines(), QStringList{"reached"});
    EXPECT_EQ(result.end, Reason::Exited);
    ::remove(inside.constData());
    ::rmdir(latin1.constData());
}

}  // namespace
