// Runs a console command hidden and hands its output over line by line.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// One command at a time: a program and its arguments, started directly; no
// shell ever sees them. A command line is split by QProcess::splitCommand.
// Standard output and standard error go into one pipe; standard input is a
// pipe closed at once, so a program that reads it gets end of file. A reader
// thread splits the output into lines (LineSplitter) and hands them to the
// thread that owns the runner, in order, through its event loop; when that
// thread falls behind, the reader stops reading (the program then waits on
// its full pipe) instead of piling up memory.
//
// Collection ends when the program has ended (after what it left in the pipe;
// a child it started that still holds the pipe is not waited for), when the
// time limit has passed (the program keeps running unseen, its output read
// and thrown away), or on Stop. Text after the last line break is delivered
// as a last line when collection ends.
class ConsoleRunner : public QObject {
    Q_OBJECT
public:
    // Partial: the start of a line still incomplete at the end of a read; the
    // whole line follows later as a Line.
    enum class OutputType { Line, Partial };
    enum class EndReason { Exited, TimeLimit, Stopped };
    Q_ENUM(OutputType)
    Q_ENUM(EndReason)

    explicit ConsoleRunner(QObject* parent = nullptr);
    // Terminates a run still going without waiting for the program.
    ~ConsoleRunner() override;

    // The program (found on PATH unless it holds a "/") and its arguments.
    void setArguments(const QStringList& programAndArguments) { arguments_ = programAndArguments; }
    void setCommandLine(const QString& commandLine);
    const QStringList& arguments() const { return arguments_; }
    // Seconds of collection after the start; 0 for no limit.
    void setMaxTimeAfterBeginning(int seconds) { maxSeconds_ = seconds; }

    // Stops a run still going, then starts the command. False when there
    // is nothing to start or the program cannot be started: then nothing is
    // delivered.
    bool Execute();
    // Terminates the program of a run still going (its process group: first
    // asked to end, then killed) and waits for it; lines read until then are
    // delivered before Stop returns, then Ended(Stopped). Without a run going
    // it does nothing.
    void Stop();
    bool isRunning() const { return current_ != nullptr; }

signals:
    void NewLine(const QByteArray& line, platform::ConsoleRunner::OutputType type);
    // The last signal of a run.
    void Ended(platform::ConsoleRunner::EndReason reason);

private:
    struct Run;
    void deliver(const std::shared_ptr<Run>& run);
    void finish(const std::shared_ptr<Run>& run, EndReason reason);

    QStringList arguments_;
    int maxSeconds_ = 0;
    std::shared_ptr<Run> current_;
};

}  // namespace platform
