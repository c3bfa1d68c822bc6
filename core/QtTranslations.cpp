// Installs and removes the system's German catalogues for Qt's own dialogs.
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace core {

// Keeps the German catalogues installed while the language is German; clear() takes each
// translator out of the application before installed_ frees it.
QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() { clear(); }

void QtTranslations::clear() {
    for (const auto& t : installed_) QCoreApplication::removeTranslator(t.get());
    installed_.clear();
}

bool QtTranslations::use(Language language) {
    // Asking for the current language again loads nothing and repeats the earlier result.
    if (language == current_) return !installed_.empty();
    current_ = language;
    clear();
    if (language != Language::German) return false;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase_de", "qscintilla_de"}) {
        auto translator = std::make_unique<QTranslator>();
        // A catalogue that does not load is dropped, and the other still counts.
        if (translator->load(QLatin1String(catalogue), dir) && QCoreApplication::installTranslator(translator.get()))
            installed_.push_back(std::move(translator));
    }
    return !installed_.empty();
}

}  // namespace core
