// The about box's addresses, built from the build settings.
#include "AboutLinks.h"

namespace tools {

QString programVersion() { return QStringLiteral(QUILLMARK_VERSION); }
QString makerHost() { return QStringLiteral(QUILLMARK_MAKER_HOST); }
QString makerMail() { return QStringLiteral(QUILLMARK_MAKER_MAIL); }

QString webAddress() { return QStringLiteral("https://") + makerHost() + QLatin1Char('/'); }

QString mailAddress() {
    return QStringLiteral("mailto:") + makerMail() + QStringLiteral("?subject=Quillmark%20V%20") + programVersion();
}

QString updateAddress() {
    return QStringLiteral("https://") + makerHost() + QStringLiteral("/version.php?program=Quillmark&version=") +
           programVersion();
}

}  // namespace tools
