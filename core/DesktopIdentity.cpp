// The application id, the icon from the theme or the resources, and both set for the windows.
#include "DesktopIdentity.h"

#include <QApplication>

// The icon's resources live in a library of their own; outside any namespace, as Qt asks.
static void initIconResources() { Q_INIT_RESOURCE(quillmark_icon); }

namespace core {

QString applicationId() { return QStringLiteral(QUILLMARK_APP_ID); }

QIcon applicationIcon() {
    initIconResources();
    QIcon builtIn;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/quillmark-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(applicationId(), builtIn);
}

void useDesktopIdentity() {
    QGuiApplication::setDesktopFileName(applicationId());
    QApplication::setWindowIcon(applicationIcon());
}

}  // namespace core
