// Qt's and the editor library's own texts (dialog buttons, file and print dialogs) in the interface language.
#pragma once

#include "Language.h"

#include <optional>

#include <memory>
#include <vector>

class QTranslator;

namespace core {

class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();

    // German installs the catalogues the system has for Qt and the editor
    // library; English removes them (the built-in texts). True when
    // something was installed.
    bool use(Language language);

private:
    void clear();

    std::optional<Language> current_;
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

}  // namespace core
