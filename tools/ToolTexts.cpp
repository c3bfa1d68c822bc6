// Texts of the tool commands.
#include "ToolTexts.h"

namespace tools {

QString removalDoneText(const QString& languageCode) {
    if (languageCode == QLatin1String("US"))
        return QStringLiteral("The Registry ist now clean from the Quillmark. Program will be closed.");
    return QStringLiteral("Programm von der Registry gel\u00f6scht. Das Programm wird beendet.");
}

}  // namespace tools
