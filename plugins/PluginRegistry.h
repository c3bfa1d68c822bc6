// The registered plug-in files: the string values of the settings key's "plugins" subkey.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class SettingsStore;
}

namespace plugins {

// settingsKey + "\plugins".
QString pluginsKey(const QString& settingsKey);

// The paths of all values of the plug-ins key, whatever their names, in the
// order the store lists them. Creates the key when it is missing. A value
// that is not a string throws RegistryError(InvalidType).
QStringList registeredPlugins(platform::SettingsStore& store, const QString& settingsKey);

// Registers path under "Plugin" + n with n counted up from firstNumber to the
// first name no value of the key has yet, in one step no other writer can
// split: a registration is never overwritten. Returns the name written.
QString addPlugin(platform::SettingsStore& store, const QString& settingsKey, const QString& path, int firstNumber);

// Replaces every value of the key by paths, named Plugin0, Plugin1, ... in
// order, in one step.
void rewritePlugins(platform::SettingsStore& store, const QString& settingsKey, const QStringList& paths);

}  // namespace plugins
