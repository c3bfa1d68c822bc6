// The dialogs of the tool commands; tests answer in place of a user.
#pragma once

#include "ColorToHtml.h"

#include <optional>

namespace tools {

class ToolDialogs {
public:
    virtual ~ToolDialogs() = default;
    // The colour dialog, opened at current; nullopt when cancelled.
    virtual std::optional<TColor> chooseColor(TColor current) = 0;
    // The about box, modally.
    virtual void showAboutBox() = 0;
};

}  // namespace tools
