// The name and icon the desktop knows the program by.
#pragma once

#include <QIcon>
#include <QString>

namespace core {

// The application id: the desktop entry's, the metainfo's and the icon's name.
QString applicationId();

// The theme's icon of that name (an installed copy), else the one built in.
QIcon applicationIcon();

// Gives every window the icon and tells the desktop which entry the windows
// belong to (Wayland compositors match them by it). After the application is made.
void useDesktopIdentity();

}  // namespace core
