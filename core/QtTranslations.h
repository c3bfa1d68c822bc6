// Qt's and the editor library's own texts (dialog buttons, file and print dialogs) in the interface language.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QTranslator;

namespace core {

class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();

    // "DE" installs the German catalogues the system has for Qt and the
    // editor library; any other code removes them (the built-in English).
    // True when something was installed.
    bool use(const QString& languageCode);

private:
    void clear();

    QString current_;
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

}  // namespace core
