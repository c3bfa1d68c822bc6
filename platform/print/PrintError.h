// The error of a print job that the printer would not start.
#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& printerName)
        : std::runtime_error("cannot print on " + printerName.toStdString()), printerName_(printerName) {}
    const QString& printerName() const { return printerName_; }

private:
    QString printerName_;
};

}  // namespace platform
