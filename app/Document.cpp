// The document's file commands: open, new, save, save as and the save question.
#include "Document.h"

#include "DocumentEditor.h"
#include "Paths.h"
#include "platform/registry/Registry.h"
#include "platform/textfile/SafeFileWriter.h"
#include "platform/textfile/TextFile.h"

#include <QFileInfo>

namespace app {

Document::Document(DocumentEditor& editor, Prompter& prompter, platform::SettingsStore& store,
                   const MessageTexts& texts, std::function<const LanguageTexts&()> notices, Hooks hooks)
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

QString Document::lastWorkDir() { return openSettings().readString(QStringLiteral("LastWorkDir")); }

void Document::writeLastWorkDir() {
    openSettings().writeString(QStringLiteral("LastWorkDir"), folderOf(CurrentFileName));
}

void Document::settle() {
    DocumentChanged = false;
    if (hooks_.settled) hooks_.settled();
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
    prompter_.showPlain(notices_().oldCopyNotice.arg(CurrentFileName, copies.join(QLatin1Char('\n'))));
}

void Document::load(const QString& longName) {
    {
        // Read whole before the editor is touched: a file that fails halfway
        // leaves the previous text in place.
        // Endless input (/dev/zero, a runaway pipe) ends in the open error, not a full machine.
        platform::LoadedText loaded = platform::loadTextFile(longName, platform::inputLimit());
        editor_.loadText(loaded.bytes.data(), loaded.bytes.size(), loaded.codePage);
        crlf_ = loaded.crlf;
        editor_.setCrLf(crlf_);
        remember(longName, loaded.stamp);
    }
    CurrentFileName = longName;
    // A save that was cut short (a crash mid-write) left the old contents beside the file.
    tellAboutOldCopies();
    writeLastWorkDir();
    settle();
    if (hooks_.recorded) hooks_.recorded(CurrentFileName);
}

void Document::openfile() {
    CurrentFileName = LongPathOf(CurrentFileName);
    load(CurrentFileName);
}

void Document::openPath(const QString& path) { load(LongPathOf(path)); }

void Document::newfile() {
    editor_.clearText();
    editor_.setCrLf(crlf_);
    DocumentChanged = false;
    CurrentFileName.clear();
    remember(QString(), {});
    settle();
}

bool Document::savefile() {
    // Another program's changes are not overwritten without a word.
    if (changedOnDisk() &&
        prompter_.askYesNo(notices_().changedOnDiskPrompt.arg(CurrentFileName)) != Prompter::Answer::Yes)
        return false;
    writeLastWorkDir();
    // What is written is what the user sees, the last keystroke included.
    editor_.prepareSave();
    remember(CurrentFileName, platform::saveTextFile(CurrentFileName, editor_.characterPointer(),
                                                     std::size_t(editor_.textLength()), crlf_));
    settle();
    if (hooks_.recorded) hooks_.recorded(CurrentFileName);
    return true;
}

void Document::reloadIfChangedOnDisk() {
    if (askingAboutDisk_ || !changedOnDisk()) return;
    editor_.flushPendingChange();
    const platform::FileStamp now = platform::fileStamp(CurrentFileName);
    // A changed document is the user's work: the save asks before overwriting.
    if (DocumentChanged || !now.exists) return;
    askingAboutDisk_ = true;
    const Prompter::Answer answer = prompter_.askYesNo(notices_().reloadPrompt.arg(CurrentFileName));
    askingAboutDisk_ = false;
    if (answer == Prompter::Answer::Yes) load(CurrentFileName);
    else remember(CurrentFileName, now);
}

bool Document::saveCommand() {
    if (CurrentFileName.isEmpty()) return saveAsCommand();
    return savefile();
}

bool Document::saveAsCommand() {
    const QString preset = fileNamePart(CurrentFileName);
    const QString startDir = CurrentFileName.isEmpty() ? lastWorkDir() : folderOf(CurrentFileName);
    const std::optional<QString> chosen = prompter_.chooseSaveFile(startDir, preset);
    if (!chosen) return false;
    const QFileInfo target(*chosen);
    if (target.exists() || target.isSymLink()) {
        if (prompter_.askYesNo(formatS(texts_.OverwritePrompt, *chosen)) != Prompter::Answer::Yes) return false;
    }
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

void Document::openCommand(const QList<FileFilter>& filters) {
    const QString stored = lastWorkDir();
    if (!stored.isEmpty()) openDialogFolder_ = stored;
    const std::optional<QString> chosen = prompter_.chooseOpenFile(openDialogFolder_, filters);
    if (!chosen) return;
    openDialogFolder_ = folderOf(*chosen);
    if (!mayGiveUp()) return;
    openPath(*chosen);
}

bool Document::mayGiveUp() {
    editor_.flushPendingChange();
    if (!DocumentChanged) return true;
    switch (AskSaveChanges()) {
    case Prompter::Answer::Cancel: return false;
    case Prompter::Answer::No: return true;
    case Prompter::Answer::Yes: return saveCommand();
    }
    return false;
}

Prompter::Answer Document::AskSaveChanges() {
    return prompter_.askYesNoCancel(formatS(texts_.SaveChangesPrompt, displayName()));
}

QString Document::displayName() const { return displayNameOf(CurrentFileName, texts_.UnnamedDocumentName); }

}  // namespace app
