// The designed, German and English texts of the search dialogs and replace runs.
#include "SearchTexts.h"

namespace search {

namespace {

// Holds the captions of the search, replace and confirmation dialogs and of replace runs as
// constants, and hands them out by reference. The constants are filled by position, so their
// strings must keep the field order of the structs in SearchTexts.h. The design functions return
// one fixed set, while the language functions let core::textsIn pick from a table that lists
// German before English.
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

// In Qt button texts an ampersand marks the shortcut letter, so the letters within one set must
// differ: here J, N, A and Z.
const ConfirmTexts kConfirmGerman{QString::fromUtf8("Ersetzen bestätigen"), "&Ja", "&Nein", "&Abbrechen",
                                  "Ja &zu allen", "\"%s\" esetzen ?"};

const ConfirmTexts kConfirmEnglish{"Confirm replace", "&Yes", "&No", "&Cancel", "Yes to &all",
                                   "Replace this occurence of \"%s\"?"};

// The entries stand in the same language order as the tables below; swapping them would show the
// wrong language.
const core::PerLanguage<RunTexts> kRunTexts{{
    {QString::fromUtf8("Ersetze …"), "Abbrechen", "Text nicht gefunden", "Gehe zu Zeile", "Zeile (1 bis %1):"},
    {QString::fromUtf8("Replacing …"), "Cancel", "Text not found", "Go to line", "Line (1 to %1):"},
}};

}  // namespace

const SearchDialogTexts& designSearchDialogTexts() { return kDesign; }
const ConfirmTexts& designConfirmTexts() { return kConfirmDesign; }

const SearchDialogTexts& searchDialogTexts(core::Language language) {
    // Static, so that the table is built on the first call and the returned reference outlives the
    // call.
    static const core::PerLanguage<SearchDialogTexts> table{{kGerman, kEnglish}};
    return core::textsIn(table, language);
}

const ConfirmTexts& confirmTexts(core::Language language) {
    static const core::PerLanguage<ConfirmTexts> table{{kConfirmGerman, kConfirmEnglish}};
    return core::textsIn(table, language);
}

const RunTexts& runTexts(core::Language language) { return core::textsIn(kRunTexts, language); }

}  // namespace search
