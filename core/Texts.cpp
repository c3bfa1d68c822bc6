// The German and English texts of the interface.
#include "Texts.h"

namespace core {

namespace {

// Holds the interface texts as one constant table per language and hands them out by language
// code. languageTexts picks the table, which is built on its first request and then shared by all
// callers. A text with "%s" is meant for formatS, while "%1" and "%2" are the numbered places that
// QString::arg fills. Both tables keep the same kind of placeholder in the same entry, so the
// calling code need not know which language it shows. The open dialog's filter stands apart from
// the tables and is put together anew on each call.
const LanguageTexts& german() {
    // The values are matched to the fields of LanguageTexts by position alone. Nearly all of them
    // are QStrings, so two swapped lines still compile and simply show the wrong text, and a line
    // left out shifts all the plain strings after it. A new field therefore needs its value at the
    // same place in both tables. The menu captions are pairs of item object name and caption; the
    // names are keys and must stay exactly as spelled, "Lschen1" and "Lschen2" being two different
    // items. In a caption, "&" marks the letter that Qt underlines as the keyboard shortcut, so
    // "&Datei" answers to Alt+D.
    static const LanguageTexts t{
        QStringLiteral("DE"),
        {
            QStringLiteral("Quillmark"),
            QStringLiteral("Unbekannt"),
            QStringLiteral("Datei \"%s\" existiert schon !\r\n\r\nDatei überschreiben ?"),
            QStringLiteral("Der Text der Datei \"%s\" wurde verändert\r\n\r\nAktuelle Änderungen speichern ?"),
            QStringLiteral("Verändert"),
            QStringLiteral("Einfügen"),
            QStringLiteral("Überschreiben"),
            QStringLiteral("Zeilennummern anzeigen"),
            QStringLiteral("Zeilennummern verbergen"),
            QStringLiteral("Einstellungen für"),
            QStringLiteral("Text nicht gefunden"),
            QStringLiteral("Wollen Sie das Programm wirklich von der Registry entfernen ?"),
        },
        QStringLiteral("Datei %s kann nicht geöffnet werden"),
        QStringLiteral("Datei %s kann nicht erstellt werden"),
        QStringLiteral("Konnte Daten für '%s' nicht holen"),
        QStringLiteral("Konnte Daten für '%s' nicht setzen"),
        QStringLiteral("Ungültiger Datentyp für '%s'"),
        QStringLiteral("Die Datei ist größer als %1 MB; mehr kann Quillmark nicht öffnen."),
        QStringLiteral("Quillmark öffnet keine Pipes (FIFOs) und keine Geräte, die erst auf Daten warten müssten."),
        QStringLiteral("Die Einstellungsdatei war beschädigt. Sie wurde nach %s verschoben; "
                       "Quillmark arbeitet mit leeren Einstellungen weiter."),
        QStringLiteral("Die Einstellungen können nicht in %1 gespeichert werden (%2). "
                       "Quillmark arbeitet weiter, merkt sich aber keine Einstellungen."),
        QStringLiteral("Die Einstellungsdatei %1 ist von einem anderen Programm gesperrt (%2). Quillmark arbeitet "
                       "weiter, speichert aber keine Einstellungen, bis die Sperre aufgehoben ist."),
        QStringLiteral("Das Speichern von \"%1\" wurde unterbrochen. Eine Kopie des früheren Inhalts liegt hier:"
                       "\r\n\r\n%2"),
        QStringLiteral("Die Datei \"%1\" wurde außerhalb von Quillmark geändert.\r\n\r\nTrotzdem überschreiben ?"),
        QStringLiteral("Die Datei \"%1\" wurde außerhalb von Quillmark gelöscht.\r\n\r\nWieder speichern ?"),
        QStringLiteral("Der Name \"%1\" enthält das Zeichen \uFFFD, das für Bytes steht, die der Dateidialog nicht "
                       "zeigen kann. Quillmark legt unter diesem Namen keine neue Datei an; bitte einen anderen Namen "
                       "wählen."),
        QStringLiteral("Die Datei \"%1\" wurde außerhalb von Quillmark geändert.\r\n\r\nNeu laden ?"),
        {
            {"Menue_File1", "&Datei"}, {"New1", "&Neu"}, {"open1", "&Öffnen ..."}, {"Neuffnen1", "N&eu öffnen"},
            {"Lschen2", "&Löschen"}, {"Save1", "&Speichern ..."}, {"SaveAs1", "Speichern &unter"},
            {"Print1", "D&rucken"}, {"Close1", "&Beenden"}, {"Edit1", "&Bearbeiten"}, {"Rckgngig1", "Rückgängig"},
            {"Wiederherstellen1", "Wiederherstellen"}, {"Ausschneiden1", "Ausschneiden"}, {"Kopieren1", "Kopieren"},
            {"Einfgen1", "Einfügen"}, {"Lschen1", "Löschen"}, {"Suchen1", "Suchen"}, {"Ersetzen1", "Ersetzen"},
            {"Weitersuchen1", "Suche wiederholen"}, {"UhrzeitDatumeinfgen1", "Uhrzeit/Datum einfügen"},
            {"Allesmarkieren1", "Alles markieren"}, {"Ansicht1", "Highlighter"}, {"Highlighter1", "Typ"},
            {"Kein1", "(kein)"}, {"ExportierennachRTF1", "Exportieren nach *.RTF"},
            {"ExportierennachHTML1", "Exportieren nach *.HTML"},
            {"AlsHTMLindieZwischenablagekopieren1", "Als HTML in die Zwischenablage kopieren"},
            {"AlsRTFindieZwischenablagekopieren1", "AlS RTF in die Zwischenablage kopieren"}, {"Extras1", "Extras"},
            {"HTMLFarbwerteinfgen1", "HTML Farbwert einfügen"}, {"Optionen1", "Optionen"}, {"Sprache1", "Sprache"},
            {"Aussfhren1", "Ausführen"}, {"EinstellungenfrAusfhren1", "Einstellungen für \"Ausführen\""},
            {"Menueintrgedeinstallieren1", "Programm von der Registry entfernen"}, {"Hife1", "Info"},
        },
        QStringLiteral("Drucken"), QStringLiteral("Plugins"), QStringLiteral("Abbrechen"), QStringLiteral("OK"),
        QStringLiteral("Kopfzeile"), QStringLiteral("Fußzeile"), QStringLiteral("Nur Schwarzweiß drucken"),
        QStringLiteral("Highlighter verwenden"), QStringLiteral("Zeilennummern drucken"),
        QStringLiteral("Lange Zeilen umbrechen"), QStringLiteral("Schriftart von Kopf und Fußzeile"),
        QStringLiteral("Plugin entfernen"), QStringLiteral("Plugin hinzufügen"),
        QStringLiteral("Befehl:"), QStringLiteral("Konstanten:"), QStringLiteral("Vor dem Ausführen Datei speichern"),
    };
    // The table is a static local, so the reference stays valid after the return and until the
    // program's statics are destroyed at exit. C++ guarantees that it is constructed once, even
    // when two threads make the first call together.
    return t;
}

// Mirrors german() entry by entry: the same positions, the same placeholders and the same menu
// keys in the same order, with only the wording changed. The captions carry no "&" here, so these
// menu items get no underlined letter.
const LanguageTexts& english() {
    // The menu keys remain the German-derived object names, since they identify items and are not
    // shown. Where a text runs over two source lines, the adjacent literals are joined without
    // anything between them, so the space at the end of the first part is what keeps the words
    // apart.
    static const LanguageTexts t{
        QStringLiteral("US"),
        {
            QStringLiteral("Editor"),
            QStringLiteral("Unknown"),
            QStringLiteral("File \"%s\" already  exists!\r\n\r\nOverwrite file ?"),
            QStringLiteral("Text of file \"%s\" changed !\r\n\r\nSave current changes ?"),
            QStringLiteral("Changed"),
            QStringLiteral("Input-Mode"),
            QStringLiteral("Overwrite-Mode"),
            QStringLiteral("Show linenumbers"),
            QStringLiteral("Hide linenumbers"),
            QStringLiteral("Config's for"),
            QStringLiteral("Text not found"),
            QStringLiteral("Really want to delete the program from Registry ?"),
        },
        QStringLiteral("Cannot open file %s"),
        QStringLiteral("Cannot create file %s"),
        QStringLiteral("Failed to get data for '%s'"),
        QStringLiteral("Failed to set data for '%s'"),
        QStringLiteral("Invalid data type for '%s'"),
        QStringLiteral("The file is larger than %1 MB, the most Quillmark can open."),
        QStringLiteral("Quillmark does not open pipes (FIFOs) or devices that would have to wait for data."),
        QStringLiteral("The settings file was damaged. It has been moved to %s; "
                       "Quillmark goes on with empty settings."),
        QStringLiteral("The settings cannot be saved in %1 (%2). Quillmark goes on but remembers no settings."),
        QStringLiteral("The settings file %1 is locked by another program (%2). Quillmark goes on but saves no "
                       "settings until the lock is released."),
        QStringLiteral("Saving \"%1\" was interrupted. A copy of its earlier contents is kept here:\r\n\r\n%2"),
        QStringLiteral("File \"%1\" was changed outside Quillmark.\r\n\r\nOverwrite it anyway ?"),
        QStringLiteral("File \"%1\" was deleted outside Quillmark.\r\n\r\nSave it again ?"),
        QStringLiteral("The name \"%1\" holds the character \uFFFD, which stands for bytes the file dialog cannot "
                       "show. Quillmark creates no new file under this name; please choose another one."),
        QStringLiteral("File \"%1\" was changed outside Quillmark.\r\n\r\nReload it ?"),
        {
            {"Menue_File1", "File"}, {"New1", "New"}, {"open1", "Open ..."}, {"Neuffnen1", "Reopen"},
            {"Lschen2", "Delete history"}, {"Save1", "Save ..."}, {"SaveAs1", "Save as"}, {"Print1", "Print"},
            {"Close1", "Quit"}, {"Edit1", "Edit"}, {"Rckgngig1", "Undo"}, {"Wiederherstellen1", "Redo"},
            {"Ausschneiden1", "Cut"}, {"Kopieren1", "Copy"}, {"Einfgen1", "Paste"}, {"Lschen1", "Delete"},
            {"Suchen1", "Search"}, {"Ersetzen1", "Replace"}, {"Weitersuchen1", "Repeat search"},
            {"UhrzeitDatumeinfgen1", "Put in time/date"}, {"Allesmarkieren1", "Mark all"},
            {"Ansicht1", "Highlighter"}, {"Highlighter1", "Type"}, {"Kein1", "(no one)"},
            {"ExportierennachRTF1", "Export to *.RTF"}, {"ExportierennachHTML1", "Export to *.HTML"},
            {"AlsHTMLindieZwischenablagekopieren1", "Copy to clipboard as HTML"},
            {"AlsRTFindieZwischenablagekopieren1", "Copy to clipboard as RTF"}, {"Extras1", "Extra"},
            {"HTMLFarbwerteinfgen1", "Put in a HTML-Color-Value"}, {"Optionen1", "Options"},
            {"Sprache1", "Language"}, {"Aussfhren1", "Execute"}, {"EinstellungenfrAusfhren1", "Config for \"Execute\""},
            {"Menueintrgedeinstallieren1", "Delete program from Registry"}, {"Hife1", "Info"},
        },
        QStringLiteral("Printing"), QStringLiteral("Plugins"), QStringLiteral("Cancel"), QStringLiteral("OK"),
        QStringLiteral("Header"), QStringLiteral("Footer"), QStringLiteral("Print in black and white only"),
        QStringLiteral("Use syntax highlighter"), QStringLiteral("Print line numbers"), QStringLiteral("Wrap long lines"),
        QStringLiteral("Header/Footer font"), QStringLiteral("Delete Plugin"), QStringLiteral("Add Plugin"),
        QStringLiteral("Command:"), QStringLiteral("Constant's:"), QStringLiteral("Save file before executing"),
    };
    return t;
}

}  // namespace

// The codes tested here are repeated as the first entry of each table, so the two places have to
// change together, and a further table also needs its own line here. Only the requested table is
// built. English is "US", so "EN" gives nullptr, as do "de" and an empty code; the caller has to
// check before it uses the result. Repeated calls with one code return the same address, and the
// caller must not delete it.
const LanguageTexts* languageTexts(const QString& code) {
    if (code == QLatin1String("DE")) return &german();
    if (code == QLatin1String("US")) return &english();
    return nullptr;
}

// The first filter is written as one string and cut at each semicolon, so "*.htm;*.html" becomes
// the two patterns "*.htm" and "*.html". The string must not end in a semicolon, because split
// keeps empty parts and would add an empty pattern. The order of the list is the order the caller
// receives, with the source and text files ahead of the catch-all "*.*". The caller gets a list of
// its own and may change it.
QList<FileFilter> openDialogFilters() {
    return {
        {QStringLiteral("Alle"),
         QStringLiteral("*.htm;*.html;*.xml;*.xsd;*.xsl;*.xslt;*.css;*.php;*.php3;*.phtml;*.inc;*.pl;*.pm;*.cgi;*.js;"
                        "*.java;*.vbs;*.bas;*.pas;*.dpr;*.dpk;*.inc;*.c;*.cpp;*.h;*.hpp;*.sql;*.ini;*.ASM;*.txt;"
                        "*.log;*.bat;*.cmd;*.text")
             .split(QLatin1Char(';'))},
        {QStringLiteral("Alle Dateien (*.*)"), {QStringLiteral("*.*")}},
    };
}

// Works on a copy and replaces the two characters of "%s" once. With "Cannot open file %s" and
// "a.txt", the placeholder is found at index 17 and the result is "Cannot open file a.txt". The
// inserted text is not searched again, so a file name that itself contains "%s" comes out as it
// is. Without a placeholder indexOf gives -1 and the format is returned unchanged, with arg
// dropped. "%1" is left alone, so texts with numbered places need QString::arg instead.
QString formatS(const QString& format, const QString& arg) {
    QString out = format;
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    if (at >= 0) out.replace(at, 2, arg);
    return out;
}

}  // namespace core
