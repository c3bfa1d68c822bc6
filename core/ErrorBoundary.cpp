// The error boundary: one place where thrown errors are translated and shown.
#include "ErrorBoundary.h"

#include "ErrorTexts.h"
#include "Prompter.h"
#include "platform/registry/RegistryError.h"

#include <new>

namespace core {

namespace {

// What a failed allocation says: its what() ("std::bad_alloc") tells a user nothing.
QString outOfMemoryText(Language language) {
    static const PerLanguage<QString> table{{
        QStringLiteral("Nicht genug Arbeitsspeicher: Der Befehl wurde abgebrochen. Schließen Sie"
                       " andere Programme oder Dokumente und versuchen Sie es erneut."),
        QStringLiteral("Not enough memory: the command was stopped. Close other programs or documents"
                       " and try again."),
    }};
    return textsIn(table, language);
}

}  // namespace

void ErrorBoundary::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        show(e);
    }
}

void ErrorBoundary::show(const std::exception& e) {
    const QString text = dynamic_cast<const std::bad_alloc*>(&e) ? outOfMemoryText(language_.current())
                                                                 : errorText(e, language_.current());
    if (const auto* re = dynamic_cast<const platform::RegistryError*>(&e);
        re && !re->file().isEmpty() && rule_ == SettingsFailures::OncePerRun) {
        if (settingsFailureShown_) return;
        settingsFailureShown_ = true;
    }
    prompter_.showError(text);
}

}  // namespace core
