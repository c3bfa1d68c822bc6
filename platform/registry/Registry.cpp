// The short-lived settings-key accessor with typed reads and writes.
#include "Registry.h"

#include "RegistryError.h"

namespace platform {

bool Registry::openKey(const QString& key, bool canCreate) {
    if (!store_.keyExists(key)) {
        // A refused open leaves key_ as it was, so an accessor that already had a key open goes on
        // working on that one.
        if (!canCreate) return false;
        store_.createKey(key);
    }
    // Only the path is kept, so a key deleted after this is created again by the next write
    // through setValue.
    key_ = key;
    return true;
}

// An empty key_ stands for no open key, which is also the state after closeKey. The flag only
// picks the kind of error thrown.
void Registry::requireOpen(const QString& name, bool writing) const {
    if (key_.isEmpty())
        throw RegistryError(writing ? RegistryError::Kind::WriteFailed : RegistryError::Kind::ReadFailed, name);
}

// With no key open this answers false, where the typed reads throw.
bool Registry::valueExists(const QString& name) const {
    return !key_.isEmpty() && store_.value(key_, name).has_value();
}

QStringList Registry::valueNames() const {
    return key_.isEmpty() ? QStringList() : store_.valueNames(key_);
}

QString Registry::readString(const QString& name) const {
    requireOpen(name, false);
    const auto v = store_.value(key_, name);
    if (!v) return QString();
    if (v->type != RegType::String && v->type != RegType::ExpandString)
        throw RegistryError(RegistryError::Kind::InvalidType, name);
    return v->text;
}

qint32 Registry::readInteger(const QString& name) const {
    requireOpen(name, false);
    const auto v = store_.value(key_, name);
    if (!v) throw RegistryError(RegistryError::Kind::ReadFailed, name);
    if (v->type != RegType::DWord) throw RegistryError(RegistryError::Kind::InvalidType, name);
    // The same 32 bits read as signed: writeInteger stores -1 as 0xFFFFFFFF, and it comes back
    // here as -1.
    return static_cast<qint32>(v->dword);
}

void Registry::writeString(const QString& name, const QString& value) {
    requireOpen(name, true);
    // The value goes in as type String, even where an ExpandString of that name stood before.
    store_.setValue(key_, RegValue::string(name, value));
}

void Registry::writeInteger(const QString& name, qint32 value) {
    requireOpen(name, true);
    store_.setValue(key_, RegValue::dwordValue(name, static_cast<std::uint32_t>(value)));
}

bool Registry::deleteValue(const QString& name) {
    requireOpen(name, true);
    return store_.deleteValue(key_, name);
}

}  // namespace platform
