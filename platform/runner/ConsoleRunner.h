// Runs a console command hidden and hands its output over line by line.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

// One command at a time: a program and its arguments, started directly; no
// shell ever sees them. A command line is split by splitCommandLine (the
// POSIX shell's quoting). Standard output and standard error go into one
// pipe; standard input is a pipe closed at once, so a program that reads it
// gets end of file. A reader thread splits the output into lines
// (LineSplitter) and hands them to the thread that owns the runner, in
// order, through its event loop; when that thread falls behind, the reader
// stops reading (the program then waits on its full pipe) instead of piling
// up memory.
//
// Collection ends when the program has ended (after what it left in the pipe;
// a child it started that still holds the pipe is not waited for), when the
// time limit has passed, or on Stop. Text after the last line break is
// delivered as a last line when collection ends. The program's process group
// (a program past the time limit, or children a program left behind) stays
// the runner's until it ends by itself, the next Execute, Stop, or the
// runner's end stops it; meanwhile its output is read slowly and thrown away,
// so it neither stalls on a full pipe at once nor costs us CPU.
class ConsoleRunner : public QObject {
    Q_OBJECT
public:
    // Partial: the start of a line still incomplete at the end of a read; the
    // whole line follows later as a Line.
    enum class OutputType { Line, Partial };
    enum class EndReason { Exited, TimeLimit, Stopped };
    // Why Execute started nothing. NotFound: no such file (on PATH for a bare
    // name); NotExecutable: it exists but may not be run (no execute
    // permission, a folder, a file system that runs nothing); FolderUnusable:
    // the working folder cannot be entered; Other: what systemError says.
    enum class StartFailure { None, NoProgram, NotFound, NotExecutable, FolderUnusable, Other };
    Q_ENUM(OutputType)
    Q_ENUM(EndReason)
    Q_ENUM(StartFailure)

    struct StartResult {
        StartFailure failure = StartFailure::None;
        int systemError = 0;  // the errno behind the failure; 0 for NoProgram
        explicit operator bool() const { return failure == StartFailure::None; }
    };

    // How a program that ended by itself ended: the code it exited with, or
    // the number of the signal that ended it.
    struct ExitStatus {
        bool bySignal = false;
        int number = 0;
        bool operator==(const ExitStatus&) const = default;
    };

    explicit ConsoleRunner(QObject* parent = nullptr);
    // Stops what is left of the last run (its process group), waiting at most
    // a short grace for it to end before killing it.
    ~ConsoleRunner() override;

    // The program (found on PATH unless it holds a "/") and its arguments.
    void setArguments(const QStringList& programAndArguments) { arguments_ = programAndArguments; }
    void setCommandLine(const QString& commandLine);
    const QStringList& arguments() const { return arguments_; }
    // The folder the program starts in; empty for ours.
    void setWorkingDirectory(const QString& folder) { workingDirectory_ = folder; }
    // Seconds of collection after the start; 0 for no limit.
    void setMaxTimeAfterBeginning(int seconds) { maxSeconds_ = seconds; }

    // Stops the last run, then starts the command. When there is nothing to
    // start or the program cannot be started, the result says why and
    // nothing is delivered.
    StartResult Execute();
    // Terminates the process group of the last run (first asked to end,
    // then killed after a short grace) and waits for its program. While the
    // run still collects, the lines read until then are delivered before Stop
    // returns, then Ended(Stopped). True when something of the run was still
    // going; without one it does nothing.
    bool Stop();
    // Whether output is still being collected.
    bool isRunning() const { return current_ != nullptr; }
    // Whether a program of the last run may still be going after collection.
    bool hasProgramLeft() const;
    // How the program of the last run ended, set before Ended(Exited); empty
    // until then and for a run cut by the time limit or stopped.
    std::optional<ExitStatus> exitStatus() const { return exit_; }

signals:
    void NewLine(const QByteArray& line, platform::ConsoleRunner::OutputType type);
    // The last signal of a run.
    void Ended(platform::ConsoleRunner::EndReason reason);

private:
    struct Run;
    void deliver(const std::shared_ptr<Run>& run);
    void finish(const std::shared_ptr<Run>& run, EndReason reason, std::optional<ExitStatus> exit);
    // Ends the reader of a run and then its process group; true when some of it was still going.
    static bool endRun(const std::shared_ptr<Run>& run, bool abandon);

    QStringList arguments_;
    QString workingDirectory_;
    int maxSeconds_ = 0;
    std::optional<ExitStatus> exit_;
    std::shared_ptr<Run> current_;   // collecting
    std::shared_ptr<Run> lingering_; // collection over, its process group maybe still going
};

}  // namespace platform
