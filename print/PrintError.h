// The errors of a print job: a printer that would not start, and what the print server says.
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

// A queue that takes no jobs or is stopped, a job that did not reach it, or
// one that was stopped, failed or was cancelled there; a server that does not
// answer, and a job followed for as long as it is followed without ending.
class PrintServerError : public core::TranslatableError {
public:
    enum class Kind { Rejecting, NotTaken, Stopped, JobStopped, Failed, Cancelled, NoAnswer, NoLongerFollowed };
    PrintServerError(Kind kind, const QString& queue, const QString& job, const QString& reason)
        : core::TranslatableError("print server: " + queue.toStdString() + ": " + reason.toStdString()),
          kind_(kind), queue_(queue), job_(job), reason_(reason) {}
    Kind kind() const { return kind_; }
    const QString& queue() const { return queue_; }
    const QString& reason() const { return reason_; }
    QString message(core::Language language) const override;

private:
    Kind kind_;
    QString queue_, job_, reason_;
};

}  // namespace printing
