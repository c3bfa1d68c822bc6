// What the print server says about a queue and a job, told through the print command's follower.
#include "print/JobFollower.h"
#include "platform/printserver/CupsPrintServer.h"

#include <gtest/gtest.h>

#include <QTest>

#include <thread>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace printing;
using platform::JobState;
using platform::QueueState;
using Kind = PrintServerError::Kind;
using Phase = JobState::Phase;

namespace {

// A server with queues and jobs the test sets; submit() is the printer handing a job over.
// hang() makes every question wait until release(), as a server that stops answering.
struct FakeServer : platform::PrintServer {
    // A job as the server knows it. submit() stores it, and a test moves it on by changing state.
    struct Job {
        int id;
        QString queue;
        JobState state;
    };
    std::map<QString, QueueState> queues;
    std::vector<Job> jobs;
    // Guards hanging and waiting, which the test thread and the thread that asks both touch.
    std::mutex mutex;
    std::condition_variable released;
    bool hanging = false;
    int waiting = 0;  // questions held by hang()

    void hang() {
        std::lock_guard lock(mutex);
        hanging = true;
    }
    void release() {
        std::lock_guard lock(mutex);
        hanging = false;
        released.notify_all();
    }
    int held() {
        std::lock_guard lock(mutex);
        return waiting;
    }
    // Each question passes through here before it looks anything up. While the server is not
    // hanging, waiting goes up and down under one lock, so held() still reads 0. While it hangs,
    // the wait gives the mutex back, which lets held() and release() in.
    void answerWhenReleased() {
        std::unique_lock lock(mutex);
        ++waiting;
        released.wait(lock, [this] { return !hanging; });
        --waiting;
    }
    // Lifts the hang before the members go, so that a question still held is not left blocked.
    ~FakeServer() override { release(); }

    // count() comes first because operator[] would add an entry for an unknown name. A default
    // QueueState is the answer for a queue the server does not know.
    QueueState queue(const QString& name) override {
        answerWhenReleased();
        return queues.count(name) ? queues[name] : QueueState{};
    }
    // A queue without jobs gives 0, which lies below each real id since submit() starts at 1. An
    // empty optional would mean something else: that the server could not be asked.
    std::optional<int> newestJob(const QString& queue) override {
        answerWhenReleased();
        int newest = 0;
        for (const Job& j : jobs)
            if (j.queue == queue) newest = std::max(newest, j.id);
        return newest;
    }
    JobState job(int id) override {
        answerWhenReleased();
        for (const Job& j : jobs)
            if (j.id == id) return j.state;
        return {};
    }
    // Ids run across all queues: the first job gets 1, the next 2. The reference points into the
    // vector, so it holds only until the next submit(), which may move the jobs.
    JobState& submit(const QString& queue) {
        jobs.push_back({int(jobs.size()) + 1, queue, {Phase::Waiting, {}}});
        return jobs.back().state;
    }
};

// What the tests compare of an error. The job's title is left out, so a match says nothing about
// it.
struct Told {
    Kind kind;
    QString queue, reason;
    bool operator==(const Told&) const = default;
};

class JobFollowerTest : public ::testing::Test {
protected:
    // The flags go by position: in the tests below, setting the second makes the follower tell
    // Stopped, and clearing the third makes it tell Rejecting. Here the queue runs and takes jobs.
    JobFollowerTest() { server.queues[QStringLiteral("lab")] = {true, false, true, {}}; }

    // server and told stand before follower because the follower refers to both. Members are
    // destroyed in reverse order, so the follower goes first.
    FakeServer server;
    std::vector<Told> told;
    // With an hour between timer checks, questions after the handover are asked only when a test
    // calls check(). The 3 is the number of checks a job is followed for, and the 20 seconds are
    // the longest wait for an answer.
    JobFollower follower{server, [this](const PrintServerError& e) { told.push_back({e.kind(), e.queue(), e.reason()}); },
                         std::chrono::hours(1), 3, std::chrono::seconds(20)};
    const QString lab = QStringLiteral("lab"), title = QStringLiteral("a.c");

    // One round of questions, and its answers handled.
    void checkNow() {
        // check() only sends the question off. The answer is handled in the event loop, which
        // qWaitFor keeps running until asking() turns false. A failed ASSERT here leaves this
        // helper, not the test that called it.
        follower.check();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !follower.asking(); }, 10000));
    }
};

// The error a call throws, or none.
template <typename F>
std::optional<Told> thrown(F f) {
    // Only PrintServerError is turned into a value; another exception passes through and fails the
    // test.
    try {
        f();
    } catch (const PrintServerError& e) {
        return Told{e.kind(), e.queue(), e.reason()};
    }
    return std::nullopt;
}

TEST_F(JobFollowerTest, QueueThatTakesNoJobsRefusesBeforeThePrint) {
    server.queues[lab] = {true, false, false, QStringLiteral("Rejecting Jobs")};
    // The refusal comes out of before() itself, so the caller gets no handover to go on with.
    EXPECT_EQ(thrown([&] { follower.before(lab, title); }), (Told{Kind::Rejecting, lab, QStringLiteral("Rejecting Jobs")}));
}

TEST_F(JobFollowerTest, JobThatDoesNotArriveIsTold) {
    // This job has id 1 and nothing is submitted after before(), so the newest id is 1 on both
    // sides of the print. The old job must not pass for the new one.
    server.submit(lab);  // an earlier print
    const auto handover = follower.before(lab, title);
    EXPECT_EQ(thrown([&] { follower.after(handover); }), (Told{Kind::NotTaken, lab, {}}));
    EXPECT_EQ(follower.following(), 0);
}

TEST_F(JobFollowerTest, QueueTheServerDoesNotKnowIsLeftToThePrinter) {
    const auto handover = follower.before(QStringLiteral("elsewhere"), title);
    // No job arrives here either, yet this is not told as NotTaken: for an unknown queue a missing
    // job proves nothing.
    EXPECT_EQ(thrown([&] { follower.after(handover); }), std::nullopt);
    EXPECT_EQ(follower.following(), 0);
}

TEST_F(JobFollowerTest, StoppedQueueIsToldOnceWhenTheJobGoesThere) {
    server.queues[lab] = {true, true, true, QStringLiteral("Paused")};
    const auto handover = follower.before(lab, title);
    server.submit(lab);
    // after() throws although the job did arrive. The next check finds the queue still stopped and
    // must not tell it again through the callback.
    EXPECT_EQ(thrown([&] { follower.after(handover); }), (Told{Kind::Stopped, lab, QStringLiteral("Paused")}));
    checkNow();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(follower.following(), 1) << "the job is still followed";
}

TEST_F(JobFollowerTest, HowAFollowedJobEnds) {
    const struct {
        Phase phase;
        std::optional<Kind> told;
    } cases[] = {
        {Phase::Completed, std::nullopt},
        {Phase::Unknown, std::nullopt},
        {Phase::Aborted, Kind::Failed},
        {Phase::Cancelled, Kind::Cancelled},
    };
    // The jobs of earlier rounds stay in the server, so ids run from 1 to 4 and each round must
    // pick up only its own job.
    for (const auto& c : cases) {
        told.clear();
        const auto handover = follower.before(lab, title);
        // Taken anew in each round, as the reference from the round before may no longer hold.
        JobState& job = server.submit(lab);
        follower.after(handover);
        checkNow();
        EXPECT_TRUE(told.empty());
        // The reason is set for each phase, also for Completed and Unknown, so the phase alone
        // decides whether something is told.
        job = {c.phase, QStringLiteral("Filter failed")};
        checkNow();
        EXPECT_EQ(follower.following(), 0);
        if (c.told)
            EXPECT_EQ(told, (std::vector<Told>{{*c.told, lab, QStringLiteral("Filter failed")}}));
        else
            EXPECT_TRUE(told.empty());
    }
}

TEST_F(JobFollowerTest, QueueThatStopsUnderTheJobIsToldOnceAndTheJobStillFollowed) {
    const auto handover = follower.before(lab, title);
    server.submit(lab);
    follower.after(handover);
    server.queues[lab] = {true, true, true, QStringLiteral("Filter failed")};
    // The first check tells that the queue stopped; the second sees the same state and stays
    // quiet. The third reaches the limit of 3 and ends the following.
    checkNow();
    checkNow();
    EXPECT_EQ(told, (std::vector<Told>{{Kind::Stopped, lab, QStringLiteral("Filter failed")}}));
    EXPECT_EQ(follower.following(), 1);
    checkNow();
    EXPECT_EQ(follower.following(), 0) << "followed three checks at most";
    EXPECT_EQ(told.back(), (Told{Kind::NoLongerFollowed, lab, {}})) << "and then says so";
}

TEST_F(JobFollowerTest, JobTheServerStopsIsToldOnceUntilItEnds) {
    const auto handover = follower.before(lab, title);
    JobState& job = server.submit(lab);
    follower.after(handover);
    job = {Phase::Stopped, QStringLiteral("Job stopped due to filter errors")};
    checkNow();
    checkNow();
    EXPECT_EQ(told, (std::vector<Told>{{Kind::JobStopped, lab, QStringLiteral("Job stopped due to filter errors")}}));
    job = {Phase::Completed, {}};  // restarted
    // This is the third and last check. The job's end counts before the limit does, so no
    // NoLongerFollowed is added and told keeps its one entry.
    checkNow();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(follower.following(), 0);
}

TEST_F(JobFollowerTest, TheTimerAsksAndAMessageThatRunsTheLoopIsToldOnce) {
    // A follower of its own, since the fixture's timer would not fire for an hour. At 5 ms, the
    // timer can come due several times during the 30 ms the callback spends in the event loop.
    JobFollower quick{server,
                      [&](const PrintServerError& e) {
                          told.push_back({e.kind(), e.queue(), e.reason()});
                          QTest::qWait(30);  // a message box runs the event loop
                      },
                      std::chrono::milliseconds(5)};
    const auto handover = quick.before(lab, title);
    // The job has failed before after() runs, but after() does not throw for it; the first timer
    // check tells it through the callback.
    server.submit(lab) = {Phase::Aborted, {}};
    quick.after(handover);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
    // Gives further timer rounds the chance to tell the failure a second time.
    QTest::qWait(30);
    EXPECT_EQ(told, (std::vector<Told>{{Kind::Failed, lab, {}}}));
}

TEST_F(JobFollowerTest, AServerThatStopsAnsweringIsToldAsSuchAndNeverHoldsTheWindow) {
    // Waits a second for an answer: long enough for a busy machine, short enough for a test.
    JobFollower follower{server, [this](const PrintServerError& e) { told.push_back({e.kind(), e.queue(), e.reason()}); },
                         std::chrono::hours(1), 3, std::chrono::seconds(1)};
    // Hangs after the job was created: the job is not taken for lost.
    auto handover = follower.before(lab, title);
    server.submit(lab);
    server.hang();
    // The newest id cannot be learned within the second, so the error is NoAnswer and not
    // NotTaken.
    EXPECT_EQ(thrown([&] { follower.after(handover); }), (Told{Kind::NoAnswer, lab, {}}));
    EXPECT_EQ(server.held(), 1) << "the question is still out; the window went on without it";
    server.release();

    // Hangs before the print: the print goes on, and afterwards the user learns why nothing is known.
    server.hang();
    // before() does not throw when the server is silent. The handover carries answered as false
    // instead.
    handover = follower.before(lab, title);
    EXPECT_FALSE(handover.state.answered);
    EXPECT_EQ(thrown([&] { follower.after(handover); }), (Told{Kind::NoAnswer, lab, {}}));
    server.release();
    EXPECT_EQ(follower.following(), 0);

    // Hangs while the job is followed: told once, and following ends after its checks with a note.
    handover = follower.before(lab, title);
    server.submit(lab);
    follower.after(handover);
    server.hang();
    follower.check();
    EXPECT_TRUE(follower.asking());
    // Makes sure the question has reached the server before the answer wait is measured.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.held() == 1; }, 5000));
    QTest::qWait(1100);  // longer than the answer wait
    for (int i = 0; i < 3; ++i) follower.check();  // each counts, answered or not
    EXPECT_EQ(told, (std::vector<Told>{{Kind::NoAnswer, lab, {}}, {Kind::NoLongerFollowed, lab, {}}}));
    EXPECT_EQ(follower.following(), 0);
    // The held question now gets its answer, after the follower has given the job up.
    server.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !follower.asking(); }, 5000));
    EXPECT_EQ(told.size(), 2u) << "a late answer tells nothing more";
}

TEST_F(JobFollowerTest, AnAnswerThatDidNotComeIsNeverTakenForANo) {
    // The server says it could not be asked (not reached, its own time limit).
    struct Silent : FakeServer {
        // Unlike hang(), this answers at once, but with the values that stand for "could not be
        // asked". Switched off, the struct behaves as FakeServer.
        bool silent = false;
        QueueState queue(const QString& name) override {
            return silent ? QueueState{.answered = false} : FakeServer::queue(name);
        }
        std::optional<int> newestJob(const QString& queue) override {
            return silent ? std::nullopt : FakeServer::newestJob(queue);
        }
        JobState job(int id) override { return silent ? JobState{.answered = false} : FakeServer::job(id); }
    } silentServer;
    silentServer.queues[lab] = {true, false, true, {}};
    JobFollower quiet{silentServer, [&](const PrintServerError& e) { told.push_back({e.kind(), e.queue(), e.reason()}); },
                      std::chrono::hours(1), 2};
    auto handover = quiet.before(lab, title);
    silentServer.submit(lab);
    silentServer.silent = true;
    // The job was submitted, but newestJob() gives an empty optional. Reading that as 0 would make
    // a printed job look lost.
    EXPECT_EQ(thrown([&] { quiet.after(handover); }), (Told{Kind::NoAnswer, lab, {}}));
    silentServer.silent = false;
    handover = quiet.before(lab, title);
    silentServer.submit(lab);
    quiet.after(handover);
    silentServer.silent = true;
    // Two checks are this follower's limit. Both go unanswered, yet NoAnswer is told only once,
    // followed by the note that following has ended.
    for (int i = 0; i < 2; ++i) {
        quiet.check();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !quiet.asking(); }, 5000));
    }
    EXPECT_EQ(told, (std::vector<Told>{{Kind::NoAnswer, lab, {}}, {Kind::NoLongerFollowed, lab, {}}}));
}

TEST(CupsPrintServerTest, AServerThatAcceptsButNeverAnswersEndsTheQuestionInItsTimeLimit) {
    // A listening socket on the loopback address: the kernel accepts the connection, nobody answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    // The port stays 0, so the kernel picks a free one; getsockname() then reads it back for
    // CUPS_SERVER.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)));
    platform::CupsPrintServer cups(0.3);
    // Asked on a thread of its own, as the follower does (libcups reads the server per thread).
    std::optional<QueueState> queue;
    // The outer optional says whether the thread stored a result, the inner one is the server's
    // answer. This keeps "no answer" apart from "never asked".
    std::optional<std::optional<int>> newest;
    std::optional<JobState> job;
    std::thread asking([&] {
        queue = cups.queue(QStringLiteral("lab"));
        newest = cups.newestJob(QStringLiteral("lab"));
        job = cups.job(7);
    });
    // Returns only when all three questions have ended, and makes their results readable here. The
    // join has no time limit, so a question that never ended would hold the test.
    asking.join();
    ::close(listener);
    // The variable belongs to the whole process, so it must not stay set for later tests.
    qunsetenv("CUPS_SERVER");
    EXPECT_FALSE(queue->answered);
    EXPECT_FALSE(queue->known);
    EXPECT_EQ(*newest, std::nullopt);
    EXPECT_FALSE(job->answered);
}

TEST(PrintServerErrorTest, SaysWhichQueueAndWhyInBothLanguages) {
    // A reason goes on a line of its own after the message. With an empty reason, as in the cases
    // below, that line is missing altogether.
    const PrintServerError stopped(Kind::Stopped, QStringLiteral("lab"), QStringLiteral("a.c"), QStringLiteral("Paused"));
    EXPECT_EQ(stopped.message(core::Language::English),
              QStringLiteral("The printer \"lab\" is stopped: the job \"a.c\" waits until the printer is started "
                             "again.\r\nThe print server says: Paused"));
    const PrintServerError failed(Kind::Failed, QStringLiteral("lab"), QStringLiteral("a.c"), {});
    EXPECT_EQ(failed.message(core::Language::German),
              QStringLiteral("Der Auftrag \"a.c\" auf dem Drucker \"lab\" ist fehlgeschlagen."));
    const PrintServerError silent(Kind::NoAnswer, QStringLiteral("lab"), QStringLiteral("a.c"), {});
    EXPECT_EQ(silent.message(core::Language::English),
              QStringLiteral("The print server does not answer: whether the job \"a.c\" on the printer \"lab\" prints "
                             "is not known."));
    const PrintServerError givenUp(Kind::NoLongerFollowed, QStringLiteral("lab"), QStringLiteral("a.c"), {});
    EXPECT_EQ(givenUp.message(core::Language::German),
              QStringLiteral("Der Auftrag \"a.c\" auf dem Drucker \"lab\" ist noch nicht fertig gedruckt; Quillmark "
                             "verfolgt ihn nicht weiter."));
}

}  // namespace
