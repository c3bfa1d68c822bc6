// Process start, reader thread and hand-over of the console runner.
#include "ConsoleRunner.h"

#include "CommandLine.h"
#include "LineSplitter.h"
#include "platform/textfile/FileName.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <utility>
#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Output the owner's thread has not taken yet; beyond it the reader waits.
constexpr qsizetype kMaxQueuedBytes = qsizetype(8) << 20;
// Longest stretch one hand-over keeps the owner's thread busy.
constexpr int kSliceMs = 8;
// How long a stopped program may take to end after being asked.
constexpr int kTermGraceMs = 300;
constexpr int kKillWaitMs = 2000;
constexpr qsizetype kReadSize = 64 * 1024;
// After collection the reader looks at the program this often and takes one
// read of its output each time: a flood is slowed down to what that lets
// through instead of costing us a core, and a program writing now and then
// does not stall on a full pipe.
constexpr int kLingerPauseMs = 250;

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Waits until the process has ended or ms have passed; true when it ended.
bool waitEnded(int pidfd, int ms) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{pidfd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(std::max<long long>(left, 0)));
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

// Whether any process of the group is left (one of another user's counts too).
bool groupExists(pid_t group) { return ::kill(-group, 0) == 0 || errno == EPERM; }

// The processes other than ours that hold the pipe with this inode: what a
// run started that left its process group (setsid) but still writes to our
// pipe. One that closed or replaced its output cannot be told from any
// other program and is not found.
std::vector<pid_t> pipeHolders(ino_t pipe) {
    std::vector<pid_t> holders;
    if (pipe == 0) return holders;
    const std::string wanted = "pipe:[" + std::to_string(pipe) + "]";
    const pid_t self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (!proc) return holders;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end || pid == self) continue;
        const std::string fds = std::string("/proc/") + entry->d_name + "/fd";
        DIR* dir = ::opendir(fds.c_str());
        if (!dir) continue;  // gone, or another user's
        while (const dirent* fd = ::readdir(dir)) {
            char target[64];
            const ssize_t n = ::readlinkat(::dirfd(dir), fd->d_name, target, sizeof target - 1);
            if (n > 0 && std::string_view(target, std::size_t(n)) == wanted) {
                holders.push_back(pid_t(pid));
                break;
            }
        }
        ::closedir(dir);
    }
    ::closedir(proc);
    return holders;
}

// Whether the process is still running (a zombie waiting for its parent is not).
bool running(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    FILE* f = std::fopen(path, "re");
    if (!f) return false;
    char buf[512];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* close = std::strrchr(buf, ')');
    return !close || close[1] == 0 || close[2] != 'Z';
}

using StartResult = ConsoleRunner::StartResult;
using StartFailure = ConsoleRunner::StartFailure;

// Why posix_spawnp failed with error. The child enters the folder before it
// looks for the program and both report through the same errno, so the
// folder is looked at again to tell them apart.
StartResult whyNotStarted(int error, const QByteArray& folder) {
    if (!folder.isEmpty()) {
        struct stat st {};
        if (::stat(folder.constData(), &st) != 0) return {StartFailure::FolderUnusable, errno};
        if (!S_ISDIR(st.st_mode)) return {StartFailure::FolderUnusable, ENOTDIR};
        if (::access(folder.constData(), X_OK) != 0) return {StartFailure::FolderUnusable, errno};
    }
    switch (error) {
    case ENOENT:
    case ENOTDIR: return {StartFailure::NotFound, error};
    case EACCES: return {StartFailure::NotExecutable, error};
    default: return {StartFailure::Other, error};
    }
}

}  // namespace

struct ConsoleRunner::Run {
    struct Item {
        QByteArray line;
        OutputType type = OutputType::Line;
        bool end = false;
        EndReason reason = EndReason::Exited;
        std::optional<ExitStatus> exit;  // with an end that is Exited
    };

    ConsoleRunner* owner = nullptr;
    pid_t pid = -1;  // the program, and the number of its process group
    int out = -1;    // our end of the output pipe, non-blocking
    ino_t pipe = 0;  // its inode, by which a process that left the group is found
    int pidfd = -1;  // readable once the program has ended
    int wake = -1;   // eventfd: Stop or the runner's end
    bool limited = false;
    Clock::time_point deadline;
    // The reader's until it is joined. The program is reaped as soon as it
    // ends, the group watched until nothing of it is left: its number is then
    // free for others and must not be signalled any more.
    bool reaped = false;
    std::atomic<bool> groupGone = false;

    std::mutex mutex;
    std::condition_variable space;
    std::deque<Item> queue;
    qsizetype queuedBytes = 0;
    std::deque<Item> taken;  // off the queue, not handed over yet; the owner's thread only
    bool posted = false;   // a hand-over is on its way to the owner's thread
    bool stop = false;
    bool abandon = false;  // the runner is going away: nobody to hand lines to
    std::thread thread;

    ~Run() {
        closeFd(out);
        closeFd(pidfd);
        closeFd(wake);
    }

    bool stopping() {
        std::lock_guard lock(mutex);
        return stop;
    }

    void push(const std::shared_ptr<Run>& self, Item item) {
        std::unique_lock lock(mutex);
        queuedBytes += item.line.size() + qsizetype(sizeof(Item));
        queue.push_back(std::move(item));
        if (!posted) {
            posted = true;
            ConsoleRunner* to = owner;
            QMetaObject::invokeMethod(to, [to, self] { to->deliver(self); }, Qt::QueuedConnection);
        }
        space.wait(lock, [this] { return stop || queuedBytes <= kMaxQueuedBytes; });
    }

    // Collects the ended program; how it ended, when the system tells.
    std::optional<ExitStatus> reap() {
        int status = 0;
        pid_t r;
        do r = ::waitpid(pid, &status, 0);
        while (r < 0 && errno == EINTR);
        reaped = true;
        if (r != pid) return std::nullopt;
        if (WIFEXITED(status)) return ExitStatus{false, WEXITSTATUS(status)};
        if (WIFSIGNALED(status)) return ExitStatus{true, WTERMSIG(status)};
        return std::nullopt;
    }

    void read(const std::shared_ptr<Run>& self);
    void linger();
    bool terminate();
};

void ConsoleRunner::Run::read(const std::shared_ptr<Run>& self) {
    LineSplitter split;
    std::vector<char> buf(kReadSize);
    QByteArray shownPartial;
    bool outOpen = true;
    const auto line = [&](const char* data, qsizetype size) { push(self, {QByteArray(data, size)}); };
    const auto take = [&](qsizetype size) {
        const ssize_t n = ::read(out, buf.data(), size_t(size));
        if (n > 0) split.feed(buf.data(), n, line);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR)) outOpen = false;
        return n;
    };

    EndReason reason = EndReason::Exited;
    for (;;) {
        pollfd fds[3] = {{wake, POLLIN, 0}, {pidfd, POLLIN, 0}, {outOpen ? out : -1, POLLIN, 0}};
        int timeout = -1;
        if (limited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = int(std::clamp<long long>(left, 0, INT_MAX));
        }
        if (::poll(fds, 3, timeout) < 0 && errno == EINTR) continue;
        if (stopping()) {
            reason = EndReason::Stopped;
            break;
        }
        if (fds[1].revents) {
            // Ended: take what it left in the pipe, not what a child of it
            // that still holds the pipe may write from now on.
            int left = 0;
            if (outOpen && ::ioctl(out, FIONREAD, &left) == 0)
                while (left > 0 && outOpen) {
                    const ssize_t n = take(std::min<qsizetype>(left, kReadSize));
                    if (n <= 0) break;
                    left -= int(n);
                }
            break;
        }
        if (fds[2].revents) {
            take(kReadSize);
            // The start of a line the program has not finished yet.
            if (split.pending() != shownPartial) {
                shownPartial = split.pending();
                if (!shownPartial.isEmpty()) push(self, {shownPartial, OutputType::Partial});
            }
        }
        if (limited && Clock::now() >= deadline) {
            reason = EndReason::TimeLimit;
            break;
        }
    }

    {
        std::lock_guard lock(mutex);
        if (abandon) return;  // the runner is going away and ends the group itself
    }
    split.finish(line);
    std::optional<ExitStatus> exit;
    if (reason == EndReason::Exited) exit = reap();
    push(self, {QByteArray(), OutputType::Line, true, reason, exit});
    if (reason != EndReason::Stopped) linger();  // a stop ends the group itself
}

void ConsoleRunner::Run::linger() {
    std::vector<char> buf(kReadSize);
    bool outOpen = true;
    for (;;) {
        if (reaped && !groupExists(pid)) {
            groupGone = true;
            return;
        }
        pollfd fds[2] = {{wake, POLLIN, 0}, {reaped ? -1 : pidfd, POLLIN, 0}};
        if (::poll(fds, 2, kLingerPauseMs) < 0 && errno == EINTR) continue;
        if (stopping()) return;
        if (fds[1].revents) reap();
        if (outOpen) {
            const ssize_t n = ::read(out, buf.data(), buf.size());
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) outOpen = false;
        }
    }
}

bool ConsoleRunner::Run::terminate() {
    // What left the group (setsid) but still holds our pipe is the run's too.
    std::vector<pid_t> escaped = pipeHolders(pipe);
    const bool group = !groupGone && !(reaped && !groupExists(pid));
    std::erase_if(escaped, [&](pid_t p) { return group && ::getpgid(p) == pid; });  // the group's own go with it
    if (!group && escaped.empty()) return false;
    // The whole process group: a script's own children go with it.
    if (group) ::kill(-pid, SIGTERM);
    for (const pid_t p : escaped) ::kill(p, SIGTERM);
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kTermGraceMs);
    if (group && !reaped && waitEnded(pidfd, kTermGraceMs)) reap();
    const auto escapedLeft = [&] { return std::any_of(escaped.begin(), escaped.end(), running); };
    while (((group && reaped && groupExists(pid)) || escapedLeft()) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (group && (!reaped || groupExists(pid))) {
        ::kill(-pid, SIGKILL);
        if (!reaped && waitEnded(pidfd, kKillWaitMs)) reap();  // else stuck in the kernel; not ours to wait for
    }
    for (const pid_t p : escaped)
        if (running(p)) ::kill(p, SIGKILL);
    groupGone = true;
    return true;
}

bool ConsoleRunner::endRun(const std::shared_ptr<Run>& run, bool abandon) {
    {
        std::lock_guard lock(run->mutex);
        run->stop = true;
        run->abandon = run->abandon || abandon;
    }
    run->space.notify_all();
    ::eventfd_write(run->wake, 1);
    if (run->thread.joinable()) run->thread.join();
    return run->terminate();
}

ConsoleRunner::ConsoleRunner(QObject* parent) : QObject(parent) {}

ConsoleRunner::~ConsoleRunner() {
    if (current_) endRun(current_, true);
    if (lingering_) endRun(lingering_, true);
}

bool ConsoleRunner::hasProgramLeft() const { return current_ || (lingering_ && !lingering_->groupGone); }

void ConsoleRunner::setCommandLine(const QString& commandLine) { arguments_ = splitCommandLine(commandLine); }

ConsoleRunner::StartResult ConsoleRunner::Execute() {
    Stop();
    exit_.reset();
    if (arguments_.isEmpty() || arguments_.first().isEmpty()) return {StartFailure::NoProgram};

    std::vector<QByteArray> encoded;
    // A document's name stays the bytes it is on disk, also when it is not UTF-8.
    for (const QString& a : arguments_) encoded.push_back(fileNameBytes(a));
    std::vector<char*> argv;
    for (QByteArray& a : encoded) argv.push_back(a.data());
    argv.push_back(nullptr);

    int outPipe[2];
    int inPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return {StartFailure::Other, errno};
    if (::pipe2(inPipe, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return {StartFailure::Other, error};
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const QByteArray folder = fileNameBytes(workingDirectory_);
    if (!folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so Stop reaches the children of a script too;
    // signal mask and handlers as a freshly started program expects them.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigdefault(&attr, &all);

    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // Nothing is ever written to its input: it reads end of file.
    ::close(inPipe[0]);
    ::close(inPipe[1]);
    ::close(outPipe[1]);
    if (failed) {
        ::close(outPipe[0]);
        return whyNotStarted(failed, folder);
    }

    auto run = std::make_shared<Run>();
    run->owner = this;
    run->pid = pid;
    run->out = outPipe[0];
    struct stat pipeStat {};
    if (::fstat(run->out, &pipeStat) == 0) run->pipe = pipeStat.st_ino;
    ::fcntl(run->out, F_SETFL, ::fcntl(run->out, F_GETFL) | O_NONBLOCK);
    run->pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    const int pidfdError = errno;
    run->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (run->pidfd < 0 || run->wake < 0) {
        const int error = run->pidfd < 0 ? pidfdError : errno;
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return {StartFailure::Other, error};
    }
    run->limited = maxSeconds_ > 0;
    run->deadline = Clock::now() + std::chrono::seconds(maxSeconds_);
    current_ = run;
    run->thread = std::thread([run] { run->read(run); });
    return {};
}

bool ConsoleRunner::Stop() {
    bool stopped = false;
    if (const std::shared_ptr<Run> before = std::exchange(lingering_, nullptr)) stopped = endRun(before, false);
    const std::shared_ptr<Run> run = current_;
    if (!run) return stopped;
    stopped = endRun(run, false) || stopped;
    current_.reset();
    // What was read before the stop still comes first, in order (also when a
    // handler of one of these lines is what stopped the run).
    {
        std::lock_guard lock(run->mutex);
        std::move(run->queue.begin(), run->queue.end(), std::back_inserter(run->taken));
        run->queue.clear();
        run->queuedBytes = 0;
    }
    EndReason reason = EndReason::Stopped;  // unless it had ended by itself already
    while (!run->taken.empty()) {
        const Run::Item item = std::move(run->taken.front());
        run->taken.pop_front();
        if (item.end) {
            reason = item.reason;
            exit_ = item.exit;
            break;
        }
        emit NewLine(item.line, item.type);
    }
    run->taken.clear();
    emit Ended(reason);
    return stopped;
}

void ConsoleRunner::deliver(const std::shared_ptr<Run>& run) {
    QElapsedTimer slice;
    slice.start();
    while (run == current_) {
        bool more;
        {
            std::lock_guard lock(run->mutex);
            const size_t n = std::min<size_t>(run->queue.size(), 256);
            for (size_t i = 0; i < n; ++i) {
                run->queuedBytes -= run->queue.front().line.size() + qsizetype(sizeof(Run::Item));
                run->taken.push_back(std::move(run->queue.front()));
                run->queue.pop_front();
            }
            more = !run->queue.empty();
            if (!more) run->posted = false;
        }
        run->space.notify_all();
        while (!run->taken.empty()) {
            const Run::Item item = std::move(run->taken.front());
            run->taken.pop_front();
            if (item.end) {
                finish(run, item.reason, item.exit);
                return;
            }
            emit NewLine(item.line, item.type);
            if (run != current_) return;  // a handler stopped or restarted the runner
        }
        if (!more) return;
        if (slice.elapsed() >= kSliceMs) {
            // Let the window breathe; the rest comes in the next turn of the loop.
            QMetaObject::invokeMethod(this, [this, run] { deliver(run); }, Qt::QueuedConnection);
            return;
        }
    }
}

void ConsoleRunner::finish(const std::shared_ptr<Run>& run, EndReason reason, std::optional<ExitStatus> exit) {
    // Its reader goes on watching what is left of the program until that ends or is stopped.
    current_.reset();
    lingering_ = run;
    exit_ = exit;
    emit Ended(reason);
}

}  // namespace platform
