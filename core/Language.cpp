// Stored language codes and the interface language.
#include "Language.h"

namespace core {

Language languageOfCode(const QString& code) {
    return code == QLatin1String("US") ? Language::English : Language::German;
}

QString codeOf(Language language) {
    return language == Language::English ? QStringLiteral("US") : QStringLiteral("DE");
}

}  // namespace core
