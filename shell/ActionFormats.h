// The files each file manager reads an "Edit with ..." entry from, and the quoting each format needs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace shell {

// One entry: its menu text, the program it starts with the chosen file as its
// one argument, and the extensions (lower case, no dot) it is offered for.
struct ActionEntry {
    QString verb;
    QString program;
    QStringList extensions;
};

// A value as a key file (desktop entry, Nemo action) stores it: "\" doubled,
// line breaks and tabs as escapes, a leading blank as "\s".
QString keyFileEscape(const QString& value);
// One argument of a desktop-entry Exec line: in double quotes, with """, "`",
// "$" and "\" escaped by "\", and "%" doubled. Not yet key-file escaped.
QString desktopExecArgument(const QString& arg);
// One argument as the POSIX shell (and GLib's g_shell_parse_argv) reads it:
// in single quotes, a "'" written as '\''.
QString shellQuote(const QString& arg);

// KDE service menu (Dolphin), matched by MIME type. Must be executable.
QByteArray kdeServiceMenu(const ActionEntry& entry);
// FileManager-Actions entry (Caja, PCManFM-Qt), matched by file name.
QByteArray fileManagerAction(const ActionEntry& entry);
// Nemo action, matched by extension.
QByteArray nemoAction(const ActionEntry& entry);
// Nautilus script: Nautilus offers scripts for every file. Must be executable.
QByteArray nautilusScript(const ActionEntry& entry);
// shared-mime-info package with the globs of those extensions the desktop's
// database has none for; empty when there are none.
QByteArray mimePackage(const QStringList& extensions);

// The MIME types of these extensions, each once, in order.
QStringList mimeTypesOf(const QStringList& extensions);

}  // namespace shell
