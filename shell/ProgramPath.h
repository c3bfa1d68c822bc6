// The path the program is known by: the one it was started with, not a link's resolved target.
#pragma once

#include <QByteArray>
#include <QString>

namespace shell {

// argv0 made absolute (against startDir, or found along pathEnv when it has
// no "/"), with "." and ".." taken out but links kept, when it names the same
// file as runningFile; otherwise runningFile. So a program started through a
// link in a bin folder is registered by that link, which survives updates
// that move the file it points to.
QString stableProgramPath(const QString& argv0, const QString& startDir, const QString& runningFile,
                          const QByteArray& pathEnv);

// The same for this process. Call it before anything changes the working folder.
QString stableProgramPath();

}  // namespace shell
