// The Extras and Info commands the main window delegates to: colour value, time/date, about box, removal.
#pragma once

#include "ColorToHtml.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace core {
class InterfaceLanguage;
class Prompter;
}
namespace platform {
class SettingsStore;
}
namespace shell {
class ShellIntegration;
}

namespace tools {

class EditorAdapter;
class ToolDialogs;

struct ToolServices {
    EditorAdapter* editor = nullptr;
    ToolDialogs* dialogs = nullptr;
    core::Prompter* prompter = nullptr;
    platform::SettingsStore* store = nullptr;
    shell::ShellIntegration* shell = nullptr;
    // Asks "save changes?" when the document is modified and saves on Yes;
    // false when the document must stay (Cancel, or a save that did not happen).
    std::function<bool()> mayGiveUpDocument;
    // Ends the program at once, writing no setting (no window placement).
    std::function<void()> quitWithoutSettings;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Regional settings for the time and date; empty: the user's.
    QByteArray localeName;
    const core::InterfaceLanguage* language = nullptr;
    // The settings key the removal deletes (e.g. "Software\\Quillmark").
    QString settingsKey;
};

class ToolCommands {
public:
    explicit ToolCommands(ToolServices services);

    // Colour dialog, then the colour's HTML notation in place of the selection.
    void insertHtmlColor();
    // F5: time, blank, date in place of the selection.
    void insertTimeDate();
    void showAbout();
    // Asks whether to remove; on Yes asks to save a modified document, removes
    // the file-manager entries and the settings key, says so and ends the
    // program. Errors throw and leave the program running.
    void removeMenuEntries();

    // The colour dialog's colour: black at first, then the last one chosen.
    TColor currentColor() const { return color_; }

private:
    ToolServices s_;
    TColor color_ = 0;
};

}  // namespace tools
