// Reading and writing the list of registered plug-in files.
#include "PluginRegistry.h"

#include "platform/registry/Registry.h"
#include "platform/registry/SettingsStore.h"

#include <algorithm>

namespace plugins {

namespace {

// Stores plug-in paths as string values of one subkey, where the path is the data and the value
// name only has to be unique. Reading goes through a Registry opened on the key and ignores the
// names, so gaps in the numbering do no harm. Both writers change the value list inside an
// updateKey callback, so that looking at the names and storing the result belong to one update.
QString pluginName(qint64 n) { return QStringLiteral("Plugin") + QString::number(n); }

}  // namespace

QString pluginsKey(const QString& settingsKey) { return settingsKey + QStringLiteral("\\plugins"); }

QStringList registeredPlugins(platform::SettingsStore& store, const QString& settingsKey) {
    platform::Registry reg(store);
    reg.openKey(pluginsKey(settingsKey), true);
    QStringList paths;
    for (const QString& name : reg.valueNames()) paths << reg.readString(name);
    return paths;
}

QString addPlugin(platform::SettingsStore& store, const QString& settingsKey, const QString& path, int firstNumber) {
    QString written;
    store.updateKey(pluginsKey(settingsKey), [&](std::vector<platform::RegValue>& values) {
        const auto taken = [&](const QString& name) {
            return std::any_of(values.begin(), values.end(), [&](const platform::RegValue& v) {
                return v.name.compare(name, Qt::CaseInsensitive) == 0;
            });
        };
        // A negative firstNumber counts from 0. With Plugin0 and PLUGIN1 present and firstNumber
        // 0, n stops at 2, since taken ignores case.
        qint64 n = std::max(firstNumber, 0);
        while (taken(pluginName(n))) ++n;
        written = pluginName(n);
        values.push_back(platform::RegValue::string(written, path));
    });
    return written;
}

void rewritePlugins(platform::SettingsStore& store, const QString& settingsKey, const QStringList& paths) {
    store.updateKey(pluginsKey(settingsKey), [&](std::vector<platform::RegValue>& values) {
        values.clear();
        for (qsizetype i = 0; i < paths.size(); ++i) values.push_back(platform::RegValue::string(pluginName(i), paths[i]));
    });
}

}  // namespace plugins
