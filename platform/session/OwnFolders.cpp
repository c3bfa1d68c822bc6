// Checking the XDG base folders' owner and switching to the effective user's own when they are another's.
#include "OwnFolders.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool ownedByEffectiveUser(const QString& path) {
    QString at = QDir::cleanPath(path);
    for (bool missing = false;; missing = true) {
        struct stat st {};
        if (::stat(QFile::encodeName(at).constData(), &st) == 0) {
            if (st.st_uid == ::geteuid()) return true;
            // What we create in /tmp is ours, whoever owns /tmp.
            return missing && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
        }
        if (at == QLatin1String("/") || at.isEmpty()) return false;
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        at = slash <= 0 ? QStringLiteral("/") : at.left(slash);
    }
}

QList<ForeignFolder> keepToOwnFolders() {
    const struct passwd* me = ::getpwuid(::geteuid());
    if (!me || !me->pw_dir || !*me->pw_dir) return {};
    const QString ownHome = QFile::decodeName(me->pw_dir);
    QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) home = ownHome;
    const struct {
        const char* variable;
        const char* belowHome;
    } kinds[] = {
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_STATE_HOME", "/.local/state"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},
    };
    QList<ForeignFolder> out;
    for (const auto& kind : kinds) {
        QString given = qEnvironmentVariable(kind.variable);
        if (!QDir::isAbsolutePath(given)) given = home + QLatin1String(kind.belowHome);
        if (ownedByEffectiveUser(given)) continue;
        const QString own = ownHome + QLatin1String(kind.belowHome);
        if (own == given) continue;  // nothing better to be had
        qputenv(kind.variable, QFile::encodeName(own));
        out.append({kind.variable, given, own});
    }
    // Qt checks the runtime folder itself, but only once it is set: left
    // unset, Qt makes one of the user's own under /tmp.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && !ownedByEffectiveUser(runtime)) {
        const QString own = QStringLiteral("/run/user/%1").arg(::geteuid());
        struct stat st {};
        const bool ownExists = ::lstat(QFile::encodeName(own).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
                               st.st_uid == ::geteuid();
        if (ownExists) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
        else qunsetenv("XDG_RUNTIME_DIR");
        out.append({"XDG_RUNTIME_DIR", runtime, ownExists ? own : QString()});
    }
    return out;
}

}  // namespace platform
