#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Typed failures of a settings access; the user interface turns the kind and
// the value name into the message of the current language.
class RegistryError : public std::runtime_error {
public:
    enum class Kind { ReadFailed, WriteFailed, InvalidType };

    RegistryError(Kind kind, const QString& valueName)
        : std::runtime_error(valueName.toStdString()), kind_(kind), valueName_(valueName) {}

    Kind kind() const { return kind_; }
    const QString& valueName() const { return valueName_; }

private:
    Kind kind_;
    QString valueName_;
};

}  // namespace platform
