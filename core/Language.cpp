// Stored language codes and the interface language.
#include "Language.h"

#include <QLocale>

namespace core {

// Converts between languages and stored codes and reads the desktop's locale; the code must match
// exactly, so "us" gives German.
Language languageOfCode(const QString& code) {
    return code == QLatin1String("US") ? Language::English : Language::German;
}

QString codeOf(Language language) {
    return language == Language::English ? QStringLiteral("US") : QStringLiteral("DE");
}

Language desktopLanguage() {
    return QLocale::system().language() == QLocale::German ? Language::German : Language::English;
}

}  // namespace core
