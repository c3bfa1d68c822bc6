// The tool commands.
#include "ToolCommands.h"

#include "EditorAdapter.h"
#include "TimeDateText.h"
#include "ToolDialogs.h"
#include "ToolTexts.h"
#include "core/Prompter.h"
#include "platform/registry/SettingsStore.h"
#include "shell/ShellIntegration.h"

namespace tools {

ToolCommands::ToolCommands(ToolServices services) : s_(std::move(services)) {}

void ToolCommands::HTMLFarbwerteinfgen1Click() {
    const std::optional<TColor> chosen = s_.dialogs->chooseColor(color_);
    if (!chosen) return;
    color_ = *chosen;
    s_.editor->replaceSelection(ColorToHtml(color_));
}

void ToolCommands::UhrzeitDatumeinfgen1Click() { s_.editor->replaceSelection(TimeDateText(s_.now(), s_.localeName)); }

void ToolCommands::Hife1Click() { s_.dialogs->showAboutBox(); }

void ToolCommands::Menueintrgedeinstallieren1Click(const QString& uninstallPrompt, const QString& languageCode,
                                                   const QString& settingsKey) {
    if (s_.prompter->askYesNo(uninstallPrompt) != core::Prompter::Answer::Yes) return;
    // The program ends below: a modified document is offered for saving
    // first, and Cancel keeps everything as it is.
    if (s_.mayGiveUpDocument && !s_.mayGiveUpDocument()) return;
    if (s_.shell) s_.shell->UnregisterShellVerbs();
    s_.store->deleteKey(settingsKey);
    s_.prompter->showPlain(removalDoneText(languageCode));
    if (s_.quitWithoutSettings) s_.quitWithoutSettings();
}

}  // namespace tools
