// Starting programs and documents without a shell in between.
#include "Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace app {

// Starts an executable as a process of its own, and hands other files to the desktop's default
// handler.
void SystemLauncher::startDetached(const QString& program, const QStringList& args, const QString& workDir) {
    QProcess::startDetached(program, args, workDir);
}

void SystemLauncher::openWithDefaultHandler(const QString& file) {
    // AssumeLocalFile reads a bare name like "notes.com" as a file, not a web address.
    QDesktopServices::openUrl(QUrl::fromUserInput(file, QString(), QUrl::AssumeLocalFile));
}

// Only an executable gets params and workDir; splitCommand keeps quoted parts together.
void LaunchProgram(Launcher& launcher, const QString& file, const QString& params, const QString& workDir) {
    const QFileInfo fi(file);
    if (fi.isFile() && fi.isExecutable()) launcher.startDetached(file, QProcess::splitCommand(params), workDir);
    else launcher.openWithDefaultHandler(file);
}

}  // namespace app
