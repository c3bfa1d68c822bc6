// Starting programs and documents without a shell in between.
#include "Launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace core {

void LaunchProgram(Launcher& launcher, const QString& file, const QString& params, const QString& workDir) {
    const QFileInfo fi(file);
    if (fi.isFile() && fi.isExecutable()) launcher.startDetached(file, QProcess::splitCommand(params), workDir);
    else launcher.openWithDefaultHandler(file);
}

}  // namespace core
