// The document's file commands: open, new, save, save as and the save question.
#include "Document.h"

#include "DocumentEditor.h"
#include "core/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/SafeFileWriter.h"
#include "platform/textfile/TextFile.h"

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

// %1 the file, %2 the first character Windows-1252 cannot hold.
QString unencodablePrompt(const QString& language) {
    if (language == QLatin1String("US"))
        return QStringLiteral("\"%1\" is saved in Windows-1252, which cannot hold the character \"%2\".\n"
                              "Save the file as UTF-8 from now on?\n\nNo: the file is not saved.");
    return QStringLiteral("\"%1\" wird in Windows-1252 gespeichert, das das Zeichen \"%2\" nicht kennt.\n"
                          "Die Datei ab jetzt als UTF-8 speichern?\n\nNein: Die Datei wird nicht gespeichert.");
}

}  // namespace

Document::Document(DocumentEditor& editor, core::Prompter& prompter, platform::SettingsStore& store,
                   const core::MessageTexts& texts, std::function<const core::LanguageTexts&()> notices, Hooks hooks)
    : editor_(editor),
      prompter_(prompter),
      store_(store),
      texts_(texts),
      notices_(std::move(notices)),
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
    openSettings().writeString(QStringLiteral("LastWorkDir"), core::folderOf(CurrentFileName));
}

void Document::settle() {
    DocumentChanged = false;
    if (hooks_.settled) settingsStep(hooks_.settled);
}

void Document::record() {
    settingsStep([&] { writeLastWorkDir(); });
    if (hooks_.recorded) settingsStep([&] { hooks_.recorded(CurrentFileName); });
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
    return !stampPath_.isEmpty() && stampPath_ == CurrentFileName && platform::changedOnDisk(stampPath_, stamp_);
}

void Document::tellAboutOldCopies() {
    const QStringList copies = platform::oldCopiesOf(CurrentFileName);
    if (copies.isEmpty()) return;
    prompter_.showPlain(notices_().oldCopyNotice.arg(platform::readableFileName(CurrentFileName),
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
    CurrentFileName = longName;
    settle();
    // A save that was cut short (a crash mid-write) left the old contents beside the file.
    tellAboutOldCopies();
    record();
}

platform::CodePage Document::codePage() const { return editor_.fileCodePage(); }

void Document::openfile() {
    CurrentFileName = core::LongPathOf(CurrentFileName);
    load(CurrentFileName);
}

void Document::openPath(const QString& path) { load(core::LongPathOf(path)); }

void Document::newfile() {
    editor_.clearText();
    editor_.setCrLf(crlf_);
    DocumentChanged = false;
    CurrentFileName.clear();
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
    CurrentFileName = path;
    settle();
    DocumentChanged = true;
}

bool Document::savefile() {
    // Another program's changes are not overwritten without a word, and a
    // hurried Return keeps them.
    if (changedOnDisk()) {
        const QString name = platform::readableFileName(CurrentFileName);
        const core::Prompter::Answer answer =
            stamp_.exists && !platform::fileStamp(CurrentFileName).exists
                ? prompter_.askYesNo(notices_().deletedOnDiskPrompt.arg(name))
                : prompter_.askYesNoDefaultNo(notices_().changedOnDiskPrompt.arg(name));
        if (answer != core::Prompter::Answer::Yes) return false;
    }
    // What is written is what the user sees, the last keystroke included.
    editor_.prepareSave();
    const auto write = [&](platform::CodePage codePage) {
        return platform::saveTextFile(CurrentFileName, editor_.characterPointer(), std::size_t(editor_.textLength()),
                                      crlf_, codePage);
    };
    try {
        remember(CurrentFileName, write(editor_.fileCodePage()));
    } catch (const platform::Unencodable1252& e) {
        // Never a silent "?" for what the user typed: the file becomes UTF-8, or stays unsaved.
        if (prompter_.askYesNo(unencodablePrompt(notices_().code).arg(platform::readableFileName(CurrentFileName),
                                                                      e.character)) !=
            core::Prompter::Answer::Yes)
            return false;
        remember(CurrentFileName, write(platform::CodePage::Utf8));
        editor_.setFileCodePage(platform::CodePage::Utf8);
    }
    settle();
    record();
    return true;
}

void Document::reloadIfChangedOnDisk() {
    if (askingAboutDisk_ || !changedOnDisk()) return;
    editor_.flushPendingChange();
    const platform::FileStamp now = platform::fileStamp(CurrentFileName);
    // A changed document is the user's work: the save asks before overwriting.
    if (DocumentChanged || !now.exists) return;
    askingAboutDisk_ = true;
    const core::Prompter::Answer answer =
        prompter_.askYesNo(notices_().reloadPrompt.arg(platform::readableFileName(CurrentFileName)));
    askingAboutDisk_ = false;
    if (answer == core::Prompter::Answer::Yes) load(CurrentFileName);
    else remember(CurrentFileName, now);
}

bool Document::saveCommand() {
    if (CurrentFileName.isEmpty()) return saveAsCommand();
    return savefile();
}

bool Document::saveAsCommand() {
    const QString preset = core::fileNamePart(CurrentFileName);
    const QString startDir = CurrentFileName.isEmpty() ? lastWorkDir() : core::folderOf(CurrentFileName);
    const std::optional<QString> chosen = prompter_.chooseSaveFile(startDir, preset);
    if (!chosen) return false;
    // Qt's dialog shows bytes that are not UTF-8 as U+FFFD: such a name would
    // create a look-alike of the file the user saw.
    if (chosen->contains(QChar(0xFFFD)) && !core::pathExists(*chosen)) {
        prompter_.showError(notices_().unwritableNameNotice.arg(*chosen));
        return false;
    }
    const QString shown = platform::readableFileName(*chosen);
    if (core::pathExists(*chosen) && prompter_.askYesNo(core::formatS(texts_.OverwritePrompt, shown)) != core::Prompter::Answer::Yes)
        return false;
    // A failed write leaves the document under the name its caption shows,
    // so the next Save does not go to a file the user never got.
    const QString previous = CurrentFileName;
    CurrentFileName = *chosen;
    try {
        if (savefile()) return true;
    } catch (...) {
        CurrentFileName = previous;
        throw;
    }
    CurrentFileName = previous;
    return false;
}

void Document::openCommand(const QList<core::FileFilter>& filters) {
    const QString stored = lastWorkDir();
    if (!stored.isEmpty()) openDialogFolder_ = stored;
    const std::optional<QString> chosen = prompter_.chooseOpenFile(openDialogFolder_, filters);
    if (!chosen) return;
    openDialogFolder_ = core::folderOf(*chosen);
    if (!mayGiveUp()) return;
    openPath(*chosen);
}

bool Document::mayGiveUp() {
    editor_.flushPendingChange();
    if (!DocumentChanged) return true;
    switch (AskSaveChanges()) {
    case core::Prompter::Answer::Cancel: return false;
    case core::Prompter::Answer::No: return true;
    case core::Prompter::Answer::Yes: return saveCommand();
    }
    return false;
}

core::Prompter::Answer Document::AskSaveChanges() {
    return prompter_.askYesNoCancel(core::formatS(texts_.SaveChangesPrompt, displayName()));
}

QString Document::displayName() const { return core::displayNameOf(CurrentFileName, texts_.UnnamedDocumentName); }

}  // namespace document
