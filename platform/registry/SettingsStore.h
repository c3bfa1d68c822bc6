// Where the settings live: keys and typed values, one complete operation per call.
#pragma once

#include "RegValue.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Where the registry-like settings live. Keys are paths below the user's root
// ("Software\\Quillmark"), compared without regard to case. Every call is one
// complete operation: nothing is held open between calls.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool keyExists(const QString& key) const = 0;
    // Creates the key and its parents; an existing key is left alone.
    virtual void createKey(const QString& key) = 0;
    // Removes the key with all its values and subkeys; false when it did not exist.
    virtual bool deleteKey(const QString& key) = 0;

    virtual std::optional<RegValue> value(const QString& key, const QString& name) const = 0;
    // In the order the values were created.
    virtual QStringList valueNames(const QString& key) const = 0;
    // All values of a key in one read, in the order they were created.
    virtual std::vector<RegValue> values(const QString& key) const = 0;
    // Creates the key when missing; an existing value keeps its place and the
    // case of its name.
    virtual void setValue(const QString& key, const RegValue& value) = 0;
    virtual bool deleteValue(const QString& key, const QString& name) = 0;

    // Reads and changes the values of one key in one step that no other
    // writer can split: fn gets the values in creation order and changes
    // them in place. Creates the key when missing.
    virtual void updateKey(const QString& key, const std::function<void(std::vector<RegValue>& values)>& fn) = 0;
};

}  // namespace platform
