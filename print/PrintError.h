// The error of a print job that the printer would not start.
#pragma once

#include "core/TranslatableError.h"

#include <QString>

namespace printing {

class PrintError : public core::TranslatableError {
public:
    explicit PrintError(const QString& printerName)
        : core::TranslatableError("cannot print on " + printerName.toStdString()), printerName_(printerName) {}
    const QString& printerName() const { return printerName_; }
    QString message(core::Language language) const override;

private:
    QString printerName_;
};

}  // namespace printing
