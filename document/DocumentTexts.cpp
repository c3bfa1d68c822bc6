// The German and English texts of the document commands, and the open dialog's filter.
#include "DocumentTexts.h"

namespace document {

// Supplies the wording of the document commands and the status bar in German and English, and
// builds the open dialog's filter list. Callers such as Document::texts() and showStatus pass the
// language at each use, so a switch of language shows from the next question or status update on.
// The filter list takes its last caption from the same table, while its first two captions are
// fixed.
const DocumentTexts& documentTexts(core::Language language) {
    // Each set is filled by position, in the order DocumentTexts declares its members. They are
    // all QString, so two swapped entries still compile and only show as a wrong prompt; a new
    // member needs its text at the same place in both sets. The overwrite and save-changes prompts
    // carry %s, the other prompts %1 and %2, and QString::arg fills only the numbered kind.
    static const core::PerLanguage<DocumentTexts> table{{
        {
            QStringLiteral("Unbekannt"),
            QStringLiteral("Datei \"%s\" existiert schon !\r\n\r\nDatei überschreiben ?"),
            QStringLiteral("Der Text der Datei \"%s\" wurde verändert\r\n\r\nAktuelle Änderungen speichern ?"),
            QStringLiteral("Das Speichern von \"%1\" wurde unterbrochen. Eine Kopie des früheren Inhalts liegt hier:"
                           "\r\n\r\n%2"),
            QStringLiteral("Die Datei \"%1\" wurde außerhalb von Quillmark geändert.\r\n\r\nTrotzdem überschreiben ?"),
            QStringLiteral("Die Datei \"%1\" wurde außerhalb von Quillmark gelöscht.\r\n\r\nWieder speichern ?"),
            QStringLiteral("Der Name \"%1\" enthält das Zeichen \uFFFD, das für Bytes steht, die der Dateidialog nicht "
                           "zeigen kann. Quillmark legt unter diesem Namen keine neue Datei an; bitte einen anderen Namen "
                           "wählen."),
            QStringLiteral("Die Datei \"%1\" wurde außerhalb von Quillmark geändert.\r\n\r\nNeu laden ?"),
            QStringLiteral("\"%1\" wird in Windows-1252 gespeichert, das das Zeichen \"%2\" nicht kennt.\n"
                           "Die Datei ab jetzt als UTF-8 speichern?\n\nNein: Die Datei wird nicht gespeichert."),
            QStringLiteral("Verändert"),
            QStringLiteral("Einfügen"),
            QStringLiteral("Überschreiben"),
            QStringLiteral("Alle Dateien"),
        },
        {
            QStringLiteral("Unknown"),
            QStringLiteral("File \"%s\" already  exists!\r\n\r\nOverwrite file ?"),
            QStringLiteral("Text of file \"%s\" changed !\r\n\r\nSave current changes ?"),
            QStringLiteral("Saving \"%1\" was interrupted. A copy of its earlier contents is kept here:\r\n\r\n%2"),
            QStringLiteral("File \"%1\" was changed outside Quillmark.\r\n\r\nOverwrite it anyway ?"),
            QStringLiteral("File \"%1\" was deleted outside Quillmark.\r\n\r\nSave it again ?"),
            QStringLiteral("The name \"%1\" holds the character \uFFFD, which stands for bytes the file dialog cannot "
                           "show. Quillmark creates no new file under this name; please choose another one."),
            QStringLiteral("File \"%1\" was changed outside Quillmark.\r\n\r\nReload it ?"),
            QStringLiteral("\"%1\" is saved in Windows-1252, which cannot hold the character \"%2\".\n"
                           "Save the file as UTF-8 from now on?\n\nNo: the file is not saved."),
            QStringLiteral("Changed"),
            QStringLiteral("Input-Mode"),
            QStringLiteral("Overwrite-Mode"),
            QStringLiteral("All files"),
        },
    }};
    // The table is static, so a reference stays valid after the call, but it keeps the language it
    // was asked for.
    return core::textsIn(table, language);
}

QList<core::FileFilter> openDialogFilters(core::Language language) {
    // split makes one pattern of each part, so "*.htm;*.html" gives two; it keeps empty parts, so
    // a trailing semicolon would add an empty pattern.
    return {
        {QStringLiteral("Alle"),
         QStringLiteral("*.htm;*.html;*.xml;*.xsd;*.xsl;*.xslt;*.css;*.php;*.php3;*.phtml;*.inc;*.pl;*.pm;*.cgi;*.js;"
                        "*.java;*.vbs;*.bas;*.pas;*.dpr;*.dpk;*.inc;*.c;*.cpp;*.h;*.hpp;*.sql;*.ini;*.ASM;*.txt;"
                        "*.log;*.bat;*.cmd;*.text")
             .split(QLatin1Char(';'))},
        {QStringLiteral("Alle Dateien (*.*)"), {QStringLiteral("*.*")}},
        {documentTexts(language).allFilesFilter, {QStringLiteral("*")}},
    };
}

}  // namespace document
