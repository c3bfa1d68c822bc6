// What the print server says about a queue and a job, told through the print command's follower.
#include "print/JobFollower.h"

#include <gtest/gtest.h>

#include <QTest>

#include <map>
#include <optional>
#include <vector>

using namespace printing;
using platform::JobState;
using platform::QueueState;
using Kind = PrintServerError::Kind;
using Phase = JobState::Phase;

namespace {

// A server with queues and jobs the test sets; submit() is the printer handing a job over.
struct FakeServer : platform::PrintServer {
    struct Job {
        int id;
        QString queue;
        JobState state;
    };
    std::map<QString, QueueState> queues;
    std::vector<Job> jobs;

    QueueState queue(const QString& name) override { return queues.count(name) ? queues[name] : QueueState{}; }
    int newestJob(const QString& queue) override {
        int newest = 0;
        for (const Job& j : jobs)
            if (j.queue == queue) newest = std::max(newest, j.id);
        return newest;
    }
    JobState job(int id) override {
        for (const Job& j : jobs)
            if (j.id == id) return j.state;
        return {};
    }
    JobState& submit(const QString& queue) {
        jobs.push_back({int(jobs.size()) + 1, queue, {Phase::Waiting, {}}});
        return jobs.back().state;
    }
};

struct Told {
    Kind kind;
    QString queue, reason;
    bool operator==(const Told&) const = default;
};

class JobFollowerTest : public ::testing::Test {
protected:
    JobFollowerTest() { server.queues[QStringLiteral("lab")] = {true, false, true, {}}; }

    FakeServer server;
    std::vector<Told> told;
    JobFollower follower{server, [this](const PrintServerError& e) { told.push_back({e.kind(), e.queue(), e.reason()}); },
                         std::chrono::hours(1), 3};
    const QString lab = QStringLiteral("lab"), title = QStringLiteral("a.c");
};

// The error a call throws, or none.
template <typename F>
std::optional<Told> thrown(F f) {
    try {
        f();
    } catch (const PrintServerError& e) {
        return Told{e.kind(), e.queue(), e.reason()};
    }
    return std::nullopt;
}

TEST_F(JobFollowerTest, QueueThatTakesNoJobsRefusesBeforeThePrint) {
    server.queues[lab] = {true, false, false, QStringLiteral("Rejecting Jobs")};
    EXPECT_EQ(thrown([&] { follower.before(lab, title); }), (Told{Kind::Rejecting, lab, QStringLiteral("Rejecting Jobs")}));
}

TEST_F(JobFollowerTest, JobThatDoesNotArriveIsTold) {
    server.submit(lab);  // an earlier print
    const auto handover = follower.before(lab, title);
    EXPECT_EQ(thrown([&] { follower.after(handover); }), (Told{Kind::NotTaken, lab, {}}));
    EXPECT_EQ(follower.following(), 0);
}

TEST_F(JobFollowerTest, QueueTheServerDoesNotKnowIsLeftToThePrinter) {
    const auto handover = follower.before(QStringLiteral("elsewhere"), title);
    EXPECT_EQ(thrown([&] { follower.after(handover); }), std::nullopt);
    EXPECT_EQ(follower.following(), 0);
}

TEST_F(JobFollowerTest, StoppedQueueIsToldOnceWhenTheJobGoesThere) {
    server.queues[lab] = {true, true, true, QStringLiteral("Paused")};
    const auto handover = follower.before(lab, title);
    server.submit(lab);
    EXPECT_EQ(thrown([&] { follower.after(handover); }), (Told{Kind::Stopped, lab, QStringLiteral("Paused")}));
    follower.check();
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
    for (const auto& c : cases) {
        told.clear();
        const auto handover = follower.before(lab, title);
        JobState& job = server.submit(lab);
        follower.after(handover);
        follower.check();
        EXPECT_TRUE(told.empty());
        job = {c.phase, QStringLiteral("Filter failed")};
        follower.check();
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
    follower.check();
    follower.check();
    EXPECT_EQ(told, (std::vector<Told>{{Kind::Stopped, lab, QStringLiteral("Filter failed")}}));
    EXPECT_EQ(follower.following(), 1);
    follower.check();
    EXPECT_EQ(follower.following(), 0) << "followed three checks at most";
}

TEST_F(JobFollowerTest, JobTheServerStopsIsToldOnceUntilItEnds) {
    const auto handover = follower.before(lab, title);
    JobState& job = server.submit(lab);
    follower.after(handover);
    job = {Phase::Stopped, QStringLiteral("Job stopped due to filter errors")};
    follower.check();
    follower.check();
    EXPECT_EQ(told, (std::vector<Told>{{Kind::JobStopped, lab, QStringLiteral("Job stopped due to filter errors")}}));
    job = {Phase::Completed, {}};  // restarted
    follower.check();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(follower.following(), 0);
}

TEST_F(JobFollowerTest, TheTimerAsksAndAMessageThatRunsTheLoopIsToldOnce) {
    JobFollower quick{server,
                      [&](const PrintServerError& e) {
                          told.push_back({e.kind(), e.queue(), e.reason()});
                          QTest::qWait(30);  // a message box runs the event loop
                      },
                      std::chrono::milliseconds(5)};
    const auto handover = quick.before(lab, title);
    server.submit(lab) = {Phase::Aborted, {}};
    quick.after(handover);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
    QTest::qWait(30);
    EXPECT_EQ(told, (std::vector<Told>{{Kind::Failed, lab, {}}}));
}

TEST(PrintServerErrorTest, SaysWhichQueueAndWhyInBothLanguages) {
    const PrintServerError stopped(Kind::Stopped, QStringLiteral("lab"), QStringLiteral("a.c"), QStringLiteral("Paused"));
    EXPECT_EQ(stopped.message(core::Language::English),
              QStringLiteral("The printer \"lab\" is stopped: the job \"a.c\" waits until the printer is started "
                             "again.\r\nThe print server says: Paused"));
    const PrintServerError failed(Kind::Failed, QStringLiteral("lab"), QStringLiteral("a.c"), {});
    EXPECT_EQ(failed.message(core::Language::German),
              QStringLiteral("Der Auftrag \"a.c\" auf dem Drucker \"lab\" ist fehlgeschlagen."));
}

}  // namespace
