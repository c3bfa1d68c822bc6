// Choosing and remembering a highlighter by a file name's extension.
#include "HighlighterChoice.h"

#include "HighlighterCatalogue.h"
#include "platform/registry/Registry.h"

namespace highlight {

namespace {
// Finds the highlighter code for a file name and stores the user's choice for unknown extensions.
// Reading and writing build the value name here, so a stored choice is found again: "notes.txt"
// gives "EXT_.TXT", and names without a dot share "EXT_".
QString valueNameFor(const QString& fileName) {
    return QStringLiteral("EXT_") + highlight::HighlighterCatalogue::extensionOf(fileName);
}
}  // namespace

HighlighterChoice chooseHighlighter(const highlight::HighlighterCatalogue& catalogue, platform::SettingsStore& store,
                                    const QString& settingsKey, const QString& fileName) {
    HighlighterChoice choice;
    choice.code = catalogue.codeForExtension(highlight::HighlighterCatalogue::extensionOf(fileName));
    // A built-in extension wins over a stored choice, and the settings are not touched.
    if (!choice.code.isEmpty()) return choice;
    choice.remember = true;
    platform::Registry reg(store);
    reg.openKey(settingsKey, true);
    const QString name = valueNameFor(fileName);
    // With nothing stored, code stays empty while remember is true.
    if (reg.valueExists(name)) choice.code = reg.readString(name);
    return choice;
}

void rememberHighlighter(platform::SettingsStore& store, const QString& settingsKey, const QString& fileName,
                         const QString& code) {
    platform::Registry reg(store);
    reg.openKey(settingsKey, true);
    reg.writeString(valueNameFor(fileName), code);
}

}  // namespace highlight
