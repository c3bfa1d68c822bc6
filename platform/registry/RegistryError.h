// The typed failures of settings accesses.
#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Typed failures of a settings access; the user interface turns the kind and
// the value name into the message of the current language.
class RegistryError : public std::runtime_error {
public:
    enum class Kind { ReadFailed, WriteFailed, InvalidType };

    // file and reason: the settings file a write could not change, and why
    // (the system's words); empty when the value itself was the trouble.
    RegistryError(Kind kind, const QString& valueName, const QString& file = {}, const QString& reason = {})
        : std::runtime_error(valueName.toStdString()), kind_(kind), valueName_(valueName), file_(file), reason_(reason) {}

    // A write that found the settings file locked by another process for
    // longer than it waits; reason names the lock and, where known, its holder.
    static RegistryError lockBusy(const QString& valueName, const QString& file, const QString& holder) {
        RegistryError e(Kind::WriteFailed, valueName, file, holder);
        e.lockBusy_ = true;
        return e;
    }

    Kind kind() const { return kind_; }
    bool isLockBusy() const { return lockBusy_; }
    const QString& valueName() const { return valueName_; }
    const QString& file() const { return file_; }
    const QString& reason() const { return reason_; }

private:
    Kind kind_;
    QString valueName_;
    QString file_;
    QString reason_;
    bool lockBusy_ = false;
};

}  // namespace platform
