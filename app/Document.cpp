// The document's file commands: open, new, save, save as and the save question.
#include "Document.h"

#include "DocumentEditor.h"
#include "Paths.h"
#include "platform/registry/Registry.h"
#include "platform/textfile/SafeFileWriter.h"
#include "platform/textfile/TextFile.h"

#include <QFileInfo>

namespace app {

namespace {

// %1 the file, %2 the first character Windows-1252 cannot hold.
QString unencodablePrompt(const QString& language) {
    if (language == QLatin1String("US"))
        return QStringLiteral("\"%1\" is saved in Windows-1252, which cannot hold the character \"%2\".\n"
                              "Save the file as UTF-8 from now on?\n\nNo: the file is not saved.");
    return QStringLiteral("\"%1\" wird in Windows-1252 gespeichert, das das Zeichen \"%2\" nicht kennt.\n"
                          "Die Datei ab jetzt als UTF-8 speichern?\n\nNein: Die Datei wird nicht gespeichert.");
}

}  // namespace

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
    platform::TextFileInfo info;
    // Streamed into a document of the editor's own that replaces the text
    // only when complete: a file that fails halfway leaves the previous text
    // in place. Endless input (/dev/zero, a runaway pipe) ends in the open
    // error, not a full machine.
    editor_.loadText([&](platform::TextSink& sink) {
        info = platform::streamTextFile(longName, sink, platform::inputLimit());
        return info.codePage;
    });
    crlf_ = info.crlf;
    editor_.setCrLf(crlf_);
    remember(longName, info.stamp);
    CurrentFileName = longName;
    // A save that was cut short (a crash mid-write) left the old contents beside the file.
    tellAboutOldCopies();
    writeLastWorkDir();
    settle();
    if (hooks_.recorded) hooks_.recorded(CurrentFileName);
}

platform::CodePage Document::codePage() const { return editor_.fileCodePage(); }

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
    // Another program's changes are not overwritten without a word.
    if (changedOnDisk() &&
        prompter_.askYesNo(notices_().changedOnDiskPrompt.arg(CurrentFileName)) != Prompter::Answer::Yes)
        return false;
    writeLastWorkDir();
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
        if (prompter_.askYesNo(unencodablePrompt(notices_().code).arg(CurrentFileName, e.character)) !=
            Prompter::Answer::Yes)
            return false;
        remember(CurrentFileName, write(platform::CodePage::Utf8));
        editor_.setFileCodePage(platform::CodePage::Utf8);
    }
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
