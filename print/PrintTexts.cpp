// The German and English texts of the print command.
#include "PrintTexts.h"

#include "PrintError.h"

namespace printing {

// The reference points into a static table, so callers may keep it for the run of the program.
const PrintTexts& printTexts(core::Language language) {
    // Filled once, at the first call, with German before English. The strings are assigned by
    // position to the members of PrintTexts, and as all of them are QString the compiler does not
    // notice two that are swapped. A new member needs its text at the same place in both blocks.
    // The markers go by number, not by order, so a sentence may name the job (%2) before the
    // printer (%1).
    static const core::PerLanguage<PrintTexts> table{{
        {
            QStringLiteral("Drucken"),
            QStringLiteral("Seite %1 von %2 gedruckt ..."),
            QStringLiteral("Abbrechen"),
            QStringLiteral("Auf dem Drucker \"%1\" kann nicht gedruckt werden."),
            QStringLiteral("Der Drucker \"%1\" nimmt keine Aufträge an: \"%2\" wurde nicht gedruckt."),
            QStringLiteral("Der Druckserver hat den Auftrag \"%2\" für den Drucker \"%1\" nicht angenommen."),
            QStringLiteral("Der Drucker \"%1\" ist angehalten: Der Auftrag \"%2\" wartet, bis der Drucker wieder gestartet wird."),
            QStringLiteral("Der Auftrag \"%2\" auf dem Drucker \"%1\" wurde angehalten."),
            QStringLiteral("Der Auftrag \"%2\" auf dem Drucker \"%1\" ist fehlgeschlagen."),
            QStringLiteral("Der Auftrag \"%2\" auf dem Drucker \"%1\" wurde am Druckserver abgebrochen."),
            QStringLiteral("Der Druckserver antwortet nicht: Ob der Auftrag \"%2\" auf dem Drucker \"%1\" gedruckt "
                           "wird, ist nicht bekannt."),
            QStringLiteral("Der Auftrag \"%2\" auf dem Drucker \"%1\" ist noch nicht fertig gedruckt; Quillmark "
                           "verfolgt ihn nicht weiter."),
            QStringLiteral("Der Druckserver meldet: %1"),
        },
        {
            QStringLiteral("Print"),
            QStringLiteral("%1 of %2 pages printed ..."),
            QStringLiteral("Cancel"),
            QStringLiteral("Cannot print on the printer \"%1\"."),
            QStringLiteral("The printer \"%1\" does not accept jobs: \"%2\" was not printed."),
            QStringLiteral("The print server did not take the job \"%2\" for the printer \"%1\"."),
            QStringLiteral("The printer \"%1\" is stopped: the job \"%2\" waits until the printer is started again."),
            QStringLiteral("The job \"%2\" on the printer \"%1\" was stopped."),
            QStringLiteral("The job \"%2\" on the printer \"%1\" failed."),
            QStringLiteral("The job \"%2\" on the printer \"%1\" was cancelled at the print server."),
            QStringLiteral("The print server does not answer: whether the job \"%2\" on the printer \"%1\" prints "
                           "is not known."),
            QStringLiteral("The job \"%2\" on the printer \"%1\" has not finished printing yet; Quillmark no "
                           "longer follows it."),
            QStringLiteral("The print server says: %1"),
        },
    }};
    return core::textsIn(table, language);
}

QString PrintError::message(core::Language language) const {
    return printTexts(language).printerError.arg(printerName_);
}

QString PrintServerError::message(core::Language language) const {
    const PrintTexts& t = printTexts(language);
    // Each Kind has a case below that sets the pointer. A Kind added to the enum needs one too,
    // since text is dereferenced after the switch without a check.
    const QString* text = nullptr;
    switch (kind_) {
        case Kind::Rejecting: text = &t.queueRejecting; break;
        case Kind::NotTaken: text = &t.jobNotTaken; break;
        case Kind::Stopped: text = &t.queueStopped; break;
        case Kind::JobStopped: text = &t.jobStopped; break;
        case Kind::Failed: text = &t.jobFailed; break;
        case Kind::Cancelled: text = &t.jobCancelled; break;
        case Kind::NoAnswer: text = &t.serverNoAnswer; break;
        case Kind::NoLongerFollowed: text = &t.noLongerFollowed; break;
    }
    // The two-argument arg() fills both markers in one pass, so a job title that itself contains
    // "%1" stays as it is; two chained calls could replace it. Queue "laser" and job "a.txt" with
    // NotTaken give: The print server did not take the job "a.txt" for the printer "laser".
    const QString main = text->arg(queue_, job_);
    // The server's reason goes on a line of its own, and without one that line is left out, as
    // with the NoAnswer errors of JobFollower, which carry an empty reason. It is joined on after
    // the markers of the main text are filled, so percent signs in it are not taken for markers.
    return reason_.isEmpty() ? main : main + QStringLiteral("\r\n") + t.serverSays.arg(reason_);
}

}  // namespace printing
