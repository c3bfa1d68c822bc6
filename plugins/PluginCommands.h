// The window's plug-in commands: building and tearing down the strip, and a button's click.
#pragma once

#include "ConvertError.h"
#include "PluginBuild.h"
#include "PluginStrip.h"
#include "platform/textfile/FileStamp.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace platform {
class CodeEditor;
class SettingsStore;
}

namespace plugins {

// What the plug-in commands need from the window.
struct PluginServices {
    platform::SettingsStore* store = nullptr;
    std::function<QString()> settingsKey;  // "Software\" + the registry name
    platform::CodeEditor* editor = nullptr;
    // The document's line breaks: CR LF when true, else LF.
    std::function<bool()> crlf;
    // The main window, which owns the strip; placeStrip puts it at the top.
    QWidget* host = nullptr;
    std::function<void(QWidget* strip)> placeStrip;
    // The buttons' click handler (the window's pluginButtonClicked); none: pluginButtonClicked itself.
    std::function<void(QObject* button)> buttonClicked;
};

// Files that gave no tab and the error that ended the build, worded in the
// interface language where they are shown (a line each).
class PluginProblems : public core::TranslatableError {
public:
    PluginProblems(std::vector<UnreadablePlugin> unreadable, std::optional<ConvertError> error);
    QString message(core::Language language) const override;

private:
    std::vector<UnreadablePlugin> unreadable_;
    std::optional<ConvertError> error_;
};

class PluginCommands {
public:
    explicit PluginCommands(PluginServices services);
    ~PluginCommands();

    // Builds the strip and the snippet list from the registered files. No
    // readable files: no strip. Files that cannot be read, and a bad number
    // or a limit in a file, throw PluginProblems after placing what was built;
    // a problem already reported for a file that has not changed since is not
    // thrown again (every OK of the settings rebuilds the strip).
    void loadPlugins();
    // Removes the strip and the snippet list; without a strip nothing happens.
    void removePlugins();
    // Puts the snippet of button "plugin" k in place of the editor's
    // selection as typed text (one undo step, caret after it), "|" as the
    // document's own line break.
    void pluginButtonClicked(QObject* Sender);

    PluginStrip* strip() const { return strip_; }
    const QStringList& snippets() const { return snippets_; }

private:
    // Whether problem (its text) of path is new for the file as it is now; remembers it.
    bool firstReport(const QString& path, const QString& problem);

    // The problems reported per file, with the file's stamp then; a new stamp forgets them.
    struct Reported {
        platform::FileStamp stamp;
        QStringList problems;
    };
    std::map<QString, Reported> reported_;

    PluginServices s_;
    QPointer<PluginStrip> strip_;
    QStringList snippets_;
};

}  // namespace plugins
