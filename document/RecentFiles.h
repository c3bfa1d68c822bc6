// The recent-files list as stored in the settings key.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class SettingsStore;
}

namespace document {

// The recent-files list: ten string values "OpenFile1".."OpenFile10" in the
// settings key, newest first, shared by every running instance.
namespace RecentFiles {

constexpr int kCount = 10;

// Paths are the same when they match after upper-casing ASCII letters.
bool samePath(const QString& a, const QString& b);
// The list with path on top and every entry equal to it removed; ten long.
QStringList pushed(const QStringList& entries, const QString& path);

// The ten entries (missing ones empty); creates the key when missing.
QStringList read(platform::SettingsStore& store, const QString& key);
// Puts path on top. Reading and writing the ten values is one step that
// other instances cannot split, so nobody's entries get lost.
void push(platform::SettingsStore& store, const QString& key, const QString& path);
// Empties all ten.
void clear(platform::SettingsStore& store, const QString& key);

}  // namespace RecentFiles
}  // namespace document
