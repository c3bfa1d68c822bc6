// The tool commands.
#include "ToolCommands.h"

#include "EditorAdapter.h"
#include "TimeDateText.h"
#include "ToolDialogs.h"
#include "ToolTexts.h"
#include "core/InterfaceLanguage.h"
#include "core/Prompter.h"
#include "platform/registry/SettingsStore.h"
#include "shell/ShellIntegration.h"

namespace tools {

// Runs the tool commands through the services handed in, opening no window itself. The shell and
// the two document and quit callbacks may be left empty; the other services a command uses must be
// set before it runs. color_ carries the chosen colour from one colour command to the next.
ToolCommands::ToolCommands(ToolServices services) : s_(std::move(services)) {}

void ToolCommands::insertHtmlColor() {
    const std::optional<TColor> chosen = s_.dialogs->chooseColor(color_);
    // Cancel leaves both the selection and the remembered colour alone.
    if (!chosen) return;
    color_ = *chosen;
    s_.editor->replaceSelection(ColorToHtml(color_));
}

void ToolCommands::insertTimeDate() { s_.editor->replaceSelection(TimeDateText(s_.now(), s_.localeName)); }

void ToolCommands::showAbout() { s_.dialogs->showAboutBox(); }

void ToolCommands::removeMenuEntries() {
    const ToolTexts& texts = toolTexts(s_.language->current());
    if (s_.prompter->askYesNo(texts.removalPrompt) != core::Prompter::Answer::Yes) return;
    // The program ends below: a modified document is offered for saving
    // first, and Cancel keeps everything as it is.
    if (s_.mayGiveUpDocument && !s_.mayGiveUpDocument()) return;
    if (s_.shell) s_.shell->UnregisterShellVerbs();
    s_.store->deleteKey(s_.settingsKey);
    s_.prompter->showPlain(texts.removalDone);
    // Ending without writing settings keeps the key just deleted from being created again.
    if (s_.quitWithoutSettings) s_.quitWithoutSettings();
}

}  // namespace tools
