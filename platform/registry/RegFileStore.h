// The settings store kept in one file in the registry export text format.
#pragma once

#include "SettingsStore.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Settings store kept in one text file in the registry export format.
// Reads see either the old or the new file, never a half-written one; writes
// take a lock, re-read, change only their own values and replace the file
// atomically, so several processes can share it. A lock another process holds
// for longer than the lock wait fails the write with RegistryError::lockBusy;
// until the lock has been had again, writes then wait only kRecheckMs for it,
// so a stuck process costs one wait, not one per setting.
// A file is parsed once per version: while it is unchanged on disk, reads and
// writes reuse the parse. Every name and string is given back as it was
// written: what a line of the format cannot hold is escaped (control
// characters and lone surrogates in value names as \uXXXX, in strings as
// hex(1):); what the registry cannot hold (a NUL in a name or a string, a
// control character or lone surrogate in a key path) is refused with
// RegistryError(WriteFailed) before anything is written. One store object is
// for one thread.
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
    ~RegFileStore() override;

    static QString defaultFilePath();

    // How long a write waits for another process's lock.
    static constexpr int kLockWaitMs = 3000;
    // How long a write waits while the lock was found stuck: long enough for
    // another writer's short write to end.
    static constexpr int kRecheckMs = 20;

    void setCorruptHandler(CorruptHandler handler) { corruptHandler_ = std::move(handler); }
    void setLockWait(int ms) { lockWaitMs_ = ms; }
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
    // What parse(serialize()) gives back for a value: the fields of its type
    // alone, a hex(1)/hex(2) raw value as the string it is, hex(4) as a DWORD.
    static RegValue normalized(const RegValue& value);

private:
    struct Cache;
    // The hive of the file as it is now; an empty one when there is no file.
    // Null when a file is there that cannot be read, or does not parse and
    // cannot be moved aside. A file moved aside gets its new name in movedAside.
    // locked: the caller holds the write lock already.
    std::shared_ptr<const Hive> read(bool locked, QString& movedAside) const;
    // read() for readers: reports a file moved aside, never null.
    std::shared_ptr<const Hive> snapshot() const;
    // Runs fn on the current hive under the lock and writes the result back
    // when fn returns true. Throws RegistryError(WriteFailed, name).
    bool modify(const QString& valueName, const std::function<bool(Hive&)>& fn);

    int lockWait() const { return lockBusy_ ? std::min(kRecheckMs, lockWaitMs_) : lockWaitMs_; }

    QString filePath_;
    CorruptHandler corruptHandler_;
    int lockWaitMs_ = kLockWaitMs;
    // The last attempt found the lock held by another process.
    mutable bool lockBusy_ = false;
    std::unique_ptr<Cache> cache_;
};

}  // namespace platform
