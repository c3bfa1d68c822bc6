// The one document of the window: its file name, modified flag and line breaks, and the file commands.
#pragma once

#include "core/Prompter.h"
#include "DocumentTexts.h"
#include "core/InterfaceLanguage.h"
#include "platform/textfile/CodePage.h"
#include "platform/textfile/FileStamp.h"

#include <QString>

#include <exception>
#include <functional>

namespace platform {
class Registry;
class SettingsStore;
}

namespace document {

class DocumentEditor;

class Document {
public:
    // What the window does when the document settles: after a load, a clear or
    // a save (settled: modified mark off, highlighter chosen, caption), and
    // after a load or save (recorded: the recent-files list). A settings
    // failure in these steps, or in the document's own settings, goes to
    // settingsFailed and never stops or undoes the file command.
    struct Hooks {
        std::function<void()> settled;
        std::function<void(const QString& path)> recorded;
        std::function<void(const std::exception&)> settingsFailed;
    };

    // Questions and notices are asked in the language's current texts.
    Document(DocumentEditor& editor, core::Prompter& prompter, platform::SettingsStore& store,
             const core::InterfaceLanguage& language, Hooks hooks);

    // "Software\" + the registry name; set before the first settings access.
    void setSettingsKey(const QString& key) { settingsKey_ = key; }

    // Loads the file named by fileName, which takes its long form first
    // and keeps it when the load fails (the command-line start relies on that).
    void openCurrentFile();
    // The command line: the first argument names the document and is loaded
    // (a file that cannot be read leaves an empty editor already named after
    // it, and throws); each further one is only shown in a box. Returns the
    // document's name after the load; none for no arguments.
    QString openArguments(const QStringList& args);
    // Open, the recent-files list and drops: a file that cannot be loaded
    // leaves name, text, modified flag and caption as they were.
    void openPath(const QString& path);
    void newFile();
    // Writes the text to fileName (which must not be empty). When
    // another program changed or deleted the file since it was loaded or
    // saved, asks first; false when the user kept the file (nothing written).
    // The document is written before any setting, and a setting that cannot
    // be written does not make the save fail.
    bool saveFile();

    // The Save command: Save As for an unnamed document. False when nothing
    // was written (dialog cancelled, No to overwriting). A failed write throws.
    bool saveCommand();
    bool saveAsCommand();
    // The open dialog, the save question and the load; a cancel anywhere changes nothing.
    void openCommand();
    // The recent-files list: after the save question, path is loaded.
    void openCommand(const QString& path);
    // New: after the save question, the editor is emptied.
    void newCommand();
    // Files dropped onto the editor: after the save question the first is
    // loaded; the others are returned for instances of their own.
    QStringList openDropped(const QStringList& files);
    // Asks before the changed document is given up; Yes saves. False stops the command.
    bool mayGiveUp();
    core::Prompter::Answer askSaveChanges();

    // The window came to the front: offers to reload an unchanged document
    // whose file another program changed; declined, it asks again only after
    // the next change on disk, and a save still asks before overwriting the
    // change. A reload keeps the caret and the scroll position.
    void reloadIfChangedOnDisk();

    // Shows a recovered text under path (empty: a new document) as changed,
    // with the code page, line breaks and the stamp of the file as it was
    // known when the text was recovered; the file itself is not touched.
    void restore(const QString& path, const QByteArray& utf8, platform::CodePage codePage, bool crlf,
                 const platform::FileStamp& stamp);
    // The stamp of fileName as loaded or saved last (none for a new document).
    platform::FileStamp knownStamp() const { return stampPath_ == fileName ? stamp_ : platform::FileStamp{}; }

    // The editor's change event: an edit, or an undo or redo. Undoing back to
    // the text as loaded or saved keeps the document changed.
    void markChanged();
    QString displayName() const;
    // Line breaks a save writes: those of the last file loaded (New keeps
    // them); LF until a file was loaded.
    bool crlf() const { return crlf_; }
    // The code page a save writes: that of the last file loaded, UTF-8 for a
    // new document. A Windows-1252 document that holds a character the code
    // page cannot hold asks at the save whether to become UTF-8.
    platform::CodePage codePage() const;

    QString fileName;
    bool modified = false;

private:
    void load(const QString& longName);
    platform::Registry openSettings();
    QString lastWorkDir();
    void writeLastWorkDir();
    void settle();
    // Typing rules that follow the file name: Tab in a makefile.
    void followName();
    // Stores the folder and the recent file after a load or save.
    void record();
    // Runs a step on the settings; a failure is reported and the command goes on.
    void settingsStep(const std::function<void()>& step);
    void remember(const QString& path, const platform::FileStamp& stamp);
    // The file on disk is not the one loaded or saved last.
    bool changedOnDisk() const;
    void tellAboutOldCopies();

    DocumentEditor& editor_;
    core::Prompter& prompter_;
    platform::SettingsStore& store_;
    const DocumentTexts& texts() const { return documentTexts(language_.current()); }
    const core::InterfaceLanguage& language_;
    Hooks hooks_;
    QString settingsKey_;
    bool crlf_ = false;
    // Where the open dialog stands: "LastWorkDir" when set, else where it was
    // last used in this run.
    QString openDialogFolder_;
    // The file as it was when loaded or saved last, to notice other programs' changes.
    QString stampPath_;
    platform::FileStamp stamp_;
    // The file's state whose reload the user declined: not offered again.
    platform::FileStamp declinedReload_;
    bool askingAboutDisk_ = false;
};

}  // namespace document
