// Path helpers: long form, name and folder parts, the program's own file and folder.
#include "Paths.h"

#include "platform/textfile/FileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// The working folder as bytes kept whole.
QString currentFolder() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? platform::fileNameOf(QByteArray(buf)) : QDir::currentPath();
}

}  // namespace

bool pathExists(const QString& path) {
    struct stat st {};
    return ::lstat(platform::fileNameBytes(path).constData(), &st) == 0;
}

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList out;
    for (int i = 1; i < argc; ++i) out << platform::fileNameOf(QByteArray(argv[i]));
    return out;
}

QString LongPathOf(const QString& path) {
    if (path.isEmpty()) return path;
    const QString absolute =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : currentFolder() + QLatin1Char('/') + path);
    QString result = QStringLiteral("/");
    QString rest = absolute.mid(1);
    while (!rest.isEmpty()) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        const QString component = slash < 0 ? rest : rest.left(slash);
        if (!pathExists(result + component)) {
            result += rest;
            break;
        }
        // On Linux the stored name is the name as looked up.
        result += component;
        if (slash < 0) break;
        result += QLatin1Char('/');
        rest = rest.mid(slash + 1);
    }
    return result;
}

QString ShortPathOf(const QString& path) { return path; }

QString fileNamePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QString();
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

QString programFile() { return QCoreApplication::applicationFilePath(); }

QString programFolder() { return folderOf(programFile()); }

QString displayNameOf(const QString& currentFileName, const QString& unnamed) {
    const QString name = fileNamePart(currentFileName);
    return name.isEmpty() ? unnamed : platform::readableFileName(name);
}

bool isInstalledProgramFolder(const QString& programDir) {
    // Where it runs decides, not the prefix it was configured for: a copy
    // installed into a prefix of one's own (~/.local) is as installed as the
    // package. The desktop entry is installed beside bin/ with the programs.
    const QString dir = QDir::cleanPath(programDir);
    if (fileNamePart(dir) != QLatin1String("bin")) return false;
    const QFileInfo entry(folderOf(dir) + QStringLiteral("/share/applications/" QUILLMARK_APP_ID ".desktop"));
    return entry.isFile();
}

QString programDataFile(const QString& programDir, const QString& fallbackBase, const QString& name,
                        const QString& installedDir) {
    const QByteArray dir = QFile::encodeName(programDir);
    struct stat st {};
    // A folder anyone may write to would let others plant commands for us.
    // The folder the program is installed to is the package's: root may
    // write there, but what it leaves would outlive the package.
    const bool installed = isInstalledProgramFolder(programDir) ||
                           (!installedDir.isEmpty() &&
                            QFileInfo(programDir).canonicalFilePath() == QFileInfo(installedDir).canonicalFilePath());
    const bool ours = !programDir.isEmpty() && !installed && ::stat(dir.constData(), &st) == 0 &&
                      S_ISDIR(st.st_mode) && !(st.st_mode & S_IWOTH) && ::access(dir.constData(), W_OK) == 0;
    if (ours) return programDir.endsWith(QLatin1Char('/')) ? programDir + name : programDir + QLatin1Char('/') + name;
    return fallbackBase + QStringLiteral("/Quillmark/") + name;
}

QString executeIniPath() {
    return programDataFile(programFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                           QStringLiteral("execute.ini"), QStringLiteral(QUILLMARK_INSTALL_BINDIR));
}

QString sourceTmpPath() {
    return programDataFile(programFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                           QStringLiteral("sourcetmp.html"), QStringLiteral(QUILLMARK_INSTALL_BINDIR));
}

}  // namespace core
