// Finding the path the program was started by.
#include "ProgramPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace shell {

namespace {

// Works out a path for the running program that keeps the links it was started through. argv0 is
// made absolute, directly or along PATH, and the result is used if it reaches the same file as the
// running one. Otherwise the running file's own path is returned.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// cleanPath works on the text alone and resolves no links: "../bin/q" in /opt/x gives /opt/bin/q.
QString absoluteIn(const QString& dir, const QString& path) {
    return QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path : dir + QLatin1Char('/') + path);
}

}  // namespace

QString stableProgramPath(const QString& argv0, const QString& startDir, const QString& runningFile,
                          const QByteArray& pathEnv) {
    if (argv0.isEmpty()) return runningFile;
    if (argv0.contains(QLatin1Char('/'))) {
        const QString candidate = absoluteIn(startDir, argv0);
        return sameFile(candidate, runningFile) ? candidate : runningFile;
    }
    // Started by name: the first match along PATH, as the shell looked it up.
    for (const QByteArray& entry : pathEnv.split(':')) {
        // An empty PATH entry means the start folder: ":/usr/bin" looks there first.
        const QString dir = entry.isEmpty() ? QStringLiteral(".") : QFile::decodeName(entry);
        const QString candidate = absoluteIn(absoluteIn(startDir, dir), argv0);
        // The first executable match decides; if it is another file, later entries are not tried.
        if (QFileInfo(candidate).isExecutable()) return sameFile(candidate, runningFile) ? candidate : runningFile;
    }
    return runningFile;
}

QString stableProgramPath() {
    const QStringList args = QCoreApplication::arguments();
    return stableProgramPath(args.isEmpty() ? QString() : args.first(), QDir::currentPath(),
                             QCoreApplication::applicationFilePath(), qgetenv("PATH"));
}

}  // namespace shell
