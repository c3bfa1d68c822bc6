// The document's file commands: open, new, save, save as and the save question.
#include "Document.h"

#include "DocumentEditor.h"
#include "core/Format.h"
#include "core/Paths.h"
#include "platform/editor/EditRules.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/SafeFileWriter.h"
#include "platform/textfile/TextFile.h"

#include <QFileInfo>

#include <algorithm>

namespace document {

namespace {

// Hands a text on while it stays within what the editor holds: a file in
// Windows-1252 grows as it becomes UTF-8.
class LimitedSink : public platform::TextSink {
public:
    LimitedSink(platform::TextSink& sink, const QString& path, std::size_t limit)
        : sink_(sink), path_(path), limit_(limit) {}
    void begin(std::size_t expected) override {
        taken_ = 0;
        sink_.begin(std::min(expected, limit_));
    }
    void append(const char* data, std::size_t len) override {
        taken_ += len;
        if (taken_ > limit_) throw platform::FileTooLarge(path_, limit_);
        sink_.append(data, len);
    }

private:
    platform::TextSink& sink_;
    const QString& path_;
    std::size_t limit_;
    std::size_t taken_ = 0;
};

}  // namespace

Document::Document(DocumentEditor& editor, core::Prompter& prompter, platform::SettingsStore& store,
                   const core::InterfaceLanguage& language, Hooks hooks)
    : editor_(editor),
      prompter_(prompter),
      store_(store),
      language_(language),
      hooks_(std::move(hooks)) {}

platform::Registry Document::openSettings() {
    platform::Registry reg(store_);
    reg.openKey(settingsKey_, true);  // creates the key or throws
    return reg;
}

QString Document::lastWorkDir() {
    QString dir;
    settingsStep([&] { dir = openSettings().readString(QStringLiteral("LastWorkDir")); });
    return dir;
}

void Document::writeLastWorkDir() {
    openSettings().writeString(QStringLiteral("LastWorkDir"), core::folderOf(fileName));
}

void Document::followName() { editor_.setTabTypesCharacter(platform::editrules::isMakefileName(fileName)); }

void Document::settle() {
    followName();
    modified = false;
    if (hooks_.settled) settingsStep(hooks_.settled);
}

void Document::record() {
    // The page the output pane's "Quelltext anzeigen" opens is the program's
    // own scratch file: no work to come back to, no folder to start from.
    // (By path: two files that cannot be found would compare equal as QFileInfos.)
    if (QFileInfo(fileName).absoluteFilePath() == QFileInfo(core::sourceTmpPath()).absoluteFilePath()) return;
    settingsStep([&] { writeLastWorkDir(); });
    if (hooks_.recorded) settingsStep([&] { hooks_.recorded(fileName); });
}

void Document::settingsStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const platform::RegistryError& e) {
        if (!hooks_.settingsFailed) throw;
        hooks_.settingsFailed(e);
    }
}

void Document::remember(const QString& path, const platform::FileStamp& stamp) {
    stampPath_ = path;
    stamp_ = stamp;
}

bool Document::changedOnDisk() const {
    return !stampPath_.isEmpty() && stampPath_ == fileName && platform::changedOnDisk(stampPath_, stamp_);
}

void Document::tellAboutOldCopies() {
    const QStringList copies = platform::oldCopiesOf(fileName);
    if (copies.isEmpty()) return;
    prompter_.showPlain(texts().oldCopyNotice.arg(platform::readableFileName(fileName),
                                                     platform::readableFileName(copies.join(QLatin1Char('\n')))));
}

void Document::load(const QString& longName) {
    platform::TextFileInfo info;
    // Streamed into a document of the editor's own that replaces the text
    // only when complete: a file that fails halfway leaves the previous text
    // in place. Endless input (/dev/zero) ends in the open error, not a full
    // machine, and a file larger than the editor can hold is refused by its
    // size before it is read.
    const std::size_t limit = std::min(platform::inputLimit(), editor_.maxTextBytes());
    editor_.loadText([&](platform::TextSink& sink) {
        LimitedSink limited(sink, longName, limit);
        info = platform::streamTextFile(longName, limited, limit);
        return info.codePage;
    });
    crlf_ = info.crlf;
    editor_.setCrLf(crlf_);
    remember(longName, info.stamp);
    fileName = longName;
    settle();
    // A save that was cut short (a crash mid-write) left the old contents beside the file.
    tellAboutOldCopies();
    record();
}

void Document::markChanged() { modified = true; }

platform::CodePage Document::codePage() const { return editor_.fileCodePage(); }

void Document::openCurrentFile() {
    fileName = core::LongPathOf(fileName);
    // The name stays when the load fails: a makefile still to be written.
    followName();
    load(fileName);
}

QString Document::openArguments(const QStringList& args) {
    if (args.isEmpty()) {
        fileName.clear();
        return QString();
    }
    fileName = args.first();
    openCurrentFile();
    // One box for all further arguments, a line each: forty files are not
    // forty boxes to click away, and a few hundred do not make it taller than a screen.
    constexpr qsizetype kListed = 25;
    QStringList further;
    for (qsizetype i = 1; i < args.size() && i <= kListed; ++i) further << core::programFile() + QLatin1Char(' ') + args[i];
    if (args.size() - 1 > kListed) further << QStringLiteral("\u2026 (+%1)").arg(args.size() - 1 - kListed);
    if (!further.isEmpty()) prompter_.showPlain(further.join(QLatin1Char('\n')));
    return fileName;
}

void Document::openPath(const QString& path) { load(core::LongPathOf(path)); }

void Document::newFile() {
    editor_.clearText();
    editor_.setCrLf(crlf_);
    modified = false;
    fileName.clear();
    remember(QString(), {});
    settle();
}

void Document::restore(const QString& path, const QByteArray& utf8, platform::CodePage codePage, bool crlf,
                       const platform::FileStamp& stamp) {
    editor_.loadText([&](platform::TextSink& sink) {
        sink.begin(std::size_t(utf8.size()));
        sink.append(utf8.constData(), std::size_t(utf8.size()));
        return codePage;
    });
    crlf_ = crlf;
    editor_.setCrLf(crlf_);
    // A save then notices what another program did to the file since.
    remember(path, stamp);
    fileName = path;
    settle();
    modified = true;
}

bool Document::saveFile() {
    // Another program's changes are not overwritten without a word, and a
    // hurried Return keeps them.
    if (changedOnDisk()) {
        const QString name = platform::readableFileName(fileName);
        const core::Prompter::Answer answer =
            stamp_.exists && !platform::fileStamp(fileName).exists
                ? prompter_.askYesNo(texts().deletedOnDiskPrompt.arg(name))
                : prompter_.askYesNoDefaultNo(texts().changedOnDiskPrompt.arg(name));
        if (answer != core::Prompter::Answer::Yes) return false;
    }
    // What is written is what the user sees, the last keystroke included.
    editor_.prepareSave();
    const auto write = [&](platform::CodePage codePage) {
        return platform::saveTextFile(fileName, editor_.characterPointer(), std::size_t(editor_.textLength()),
                                      crlf_, codePage);
    };
    try {
        remember(fileName, write(editor_.fileCodePage()));
    } catch (const platform::Unencodable1252& e) {
        // Never a silent "?" for what the user typed: the file becomes UTF-8, or stays unsaved.
        if (prompter_.askYesNo(texts().unencodablePrompt.arg(platform::readableFileName(fileName),
                                                                      e.character)) !=
            core::Prompter::Answer::Yes)
            return false;
        remember(fileName, write(platform::CodePage::Utf8));
        editor_.setFileCodePage(platform::CodePage::Utf8);
    }
    settle();
    record();
    return true;
}

void Document::reloadIfChangedOnDisk() {
    if (askingAboutDisk_ || !changedOnDisk()) return;
    editor_.flushPendingChange();
    const platform::FileStamp now = platform::fileStamp(fileName);
    // A changed document is the user's work: the save asks before overwriting.
    if (modified || !now.exists || now == declinedReload_) return;
    askingAboutDisk_ = true;
    const core::Prompter::Answer answer =
        prompter_.askYesNo(texts().reloadPrompt.arg(platform::readableFileName(fileName)));
    askingAboutDisk_ = false;
    // Declined, the known stamp stays that of the text shown: a later save
    // still asks before it overwrites the other program's change.
    if (answer != core::Prompter::Answer::Yes) {
        declinedReload_ = now;
        return;
    }
    const ViewPlace place = editor_.viewPlace();
    load(fileName);
    editor_.setViewPlace(place);
}

bool Document::saveCommand() {
    if (fileName.isEmpty()) return saveAsCommand();
    return saveFile();
}

bool Document::saveAsCommand() {
    const QString preset = core::fileNamePart(fileName);
    const QString startDir = fileName.isEmpty() ? lastWorkDir() : core::folderOf(fileName);
    const std::optional<QString> chosen = prompter_.chooseSaveFile(startDir, preset);
    if (!chosen) return false;
    // Qt's dialog shows bytes that are not UTF-8 as U+FFFD: such a name would
    // create a look-alike of the file the user saw.
    if (chosen->contains(QChar(0xFFFD)) && !core::pathExists(*chosen)) {
        prompter_.showError(texts().unwritableNameNotice.arg(*chosen));
        return false;
    }
    const QString shown = platform::readableFileName(*chosen);
    if (core::pathExists(*chosen) && prompter_.askYesNo(core::formatS(texts().overwritePrompt, shown)) != core::Prompter::Answer::Yes)
        return false;
    // A failed write leaves the document under the name its caption shows,
    // so the next Save does not go to a file the user never got.
    const QString previous = fileName;
    fileName = *chosen;
    try {
        if (saveFile()) return true;
    } catch (...) {
        fileName = previous;
        throw;
    }
    fileName = previous;
    return false;
}

void Document::openCommand(const QString& path) {
    if (mayGiveUp()) openPath(path);
}

QStringList Document::openDropped(const QStringList& files) {
    if (files.isEmpty() || !mayGiveUp()) return {};
    openPath(files.first());
    return files.mid(1);
}

void Document::newCommand() {
    if (mayGiveUp()) newFile();
}

void Document::openCommand() {
    const QString stored = lastWorkDir();
    if (!stored.isEmpty()) openDialogFolder_ = stored;
    const std::optional<QString> chosen = prompter_.chooseOpenFile(openDialogFolder_, openDialogFilters(language_.current()));
    if (!chosen) return;
    openDialogFolder_ = core::folderOf(*chosen);
    if (!mayGiveUp()) return;
    openPath(*chosen);
}

bool Document::mayGiveUp() {
    editor_.flushPendingChange();
    if (!modified) return true;
    switch (askSaveChanges()) {
    case core::Prompter::Answer::Cancel: return false;
    case core::Prompter::Answer::No: return true;
    case core::Prompter::Answer::Yes: return saveCommand();
    }
    return false;
}

core::Prompter::Answer Document::askSaveChanges() {
    return prompter_.askYesNoCancel(core::formatS(texts().saveChangesPrompt, displayName()));
}

QString Document::displayName() const { return core::displayNameOf(fileName, texts().unnamedDocument); }

}  // namespace document
