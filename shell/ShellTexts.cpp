// The German and English texts of the file-manager entries' errors.
#include "ShellTexts.h"

#include "FileManagerActions.h"

namespace shell {

const ShellTexts& shellTexts(core::Language language) {
    static const core::PerLanguage<ShellTexts> table{{
        {QStringLiteral("Die Dateitypen des Desktops konnten nicht aktualisiert werden: %1")},
        {QStringLiteral("The desktop's file types could not be updated: %1")},
    }};
    return core::textsIn(table, language);
}

QString ShellError::message(core::Language language) const {
    return shellTexts(language).mimeUpdateFailed.arg(detail_);
}

}  // namespace shell
