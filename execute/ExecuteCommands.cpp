// The run command and the output pane's handlers.
#include "ExecuteCommands.h"

#include "ExecuteDocument.h"
#include "ExecuteSettings.h"
#include "ExecuteTexts.h"
#include "OutputPane.h"
#include "Placeholders.h"
#include "ExecuteSettingsOpener.h"
#include "core/Launcher.h"
#include "core/Paths.h"
#include "core/Texts.h"
#include "platform/strings/AsciiCase.h"
#include "platform/textfile/CodePage.h"
#include "platform/textfile/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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
    DosCommand1_.setMaxTimeAfterBeginning(kCollectSeconds);
    connect(&DosCommand1_, &ConsoleRunner::NewLine, this, &ExecuteCommands::DosCommand1NewLine);
    connect(&DosCommand1_, &ConsoleRunner::Ended, this, &ExecuteCommands::DosCommand1Ended);
    renderTimer_.setSingleShot(true);
    renderTimer_.setInterval(kRenderIntervalMs);
    connect(&renderTimer_, &QTimer::timeout, this, [this] {
        if (renderPending_) render();
    });
}

ExecuteCommands::~ExecuteCommands() = default;

void ExecuteCommands::applyTexts(const core::LanguageTexts& texts) {
    settingsTitle_ = texts.messages.ExecuteSettingsTitle;
    languageCode_ = texts.code;
    services_.pane->setStopCaption(executeTexts(languageCode_).stopCommand);
    if (!Memo2_.lines().empty() || cutByTimeLimit_ || stoppedByUser_) Memo2Change();
}

bool ExecuteCommands::Extras1Click() const { return !services_.document->highlighterCode().isEmpty(); }

QString ExecuteCommands::settingsCaption(const QString& code) const {
    return settingsTitle_ + QStringLiteral(" \"") + platform::asciiUpper(code) + QLatin1Char('"');
}

void ExecuteCommands::EinstellungenfrAusfhren1Click() {
    const QString code = services_.document->highlighterCode();
    if (code.isEmpty()) return;
    services_.dialog->showModal(settingsCaption(code), services_.iniPath, code);
}

void ExecuteCommands::Aussfhren1Click() {
    ExecuteDocument& document = *services_.document;
    const QString code = document.highlighterCode();
    if (code.isEmpty()) return;
    const ExecuteSettings ini(services_.iniPath);
    const QString command = ini.command(code);
    if (command.isEmpty()) {
        services_.dialog->showModal(settingsCaption(code), services_.iniPath, code);
        return;
    }
    // A cancelled Save As is no error: the run goes on with the file as it is.
    if (ini.flag(code, QStringLiteral("save"), false)) document.save();
    const QStringList arguments = expandCommandLine(command, document.currentFileName());
    // A Save As under another extension may have changed the code.
    if (!ini.flag(document.highlighterCode(), QStringLiteral("dos"), false)) {
        if (!arguments.isEmpty())
            services_.launcher->startDetached(arguments.first(), arguments.mid(1), runFolder());
        return;
    }
    openPane();
    DosCommand1_.Stop();
    Memo2_.clear();
    cutByTimeLimit_ = false;
    stoppedByUser_ = false;
    render();
    DosCommand1_.setArguments(arguments);
    DosCommand1_.setWorkingDirectory(runFolder());
    DosCommand1_.Execute();
}

QString ExecuteCommands::runFolder() const {
    // A document never saved, or one whose folder is gone, runs where we are.
    const QString name = services_.document->currentFileName();
    const QString folder = name.isEmpty() ? QString() : core::folderOf(name);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

void ExecuteCommands::Programmbeenden1Click() {
    if (!DosCommand1_.Stop()) return;
    stoppedByUser_ = true;
    Memo2Change();
}

void ExecuteCommands::FormClose() { DosCommand1_.Stop(); }

void ExecuteCommands::openPane() {
    // Folding first makes an open pane keep its height and a folded one come
    // back at its restore height.
    services_.pane->setMinimized(true);
    services_.pane->processEvents();
    services_.pane->setMinimized(false);
    services_.pane->processEvents();
}

void ExecuteCommands::DosCommand1NewLine(const QByteArray& line, ConsoleRunner::OutputType type) {
    QString text = decodeLine(line);
    if (type == ConsoleRunner::OutputType::Partial) {
        Memo2_.setPartial(text);
    } else {
        // A line that brings its own break marker is kept as it is.
        if (!text.contains(QLatin1String("<br>")) && !text.contains(QLatin1String("<\\br>")))
            text += QLatin1String("<br>");
        Memo2_.append(text);
    }
    Memo2Change();
}

void ExecuteCommands::DosCommand1Ended(ConsoleRunner::EndReason reason) {
    if (reason != ConsoleRunner::EndReason::TimeLimit) return;
    cutByTimeLimit_ = true;
    Memo2Change();
}

void ExecuteCommands::Memo2Change() {
    renderPending_ = true;
    if (!renderTimer_.isActive()) render();
}

void ExecuteCommands::render() {
    renderPending_ = false;
    services_.pane->showPage(pageHtml());
    renderTimer_.start();
}

QString ExecuteCommands::pageHtml() const {
    const ExecuteTexts& texts = executeTexts(languageCode_);
    QStringList notes;
    if (Memo2_.droppedLines() > 0)
        notes << texts.droppedLines.arg(qsizetype(Memo2_.lines().size())).arg(Memo2_.droppedLines());
    if (cutByTimeLimit_)
        notes << (stoppedByUser_ ? texts.timeLimitStopped : texts.timeLimitCut).arg(kCollectSeconds);
    else if (stoppedByUser_)
        notes << texts.stopped;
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
    page += Memo2_.html();
    return page;
}

void ExecuteCommands::Quelltextanzeigen1Click() {
    const QString path = services_.sourceTmpPath;
    const QByteArray bytes = Memo2_.sourceBytes();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::FileError(platform::FileError::Kind::Create, path);
    services_.launcher->startDetached(services_.programFile, {core::ShortPathOf(path)}, QDir::currentPath());
}

void ExecuteCommands::SplitterMinimize() { services_.pane->setMinimized(true); }

void ExecuteCommands::SplitterMaximize() { services_.pane->setMinimized(false); }

}  // namespace execute
