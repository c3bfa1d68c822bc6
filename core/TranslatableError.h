// An error a feature throws that knows its own message in every interface language.
#pragma once

#include "Language.h"

#include <stdexcept>

namespace core {

// Thrown as it happened; the window's error boundary asks it for its text in
// the language the interface speaks at that moment.
class TranslatableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual QString message(Language language) const = 0;
};

}  // namespace core
