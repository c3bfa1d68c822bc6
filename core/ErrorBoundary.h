// Where a command's error becomes a message: translated in the interface language and shown.
#pragma once

#include "InterfaceLanguage.h"

#include <exception>
#include <functional>

namespace core {

class Prompter;

// Every command entry point of a window or dialog runs through one; errors
// are thrown typed below it and turned into text only here.
class ErrorBoundary {
public:
    enum class SettingsFailures {
        // A settings file that cannot be written fails every setting: the
        // main window says it once a run.
        OncePerRun,
        // A dialog that stays open on the failure always says why.
        Always,
    };

    ErrorBoundary(Prompter& prompter, const InterfaceLanguage& language, SettingsFailures rule)
        : prompter_(prompter), language_(language), rule_(rule) {}

    // Runs command; an error ends it and is shown.
    void run(const std::function<void()>& command);
    void show(const std::exception& e);

private:
    Prompter& prompter_;
    const InterfaceLanguage& language_;
    SettingsFailures rule_;
    bool settingsFailureShown_ = false;
};

}  // namespace core
