// The window's plug-in commands: building and tearing down the strip, and a button's click.
#pragma once

#include "PluginStrip.h"

#include <QPointer>
#include <QStringList>

#include <functional>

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
    // The interface language of error texts ("DE", "US").
    std::function<QString()> languageCode;
    // The main window, which owns the strip; placeStrip puts it at the top.
    QWidget* host = nullptr;
    std::function<void(QWidget* strip)> placeStrip;
    // The buttons' click handler (the window's Klick); none: Klick itself.
    std::function<void(QObject* button)> klick;
};

class PluginCommands {
public:
    explicit PluginCommands(PluginServices services);
    ~PluginCommands();

    // Builds the strip and the snippet list from the registered files. No
    // readable files: no strip. Files that cannot be read, and a bad number
    // or a limit in a file, throw one text in the interface language (a line
    // each) after placing what was built.
    void LoadPlugins();
    // Removes the strip and the snippet list; without a strip nothing happens.
    void KillPlugins();
    // Puts the snippet of button "plugin" k in place of the editor's
    // selection as typed text (one undo step, caret after it), "|" as the
    // document's own line break.
    void Klick(QObject* Sender);

    PluginStrip* strip() const { return strip_; }
    const QStringList& snippets() const { return snippets_; }

private:
    PluginServices s_;
    QPointer<PluginStrip> strip_;
    QStringList snippets_;
};

}  // namespace plugins
