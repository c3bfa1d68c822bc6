// Puts a main window where the settings say it was, on the screens there are, and stores where it is.
#pragma once

#include "SettingsAccess.h"

class QMainWindow;
class QWidget;

namespace settings {

// The window's frame and size, maximized state, and the height of its
// bottom panel (never below minBottomHeight).
void restoreWindowPlacement(SettingsAccess access, QMainWindow& window, QWidget& bottomPanel, int minBottomHeight);
void storeWindowPlacement(SettingsAccess access, const QMainWindow& window, const QWidget& bottomPanel);

}  // namespace settings
