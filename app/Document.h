// The one document of the window: its file name, modified flag and line breaks, and the file commands.
#pragma once

#include "Prompter.h"
#include "Texts.h"

#include <QString>

#include <functional>

namespace platform {
class Registry;
class SettingsStore;
}  // namespace platform

namespace app {

class DocumentEditor;

class Document {
public:
    // What the window does when the document settles: after a load, a clear or
    // a save (settled: modified mark off, highlighter chosen, caption), and
    // after a load or save (recorded: the recent-files list).
    struct Hooks {
        std::function<void()> settled;
        std::function<void(const QString& path)> recorded;
    };

    Document(DocumentEditor& editor, Prompter& prompter, platform::SettingsStore& store, const MessageTexts& texts,
             Hooks hooks);

    // "Software\" + the registry name; set before the first settings access.
    void setSettingsKey(const QString& key) { settingsKey_ = key; }

    // Loads the file named by CurrentFileName, which takes its long form first
    // and keeps it when the load fails (the command-line start relies on that).
    void openfile();
    // Open, the recent-files list and drops: a file that cannot be loaded
    // leaves name, text, modified flag and caption as they were.
    void openPath(const QString& path);
    void newfile();
    // Writes the text to CurrentFileName (which must not be empty).
    void savefile();

    // The Save command: Save As for an unnamed document. False when nothing
    // was written (dialog cancelled, No to overwriting). A failed write throws.
    bool saveCommand();
    bool saveAsCommand();
    // The open dialog, the save question and the load; a cancel anywhere changes nothing.
    void openCommand(const QList<FileFilter>& filters);
    // Asks before the changed document is given up; Yes saves. False stops the command.
    bool mayGiveUp();
    Prompter::Answer AskSaveChanges();

    // The editor's change event.
    void markChanged() { DocumentChanged = true; }
    QString displayName() const;
    // Line breaks a save writes: those of the last file loaded.
    bool crlf() const { return crlf_; }

    QString CurrentFileName;
    bool DocumentChanged = false;

private:
    void load(const QString& longName);
    platform::Registry openSettings();
    QString lastWorkDir();
    void writeLastWorkDir();
    void settle();

    DocumentEditor& editor_;
    Prompter& prompter_;
    platform::SettingsStore& store_;
    const MessageTexts& texts_;
    Hooks hooks_;
    QString settingsKey_;
    bool crlf_ = true;
    // Where the open dialog stands: "LastWorkDir" when set, else where it was
    // last used in this run.
    QString openDialogFolder_;
};

}  // namespace app
