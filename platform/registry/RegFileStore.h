#pragma once

#include "SettingsStore.h"

#include <QString>

#include <functional>
#include <vector>

namespace platform {

// Settings store kept in one text file in the registry export format.
// Reads see either the old or the new file, never a half-written one; writes
// take a lock, re-read, change only their own values and replace the file
// atomically, so several processes can share it.
class RegFileStore : public SettingsStore {
public:
    struct Key {
        QString path;  // below the root, as first written
        std::vector<RegValue> values;
    };
    struct Hive {
        std::vector<Key> keys;
    };

    // Called once per corrupt file, with the name it was moved to.
    using CorruptHandler = std::function<void(const QString& movedTo)>;

    explicit RegFileStore(QString filePath);

    static QString defaultFilePath();

    void setCorruptHandler(CorruptHandler handler) { corruptHandler_ = std::move(handler); }
    const QString& filePath() const { return filePath_; }

    bool keyExists(const QString& key) const override;
    void createKey(const QString& key) override;
    bool deleteKey(const QString& key) override;
    std::optional<RegValue> value(const QString& key, const QString& name) const override;
    QStringList valueNames(const QString& key) const override;
    std::vector<RegValue> values(const QString& key) const override;
    void setValue(const QString& key, const RegValue& value) override;
    bool deleteValue(const QString& key, const QString& name) override;
    void updateKey(const QString& key, const std::function<void(std::vector<RegValue>& values)>& fn) override;

    // The file format, exposed for tests.
    static bool parse(const QByteArray& text, Hive& out);
    static QByteArray serialize(const Hive& hive);

private:
    // locked: the caller holds the write lock already.
    Hive load(bool locked = false) const;
    // Runs fn on the freshly read hive under the lock and writes the result
    // back when fn returns true. Throws RegistryError(WriteFailed, name).
    bool modify(const QString& valueName, const std::function<bool(Hive&)>& fn);

    QString filePath_;
    CorruptHandler corruptHandler_;
};

}  // namespace platform
