// The German and English texts of the settings dialog.
#include "SettingsTexts.h"

namespace settings {

// Keeps the dialog's captions and messages in one table, German first and English second, and
// returns the entry for the language asked for. The strings fill SettingsTexts purely by position,
// so both blocks must follow the order in which its fields are declared.
const SettingsTexts& settingsTexts(core::Language language) {
    // Built at the first call and kept until the program ends. Since each field is a QString, two
    // swapped entries would still compile and show under the wrong control: the eighth string is
    // useHighlighter, the ninth printLineNumbers.
    static const core::PerLanguage<SettingsTexts> table{{
        {
            QStringLiteral("Drucken"), QStringLiteral("Plugins"), QStringLiteral("Abbrechen"), QStringLiteral("OK"),
            QStringLiteral("Kopfzeile"), QStringLiteral("Fußzeile"), QStringLiteral("Nur Schwarzweiß drucken"),
            QStringLiteral("Highlighter verwenden"), QStringLiteral("Zeilennummern drucken"),
            QStringLiteral("Lange Zeilen umbrechen"), QStringLiteral("Schriftart von Kopf und Fußzeile"),
            QStringLiteral("Plugin entfernen"), QStringLiteral("Plugin hinzufügen"),
            QStringLiteral("Bitte zuerst ein Plugin in der Liste auswählen."), QStringLiteral("Alle Dateien"),
            QStringLiteral("Plugins"),
        },
        {
            QStringLiteral("Printing"), QStringLiteral("Plugins"), QStringLiteral("Cancel"), QStringLiteral("OK"),
            QStringLiteral("Header"), QStringLiteral("Footer"), QStringLiteral("Print in black and white only"),
            QStringLiteral("Use syntax highlighter"), QStringLiteral("Print line numbers"),
            QStringLiteral("Wrap long lines"), QStringLiteral("Header/Footer font"), QStringLiteral("Delete Plugin"),
            QStringLiteral("Add Plugin"), QStringLiteral("Please select a plugin in the list first."),
            QStringLiteral("All files"), QStringLiteral("Plugins"),
        },
    }};
    return core::textsIn(table, language);
}

}  // namespace settings
