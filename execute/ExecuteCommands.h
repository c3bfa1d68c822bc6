// The run command, the execute settings entries and the output pane's commands.
#pragma once

#include "ExecuteTexts.h"
#include "OutputBuffer.h"
#include "core/TranslatableError.h"
#include "platform/runner/ConsoleRunner.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace core {
class InterfaceLanguage;
class Launcher;
}

namespace execute {

class ExecuteDocument;
class ExecuteMenu;
class OutputPane;
class ExecuteSettingsOpener;

struct ExecuteServices {
    ExecuteDocument* document = nullptr;
    OutputPane* pane = nullptr;
    ExecuteSettingsOpener* dialog = nullptr;
    core::Launcher* launcher = nullptr;
    QString iniPath;        // execute.ini
    QString sourceTmpPath;  // sourcetmp.html
    QString programFile;    // our own executable, started for show source
    // The settings caption and the pane's notes speak it.
    const core::InterfaceLanguage* language = nullptr;
    // Execute and its settings item, kept enabled as the document allows.
    ExecuteMenu* menu = nullptr;
};

// The command line of execute.ini holds a zero byte, which no argument can carry.
class CommandWithZeroByte : public core::TranslatableError {
public:
    CommandWithZeroByte(QString code, QString iniPath);
    QString message(core::Language language) const override;

private:
    QString code_, iniPath_;
};

// The window delegates its Extras entries, the pane's context menu and the
// splitter's events here. Programs run in the document's folder, so a name
// relative to it (%FILENAME_W%) finds the file. Errors (a failed save, a
// file that cannot be written) are thrown for the window to show.
class ExecuteCommands : public QObject {
    Q_OBJECT
public:
    // Seconds of output collected after a captured start.
    static constexpr int kCollectSeconds = 5;
    // Longest wait between a change of the output and its render; changes in
    // between fold into one render.
    static constexpr int kRenderIntervalMs = 40;

    explicit ExecuteCommands(const ExecuteServices& services, QObject* parent = nullptr);
    ~ExecuteCommands() override;


    // Execute and its settings item are enabled only with a highlighter code.
    bool commandsEnabled() const;
    // The document was loaded, cleared, saved or got another highlighter:
    // the items follow it, and the output of a run on another file goes.
    void documentChanged();
    void editRunSettings();
    void run();
    void showOutputSource();
    // Stops the program of the last captured run with its process group:
    // the pane's context menu, and the window when it closes.
    void stopProgram();
    void closing();
    void paneFolded();
    void paneOpened();

    const OutputBuffer& output() const { return output_; }
    platform::ConsoleRunner& runner() { return runner_; }

private:
    const ExecuteTexts& texts() const;
    // The pane's stop item and notes follow the interface language.
    void languageChanged();
    QString settingsCaption(const QString& code) const;
    void openPane();
    void lineArrived(const QByteArray& line, platform::ConsoleRunner::OutputType type);
    void runEnded(platform::ConsoleRunner::EndReason reason);
    QString runFolder() const;
    void outputChanged();
    void render();
    QString pageHtml() const;
    QString startFailureNote() const;
    QString exitNote() const;
    void forgetShownRun();
    // Empties the output and what is known of the run shown.
    void clearRun();

    ExecuteServices services_;
    OutputBuffer output_;
    bool cutByTimeLimit_ = false;
    bool stoppedByUser_ = false;
    // How the last captured run's program ended, when it ended by itself during collection.
    std::optional<platform::ConsoleRunner::ExitStatus> exit_;
    // Why the last captured run started nothing, with the program and folder it named.
    platform::ConsoleRunner::StartResult started_;
    QString startedProgram_;
    QString startedFolder_;
    // Whether the pane shows a captured run, and of which file.
    bool showingRun_ = false;
    QString runFile_;
    bool renderPending_ = false;
    QTimer renderTimer_;
    platform::ConsoleRunner runner_;
};

}  // namespace execute
