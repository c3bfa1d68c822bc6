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
    }
    // Not arg(): a "%1" in the offending text must stay as it is.
    return format.replace(QLatin1String("%1"), text);
}

}  // namespace plugins
