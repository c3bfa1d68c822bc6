// The German and English texts of the plug-in strip's errors.
#include "PluginTexts.h"

#include "GlyphText.h"
#include "PluginBuild.h"

namespace plugins {

QString convertErrorText(ConvertError::Kind kind, const QString& text, const QString& code) {
    const bool english = code == QLatin1String("US");
    QString format;
    switch (kind) {
    case ConvertError::Kind::NotAnInteger:
        format = english ? QStringLiteral("'%1' is not a valid integer value")
                         : QStringLiteral("'%1' ist kein gültiger Integerwert");
        break;
    case ConvertError::Kind::PictureSize:
        format = english ? QStringLiteral("'%1' is not a valid picture size: Width§Height$ with 1 to %2 pixels each")
                         : QStringLiteral("'%1' ist keine gültige Bildgröße: Breite§Höhe$ mit je 1 bis %2 Pixeln");
        format = format.arg(QStringLiteral("%1"), QString::number(kMaxGlyphSide));
        break;
    case ConvertError::Kind::ButtonWidth:
        format = english ? QStringLiteral("'%1' is not a valid button width: 1 to %2 pixels")
                         : QStringLiteral("'%1' ist keine gültige Knopfbreite: 1 bis %2 Pixel");
        format = format.arg(QStringLiteral("%1"), QString::number(kMaxButtonWidth));
        break;
    case ConvertError::Kind::TooManyButtons:
        format = english ? QStringLiteral("'%1' has more than %2 buttons")
                         : QStringLiteral("'%1' hat mehr als %2 Knöpfe");
        format = format.arg(QStringLiteral("%1"), QString::number(kMaxButtonsPerFile));
        break;
    case ConvertError::Kind::TooManyButtonsInAll:
        format = english ? QStringLiteral("'%1': all plug-ins together have more than %2 buttons")
                         : QStringLiteral("'%1': alle Plug-ins zusammen haben mehr als %2 Knöpfe");
        format = format.arg(QStringLiteral("%1"), QString::number(kMaxButtonsInAll));
        break;
    case ConvertError::Kind::TooManyGlyphPixels:
        format = english ? QStringLiteral("'%1': the glyphs of all plug-ins together have more than %2 pixels")
                         : QStringLiteral("'%1': die Bilder aller Plug-ins zusammen haben mehr als %2 Pixel");
        format = format.arg(QStringLiteral("%1"), QString::number(kMaxGlyphPixelsInAll));
        break;
    }
    // Not arg(): a "%1" in the offending text must stay as it is.
    return format.replace(QLatin1String("%1"), text);
}

QString unreadablePluginText(const UnreadablePlugin& file, const QString& code) {
    const bool english = code == QLatin1String("US");
    QString format;
    switch (file.problem) {
    case FileProblem::None:
    case FileProblem::Unreadable:
        format = english ? QStringLiteral("The plug-in file '%1' cannot be read: %2")
                         : QStringLiteral("Die Plug-in-Datei '%1' kann nicht gelesen werden: %2");
        break;
    case FileProblem::Missing:
        format = english ? QStringLiteral("The plug-in file '%1' does not exist.")
                         : QStringLiteral("Die Plug-in-Datei '%1' gibt es nicht.");
        break;
    case FileProblem::Folder:
        format = english ? QStringLiteral("The plug-in file '%1' is a folder.")
                         : QStringLiteral("Die Plug-in-Datei '%1' ist ein Ordner.");
        break;
    case FileProblem::NotRegular:
        format = english ? QStringLiteral("The plug-in file '%1' is not a regular file (a FIFO, device or socket) "
                                          "and is not read.")
                         : QStringLiteral("Die Plug-in-Datei '%1' ist keine gewöhnliche Datei (FIFO, Gerät oder "
                                          "Socket) und wird nicht gelesen.");
        break;
    case FileProblem::TooLarge:
        format = english ? QStringLiteral("The plug-in file '%1' is larger than %2 MiB and is not read.")
                         : QStringLiteral("Die Plug-in-Datei '%1' ist größer als %2 MiB und wird nicht gelesen.");
        format = format.arg(QStringLiteral("%1"), QString::number(PluginFile::kMaxFileSize / (1024 * 1024)));
        break;
    case FileProblem::Binary:
        format = english ? QStringLiteral("The plug-in file '%1' is not a text file (it holds NUL bytes) and is not "
                                          "read.")
                         : QStringLiteral("Die Plug-in-Datei '%1' ist keine Textdatei (sie enthält Null-Bytes) und "
                                          "wird nicht gelesen.");
        break;
    }
    // Not arg(): a "%" in the path must stay as it is.
    return format.replace(QLatin1String("%2"), file.reason).replace(QLatin1String("%1"), file.path);
}

}  // namespace plugins
