// Starting programs detached and documents through the desktop's default handler.
#include "SystemLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace core {

void SystemLauncher::startDetached(const QString& program, const QStringList& args, const QString& workDir) {
    QProcess::startDetached(program, args, workDir);
}

void SystemLauncher::openWithDefaultHandler(const QString& file) {
    QDesktopServices::openUrl(QUrl::fromUserInput(file, QString(), QUrl::AssumeLocalFile));
}

}  // namespace core
