// The run command and the output pane's handlers.
#include "ExecuteCommands.h"

#include "ExecuteDocument.h"
#include "ExecuteMenu.h"
#include "ExecuteSettings.h"
#include "ExecuteSettingsOpener.h"
#include "OutputPane.h"
#include "Placeholders.h"
#include "core/InterfaceLanguage.h"
#include "core/Launcher.h"
#include "core/Paths.h"
#include "platform/strings/AsciiCase.h"
#include "platform/textfile/CodePage.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace execute {

namespace {

using platform::ConsoleRunner;

// As a document's code page is chosen: valid UTF-8 is UTF-8, anything else
// Windows-1252. Line by line, since a program may mix them.
QString decodeLine(const QByteArray& bytes) {
    return platform::isValidUtf8(bytes.constData(), std::size_t(bytes.size())) ? QString::fromUtf8(bytes)
                                                                              : platform::decode1252(bytes);
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

ExecuteCommands::ExecuteCommands(const ExecuteServices& services, QObject* parent)
    : QObject(parent), services_(services) {
    runner_.setMaxTimeAfterBeginning(kCollectSeconds);
    connect(&runner_, &ConsoleRunner::NewLine, this, &ExecuteCommands::lineArrived);
    connect(&runner_, &ConsoleRunner::Ended, this, &ExecuteCommands::runEnded);
    renderTimer_.setSingleShot(true);
    renderTimer_.setInterval(kRenderIntervalMs);
    connect(&renderTimer_, &QTimer::timeout, this, [this] {
        if (renderPending_) render();
    });
    if (services_.language) {
        connect(services_.language, &core::InterfaceLanguage::changed, this, &ExecuteCommands::languageChanged);
        services_.pane->setStopCaption(texts().stopCommand);
    }
    if (services_.menu) services_.menu->setKeyWhileDisabled([this] { run(); });
    documentChanged();
}

CommandWithZeroByte::CommandWithZeroByte(QString code, QString iniPath)
    : core::TranslatableError(iniPath.toStdString()), code_(std::move(code)), iniPath_(std::move(iniPath)) {}

QString CommandWithZeroByte::message(core::Language language) const {
    return executeTexts(language).commandWithZeroByte.arg(platform::asciiUpper(code_),
                                                          platform::readableFileName(iniPath_));
}

ExecuteCommands::~ExecuteCommands() = default;

const ExecuteTexts& ExecuteCommands::texts() const {
    return executeTexts(services_.language ? services_.language->current() : core::Language::German);
}

void ExecuteCommands::languageChanged() {
    services_.pane->setStopCaption(texts().stopCommand);
    if (!output_.lines().empty() || cutByTimeLimit_ || stoppedByUser_ || !started_ || exit_) outputChanged();
}

bool ExecuteCommands::commandsEnabled() const { return !services_.document->highlighterCode().isEmpty(); }

void ExecuteCommands::documentChanged() {
    // Kept up to date here rather than when the Extras menu opens, so the key
    // does what the menu item would whichever menu was opened last.
    if (services_.menu) services_.menu->setCommandsEnabled(commandsEnabled());
    if (showingRun_ && services_.document->currentFileName() != runFile_) forgetShownRun();
}

void ExecuteCommands::forgetShownRun() {
    // Another file's output would only mislead; what its program still writes is not shown.
    showingRun_ = false;
    clearRun();
}

void ExecuteCommands::clearRun() {
    output_.clear();
    cutByTimeLimit_ = false;
    stoppedByUser_ = false;
    exit_.reset();
    started_ = {};
    render();
}

QString ExecuteCommands::settingsCaption(const QString& code) const {
    return texts().settingsTitle + QStringLiteral(" \"") + platform::asciiUpper(code) + QLatin1Char('"');
}

void ExecuteCommands::editRunSettings() {
    const QString code = services_.document->highlighterCode();
    if (code.isEmpty()) return;
    services_.dialog->showModal(settingsCaption(code), services_.iniPath, code);
    documentChanged();
}

void ExecuteCommands::run() {
    ExecuteDocument& document = *services_.document;
    const QString code = document.highlighterCode();
    if (code.isEmpty()) {
        // The key pressed where no command can be set: say so rather than do nothing.
        if (services_.menu) services_.menu->showStatusNote(texts().noCommandWithoutHighlighter);
        return;
    }
    const ExecuteSettings ini(services_.iniPath);
    const QString command = ini.command(code);
    if (command.isEmpty()) {
        services_.dialog->showModal(settingsCaption(code), services_.iniPath, code);
        documentChanged();
        return;
    }
    // Cut at the zero byte, the program would get another command than the one written.
    if (command.contains(QChar(0))) throw CommandWithZeroByte(code, services_.iniPath);
    // Nothing written (a cancelled Save As): there is no file to run on, so nothing runs.
    if (ini.flag(code, QStringLiteral("save"), false) && !document.save()) return;
    const QStringList arguments = expandCommandLine(command, document.currentFileName());
    // A Save As under another extension may have changed the code.
    if (!ini.flag(document.highlighterCode(), QStringLiteral("dos"), false)) {
        if (!arguments.isEmpty())
            services_.launcher->startDetached(arguments.first(), arguments.mid(1), runFolder());
        return;
    }
    openPane();
    runner_.Stop();
    clearRun();
    showingRun_ = true;
    runFile_ = document.currentFileName();
    startedProgram_ = arguments.value(0);
    startedFolder_ = runFolder();
    runner_.setArguments(arguments);
    runner_.setWorkingDirectory(startedFolder_);
    started_ = runner_.Execute();
    if (!started_) outputChanged();
}

QString ExecuteCommands::runFolder() const {
    // A document never saved, or one whose folder is gone, runs where we are.
    const QString name = services_.document->currentFileName();
    const QString folder = name.isEmpty() ? QString() : core::folderOf(name);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

void ExecuteCommands::stopProgram() {
    if (!runner_.Stop()) return;
    stoppedByUser_ = true;
    outputChanged();
}

void ExecuteCommands::closing() { runner_.Stop(); }

void ExecuteCommands::openPane() {
    // Folding first makes an open pane keep its height and a folded one come
    // back at its restore height.
    services_.pane->setMinimized(true);
    services_.pane->processEvents();
    services_.pane->setMinimized(false);
    services_.pane->processEvents();
}

void ExecuteCommands::lineArrived(const QByteArray& line, ConsoleRunner::OutputType type) {
    if (!showingRun_) return;
    QString text = decodeLine(line);
    if (type == ConsoleRunner::OutputType::Partial) {
        output_.setPartial(text);
    } else {
        // A line that brings its own break marker is kept as it is.
        if (!text.contains(QLatin1String("<br>")) && !text.contains(QLatin1String("<\\br>")))
            text += QLatin1String("<br>");
        output_.append(text);
    }
    outputChanged();
}

void ExecuteCommands::runEnded(ConsoleRunner::EndReason reason) {
    if (!showingRun_) return;
    if (reason == ConsoleRunner::EndReason::TimeLimit) {
        cutByTimeLimit_ = true;
    } else if (reason == ConsoleRunner::EndReason::Exited) {
        // A program that ended well needs no note.
        const std::optional<ConsoleRunner::ExitStatus> exit = runner_.exitStatus();
        if (!exit || *exit == ConsoleRunner::ExitStatus{}) return;
        exit_ = exit;
    } else {
        return;
    }
    outputChanged();
}

void ExecuteCommands::outputChanged() {
    renderPending_ = true;
    if (!renderTimer_.isActive()) render();
}

void ExecuteCommands::render() {
    renderPending_ = false;
    services_.pane->showPage(pageHtml());
    renderTimer_.start();
}

QString ExecuteCommands::pageHtml() const {
    const ExecuteTexts& texts = this->texts();
    QStringList notes;
    if (output_.droppedLines() > 0)
        notes << texts.droppedLines.arg(qsizetype(output_.lines().size())).arg(output_.droppedLines());
    if (exit_) notes << exitNote();
    if (cutByTimeLimit_)
        notes << (stoppedByUser_ ? texts.timeLimitStopped : texts.timeLimitCut).arg(kCollectSeconds);
    else if (stoppedByUser_)
        notes << texts.stopped;
    if (!started_) notes << startFailureNote();
    // Line breaks of the text break lines (see OutputBuffer::html); preformatted
    // text in the pane's fixed font, as the pane was designed.
    QString page = QStringLiteral(
        "<style>body { white-space: pre-line; } "
        "pre, code, tt, kbd, samp { font-family: \"Courier New\", monospace; }</style><body>");
    // Notes go before the output, where its markup cannot reach them; they
    // are not part of the output, so show source leaves them out.
    if (!notes.isEmpty()) {
        page += QStringLiteral("<table width=\"100%\" bgcolor=\"#fff3c4\" cellpadding=\"4\"><tr><td>"
                               "<font face=\"sans-serif\" color=\"#000000\">");
        for (qsizetype i = 0; i < notes.size(); ++i) page += (i ? QStringLiteral("<br>") : QString()) + escaped(notes[i]);
        page += QStringLiteral("</font></td></tr></table>");
    }
    page += output_.html();
    return page;
}

QString ExecuteCommands::startFailureNote() const {
    using Failure = platform::ConsoleRunner::StartFailure;
    const ExecuteTexts& texts = this->texts();
    const QString program = platform::readableFileName(startedProgram_);
    switch (started_.failure) {
    case Failure::None: return QString();
    case Failure::NoProgram: return texts.noProgram;
    case Failure::NotFound: return texts.programNotFound.arg(program);
    case Failure::NotExecutable: return texts.programNotExecutable.arg(program);
    case Failure::FolderUnusable:
        return texts.folderUnusable.arg(program, platform::readableFileName(startedFolder_));
    case Failure::Other: break;
    }
    return texts.startFailed.arg(program, QString::fromLocal8Bit(std::strerror(started_.systemError)));
}

QString ExecuteCommands::exitNote() const {
    const ExecuteTexts& texts = this->texts();
    if (!exit_->bySignal) return texts.exitedWithStatus.arg(exit_->number);
    return texts.endedBySignal.arg(QString::number(exit_->number), QString::fromLocal8Bit(::strsignal(exit_->number)));
}

void ExecuteCommands::showOutputSource() {
    const QString path = services_.sourceTmpPath;
    const QByteArray bytes = output_.sourceBytes();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::FileError(platform::FileError::Kind::Create, path);
    services_.launcher->startDetached(services_.programFile, {core::ShortPathOf(path)}, QDir::currentPath());
}

void ExecuteCommands::paneFolded() { services_.pane->setMinimized(true); }

void ExecuteCommands::paneOpened() { services_.pane->setMinimized(false); }

}  // namespace execute
