// Path helpers with "/" as the separator, as the program names files.
#pragma once

#include "platform/strings/AsciiCase.h"

#include <QString>
#include <QStringList>

namespace core {

using platform::asciiUpper;

// Absolute form of a path with "." and ".." resolved and each existing
// component as the file system stores it; a missing tail is kept as typed.
// Symbolic links are not resolved.
QString LongPathOf(const QString& path);

// Whether something (a dangling symbolic link too) is there.
bool pathExists(const QString& path);

// The command-line arguments after the program, each as the file name it
// may be: bytes that are not UTF-8 are kept (see platform/textfile/FileName.h).
QStringList argumentsOf(int argc, char* argv[]);

// Linux has no short 8.3 names: the short form of a path is the path itself.
QString ShortPathOf(const QString& path);

// The text after the last "/".
QString fileNamePart(const QString& path);

// The folder of a file, without a trailing "/" except for the root.
QString folderOf(const QString& path);

// The running program's executable and its folder.
QString programFile();
QString programFolder();

// The name a document is shown by: its file-name part in readable form, or
// unnamed when it has none.
QString displayNameOf(const QString& currentFileName, const QString& unnamed);

// Whether the program in programDir runs installed: programDir is a "bin"
// folder whose prefix holds the desktop entry installed with it
// (PREFIX/share/applications), wherever the prefix is.
bool isInstalledProgramFolder(const QString& programDir);

// Files the program keeps beside itself live in the program folder while we
// may write there and nobody else may, and the program does not run
// installed (isInstalledProgramFolder, or from installedDir, the folder it
// was configured to be installed to); else they go to the per-user folder
// (fallbackBase + "/Quillmark").
QString programDataFile(const QString& programDir, const QString& fallbackBase, const QString& name,
                        const QString& installedDir = {});
// execute.ini: the program folder, else $XDG_CONFIG_HOME/Quillmark.
QString executeIniPath();
// sourcetmp.html: the program folder, else $XDG_CACHE_HOME/Quillmark.
QString sourceTmpPath();

}  // namespace core
