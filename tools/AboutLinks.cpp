// The about box's addresses, built from the build settings.
#include "AboutLinks.h"

#include <QDir>
#include <QFileInfo>

namespace tools {

// Joins the version, host and mail address, fixed at build time as string literals, with constant
// text into addresses, and searches the disk for the guide at each call.
QString programVersion() { return QStringLiteral(QUILLMARK_VERSION); }
QString makerHost() { return QStringLiteral(QUILLMARK_MAKER_HOST); }
QString makerMail() { return QStringLiteral(QUILLMARK_MAKER_MAIL); }

QString webAddress() { return QStringLiteral("https://") + makerHost() + QLatin1Char('/'); }

QString mailAddress() {
    // The blanks are already written as %20; the build settings are inserted without any encoding.
    return QStringLiteral("mailto:") + makerMail() + QStringLiteral("?subject=Quillmark%20V%20") + programVersion();
}

QString updateAddress() {
    return QStringLiteral("https://") + makerHost() + QStringLiteral("/version.php?program=Quillmark&version=") +
           programVersion();
}

QString guideFile(const QString& programDir) {
    const QDir dir(programDir);
    // The order decides: the copy beside the program wins over the installed one.
    for (const QString& relative : {QStringLiteral("guide/README.html"), QStringLiteral(QUILLMARK_INSTALLED_GUIDE)}) {
        // filePath returns an absolute path unchanged, so the installed guide may be given either
        // way.
        const QString path = QDir::cleanPath(dir.filePath(relative));
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

}  // namespace tools
