/*
 * Holds the German and English message texts and the file patterns for an open dialog, and fills
 * placeholders in such messages. A caller picks a language by its code, gets a pointer to that
 * language's table, and can pass a message from it through formatS to put in a file name or other
 * value. Each table is built on first use and then shared, read-only, by later callers.
 */
#include "Texts.h"

namespace app {

namespace {

const LanguageTexts& german() {
    // Values are matched to fields by position, and they are nearly all strings, so two swapped
    // entries would still compile and show the wrong message. Keep the order the same in both
    // languages.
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
        QStringLiteral("Die Einstellungsdatei war beschädigt. Sie wurde nach %s verschoben; "
                       "Quillmark arbeitet mit leeren Einstellungen weiter."),
    };
    return t;
}

const LanguageTexts& english() {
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
        QStringLiteral("The settings file was damaged. It has been moved to %s; "
                       "Quillmark goes on with empty settings."),
    };
    return t;
}

}  // namespace

// The match is exact and case-sensitive: "DE" finds the German table, while "de" or an empty code
// gives nullptr, so check the result before use. The table is a static object that callers must
// not delete.
const LanguageTexts* languageTexts(const QString& code) {
    if (code == QLatin1String("DE")) return &german();
    if (code == QLatin1String("US")) return &english();
    return nullptr;
}

QList<FileFilter> openDialogFilters() {
    // split keeps empty parts, so a doubled or trailing semicolon in the pattern string would add
    // an empty pattern.
    return {
        {QStringLiteral("Alle"),
         QStringLiteral("*.htm;*.html;*.xml;*.xsd;*.xsl;*.xslt;*.css;*.php;*.php3;*.phtml;*.inc;*.pl;*.pm;*.cgi;*.js;"
                        "*.java;*.vbs;*.bas;*.pas;*.dpr;*.dpk;*.inc;*.c;*.cpp;*.h;*.hpp;*.sql;*.ini;*.ASM;*.txt;"
                        "*.log;*.bat;*.cmd;*.text")
             .split(QLatin1Char(';'))},
        {QStringLiteral("Alle Dateien (*.*)"), {QStringLiteral("*.*")}},
    };
}

QString formatS(const QString& format, const QString& arg) {
    QString out = format;
    // Only the first %s is filled: "Cannot open file %s" with a.txt becomes "Cannot open file
    // a.txt". The inserted text is not searched again, so a %s within a file name survives.
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    // Without a placeholder indexOf gives -1, and the format is returned unchanged.
    if (at >= 0) out.replace(at, 2, arg);
    return out;
}

}  // namespace app
