// The run command, the execute settings entries and the output pane's commands.
#pragma once

#include "OutputBuffer.h"
#include "platform/runner/ConsoleRunner.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace core {
class Launcher;
class LanguageTexts;
}

namespace execute {

class ExecuteDocument;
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

    // ExecuteSettingsTitle and the language of the pane's notes.
    void applyTexts(const core::LanguageTexts& texts);

    // Whether the Extras menu, opening, enables Aussfhren1 and
    // EinstellungenfrAusfhren1: only with a highlighter code.
    bool Extras1Click() const;
    void EinstellungenfrAusfhren1Click();
    void Aussfhren1Click();
    void Quelltextanzeigen1Click();
    // Stops the program of the last captured run with its process group:
    // the pane's context menu, and the window when it closes.
    void Programmbeenden1Click();
    void FormClose();
    void SplitterMinimize();
    void SplitterMaximize();

    const OutputBuffer& Memo2() const { return Memo2_; }
    platform::ConsoleRunner& DosCommand1() { return DosCommand1_; }

private:
    QString settingsCaption(const QString& code) const;
    void openPane();
    void DosCommand1NewLine(const QByteArray& line, platform::ConsoleRunner::OutputType type);
    void DosCommand1Ended(platform::ConsoleRunner::EndReason reason);
    QString runFolder() const;
    void Memo2Change();
    void render();
    QString pageHtml() const;

    ExecuteServices services_;
    QString settingsTitle_;
    QString languageCode_;
    OutputBuffer Memo2_;
    bool cutByTimeLimit_ = false;
    bool stoppedByUser_ = false;
    bool renderPending_ = false;
    QTimer renderTimer_;
    platform::ConsoleRunner DosCommand1_;
};

}  // namespace execute
