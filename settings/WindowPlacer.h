// Puts a main window where the settings say it was, on the screens there are, and stores where it is.
#pragma once

#include "SettingsAccess.h"

#include <optional>

class QMainWindow;
class QWidget;

namespace settings {

// The window's frame and size or maximized state. Returns the stored height of
// the bottom panel: the panel itself starts folded, since its output is gone,
// and opens at that height when there is output again.
std::optional<int> restoreWindowPlacement(SettingsAccess access, QMainWindow& window);
void storeWindowPlacement(SettingsAccess access, const QMainWindow& window, const QWidget& bottomPanel);

}  // namespace settings
