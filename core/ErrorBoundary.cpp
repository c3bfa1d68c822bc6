// The error boundary: one place where thrown errors are translated and shown.
#include "ErrorBoundary.h"

#include "ErrorTexts.h"
#include "Prompter.h"
#include "platform/registry/RegistryError.h"

namespace core {

void ErrorBoundary::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        show(e);
    }
}

void ErrorBoundary::show(const std::exception& e) {
    const QString text = errorText(e, language_.current());
    if (const auto* re = dynamic_cast<const platform::RegistryError*>(&e);
        re && !re->file().isEmpty() && rule_ == SettingsFailures::OncePerRun) {
        if (settingsFailureShown_) return;
        settingsFailureShown_ = true;
    }
    prompter_.showError(text);
}

}  // namespace core
