// Opens a settings key and reads or writes single values, as a registry accessor does.
#pragma once

#include "SettingsStore.h"

#include <QString>
#include <QStringList>

namespace platform {

// A short-lived accessor for one key of the settings store, used the way the
// program uses a registry accessor: open a key, read or write single values,
// let it go. Typed reads throw RegistryError.
class Registry {
public:
    explicit Registry(SettingsStore& store) : store_(store) {}

    // False when the key does not exist and may not be created.
    bool openKey(const QString& key, bool canCreate);
    void closeKey() { key_.clear(); }
    bool keyExists(const QString& key) const { return store_.keyExists(key); }
    bool deleteKey(const QString& key) { return store_.deleteKey(key); }

    bool valueExists(const QString& name) const;
    QStringList valueNames() const;

    // Missing or empty: an empty text. A number stored there: InvalidType.
    QString readString(const QString& name) const;
    // Missing: ReadFailed. Not a number: InvalidType.
    qint32 readInteger(const QString& name) const;
    bool readBool(const QString& name) const { return readInteger(name) != 0; }

    void writeString(const QString& name, const QString& value);
    void writeInteger(const QString& name, qint32 value);
    void writeBool(const QString& name, bool value) { writeInteger(name, value ? 1 : 0); }
    bool deleteValue(const QString& name);

private:
    void requireOpen(const QString& name, bool writing) const;

    SettingsStore& store_;
    QString key_;
};

}  // namespace platform
