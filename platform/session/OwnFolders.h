// The per-user folders this process writes to, kept to the effective user's own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// Whether what is at path (or, while it is missing, the nearest folder above
// it, unless that is a sticky folder such as /tmp) belongs to the effective
// user, so that what we create there is ours and harms no one else's files.
bool ownedByEffectiveUser(const QString& path);

// A per-user folder that was another user's (root started with a user's
// environment, "sudo -E"): its variable, the folder it named, and the one
// used instead.
struct ForeignFolder {
    QByteArray variable;
    QString given;
    QString used;
};

// Each of XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR (or its default below $HOME) that is not the effective
// user's own is set to the effective user's own folder from the password
// database, before anything reads them (Qt included), so that everything
// after, child processes too, writes only where this user may. The folders
// switched; empty when all were the user's own.
QList<ForeignFolder> keepToOwnFolders();

}  // namespace platform
