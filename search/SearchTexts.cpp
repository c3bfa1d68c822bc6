// German and English texts of the search dialogs; a further language is one more table here.
#include "SearchTexts.h"

namespace search {

namespace {

const SearchDialogTexts kDesign{
    "Search Text", "Replace text", "&Search for:", "&Replace with:", "Options", "C&ase sensitivity",
    "&Whole words only", "Search from &caret", "&Selected text only", "Direction", "&Forward", "&Backward", "OK",
    "Cancel"};

const SearchDialogTexts kGerman{
    "Text suchen", "Text ersetzen", "Suchen nach:", "Ersetzen mit:", "Optionen",
    QString::fromUtf8("Groß- / Kleinschreibung"), QString::fromUtf8("Nur ganze Wörter"), "Ab Cursor suchen",
    "Nur markierten Text", "Richtung", QString::fromUtf8("Vorwärts"), QString::fromUtf8("Rückwärts"), "OK",
    "Abbrechen"};

const SearchDialogTexts kEnglish{
    "search text", "replace text", "Search for:", "Replace with:", "Options", "Case sensitivity", "Whole words only",
    "Search from caret", "Selected text only", "Direction", "Forward", "Backward", "OK", "Cancel"};

const ConfirmTexts kConfirmDesign{"Confirm replace", "&Yes", "&No", "Cancel", "Yes to &all", QString()};

const ConfirmTexts kConfirmGerman{QString::fromUtf8("Ersetzen bestätigen"), "&Ja", "&Nein", "&Abbrechen",
                                  "Ja &zu allen", "\"%s\" esetzen ?"};

const ConfirmTexts kConfirmEnglish{"Confirm replace", "&Yes", "&No", "&Cancel", "Yes to &all",
                                   "Replace this occurence of \"%s\"?"};

const ProgressTexts kProgressGerman{QString::fromUtf8("Ersetze …"), "Abbrechen"};
const ProgressTexts kProgressEnglish{QString::fromUtf8("Replacing …"), "Cancel"};

}  // namespace

const SearchDialogTexts& designSearchDialogTexts() { return kDesign; }
const ConfirmTexts& designConfirmTexts() { return kConfirmDesign; }

const SearchDialogTexts* searchDialogTexts(const QString& languageCode) {
    if (languageCode == QLatin1String("DE")) return &kGerman;
    if (languageCode == QLatin1String("US")) return &kEnglish;
    return nullptr;
}

const ConfirmTexts* confirmTexts(const QString& languageCode) {
    if (languageCode == QLatin1String("DE")) return &kConfirmGerman;
    if (languageCode == QLatin1String("US")) return &kConfirmEnglish;
    return nullptr;
}

const ProgressTexts& progressTexts(const QString& languageCode) {
    return languageCode == QLatin1String("DE") ? kProgressGerman : kProgressEnglish;
}

}  // namespace search
