// The German and English texts of the plug-in strip's errors.
#include "PluginTexts.h"

#include "GlyphText.h"

#include <initializer_list>

namespace plugins {

// Turns error kinds and file problems into messages in the interface language. Each public text
// function fetches the language's formats here, picks one by its case and has filled put the
// values in. The table is built on the first call and lives until the program ends, so the
// reference handed out stays valid. A finished message from convertErrorText can go on into
// placedErrorText, which puts file, section and key before it.
const PluginTexts& pluginTexts(core::Language language) {
    // The texts are matched to the PluginTexts fields by position alone. As all are QStrings, two
    // swapped lines still compile and show the wrong message, so a new field needs its text at the
    // same place in both languages.
    static const core::PerLanguage<PluginTexts> table{{
        {
            QStringLiteral("'%1' ist kein gültiger Integerwert"),
            QStringLiteral("'%1' ist keine gültige Bildgröße: Breite§Höhe$ mit je 1 bis %2 Pixeln"),
            QStringLiteral("'%1' ist keine gültige Knopfbreite: 1 bis %2 Pixel"),
            QStringLiteral("'%1' hat mehr als %2 Knöpfe"),
            QStringLiteral("'%1': alle Plug-ins zusammen haben mehr als %2 Knöpfe"),
            QStringLiteral("'%1': die Bilder aller Plug-ins zusammen haben mehr als %2 Pixel"),
            QStringLiteral("Plug-in-Datei '%1', Abschnitt [%2], Schlüssel %3: %4"),
            QStringLiteral("Die Plug-in-Datei '%1' kann nicht gelesen werden: %2"),
            QStringLiteral("Die Plug-in-Datei '%1' gibt es nicht."),
            QStringLiteral("Die Plug-in-Datei '%1' ist ein Ordner."),
            QStringLiteral("Die Plug-in-Datei '%1' ist keine gewöhnliche Datei (FIFO, Gerät oder Socket) und wird "
                           "nicht gelesen."),
            QStringLiteral("Die Plug-in-Datei '%1' ist größer als %2 MiB und wird nicht gelesen."),
            QStringLiteral("Die Plug-in-Datei '%1' ist keine Textdatei (sie enthält Null-Bytes) und wird nicht "
                           "gelesen."),
        },
        {
            QStringLiteral("'%1' is not a valid integer value"),
            QStringLiteral("'%1' is not a valid picture size: Width§Height$ with 1 to %2 pixels each"),
            QStringLiteral("'%1' is not a valid button width: 1 to %2 pixels"),
            QStringLiteral("'%1' has more than %2 buttons"),
            QStringLiteral("'%1': all plug-ins together have more than %2 buttons"),
            QStringLiteral("'%1': the glyphs of all plug-ins together have more than %2 pixels"),
            QStringLiteral("Plug-in file '%1', section [%2], key %3: %4"),
            QStringLiteral("The plug-in file '%1' cannot be read: %2"),
            QStringLiteral("The plug-in file '%1' does not exist."),
            QStringLiteral("The plug-in file '%1' is a folder."),
            QStringLiteral("The plug-in file '%1' is not a regular file (a FIFO, device or socket) and is not read."),
            QStringLiteral("The plug-in file '%1' is larger than %2 MiB and is not read."),
            QStringLiteral("The plug-in file '%1' is not a text file (it holds NUL bytes) and is not read."),
        },
    }};
    return core::textsIn(table, language);
}

namespace {

// Not arg() nor replace() one by one: a "%1" or "%" in an inserted text (a
// file name, a value) must stay as it is, so each %n is filled in one pass.
QString filled(const QString& format, std::initializer_list<QString> values) {
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // The digit after position i, or -1 when that character is no digit or i is the last one,
        // so a "%" at the end is copied like other text.
        const qsizetype n = i + 1 < format.size() ? format[i + 1].digitValue() : -1;
        // Placeholders have one digit: "%12" is value 1 followed by "2". "%0" and numbers beyond
        // the values given stay in the text as they are.
        if (format[i] == QLatin1Char('%') && n >= 1 && std::size_t(n) <= values.size()) {
            out += values.begin()[n - 1];
            // Steps onto the digit, and the loop's own step then passes it. What was inserted is
            // in out and is not scanned again: "'%1' > %2" with "a%2" and "9" gives "'a%2' > 9".
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace

QString convertErrorText(ConvertError::Kind kind, const QString& text, core::Language language) {
    const PluginTexts& t = pluginTexts(language);
    switch (kind) {
    case ConvertError::Kind::NotAnInteger: return filled(t.notAnInteger, {text});
    case ConvertError::Kind::PictureSize: return filled(t.pictureSize, {text, QString::number(kMaxGlyphSide)});
    case ConvertError::Kind::ButtonWidth: return filled(t.buttonWidth, {text, QString::number(kMaxButtonWidth)});
    case ConvertError::Kind::TooManyButtons: return filled(t.tooManyButtons, {text, QString::number(kMaxButtonsPerFile)});
    case ConvertError::Kind::TooManyButtonsInAll:
        return filled(t.tooManyButtonsInAll, {text, QString::number(kMaxButtonsInAll)});
    case ConvertError::Kind::TooManyGlyphPixels:
        return filled(t.tooManyGlyphPixels, {text, QString::number(kMaxGlyphPixelsInAll)});
    }
    // Reached only by a kind without a case above. The offending text is then shown bare rather
    // than nothing.
    return text;
}

QString placedErrorText(const ConvertError::Place& place, const QString& message, core::Language language) {
    // The order of this list is the numbering in the format: file is %1, message is %4. A "%1"
    // inside the message, say from a quoted value, stays as it is.
    return filled(pluginTexts(language).placed, {place.file, place.section, place.key, message});
}

QString unreadablePluginText(const UnreadablePlugin& file, core::Language language) {
    const PluginTexts& t = pluginTexts(language);
    switch (file.problem) {
    // None shares the general text, so a file reported without a specific problem still gets a
    // message with its path and reason.
    case FileProblem::None:
    case FileProblem::Unreadable: return filled(t.unreadable, {file.path, file.reason});
    case FileProblem::Missing: return filled(t.missing, {file.path});
    case FileProblem::Folder: return filled(t.folder, {file.path});
    case FileProblem::NotRegular: return filled(t.notRegular, {file.path});
    case FileProblem::TooLarge:
        // The limit is in bytes and the text speaks of MiB. The division drops a remainder, so
        // only a limit of whole MiB is shown exactly.
        return filled(t.tooLarge, {file.path, QString::number(PluginFile::kMaxFileSize / (1024 * 1024))});
    case FileProblem::Binary: return filled(t.binary, {file.path});
    }
    return file.path;
}

}  // namespace plugins
