// The print command: lays the document out with the print options, asks for the printer, prints.
#pragma once

#include "JobFollower.h"
#include "PrintAnswerer.h"
#include "PrintOptions.h"
#include "Printout.h"
#include "highlight/HighlightedDocument.h"

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <memory>

class QPrinter;

namespace printing {

// Owns the print engine and the printer for the run. A printer that does not
// print throws PrintError; a print server that does not take or print the
// job, PrintServerError.
class PrintCommand {
public:
    struct Services {
        highlight::HighlightedDocument* document = nullptr;
        PrintAnswerer* answerer = nullptr;
        // The print options as the settings dialog holds them now.
        std::function<PrintOptions()> options;
        // The moment of a print; empty: the clock's.
        std::function<QDateTime()> now;
        QLocale locale = QLocale::system();
        // Asked about the queue before a job and about the job after it;
        // none: not asked.
        platform::PrintServer* server = nullptr;
        // Told what the server says of a job once the command has returned.
        JobFollower::Tell tell;
    };

    explicit PrintCommand(Services services);
    ~PrintCommand();
    PrintCommand(const PrintCommand&) = delete;
    PrintCommand& operator=(const PrintCommand&) = delete;

    void print();

    Printout printout;
    // The printer the print dialog works on; it keeps the last choice. Made
    // at the first print: asking the print system for its default printer
    // can take a while.
    QPrinter& printer();

private:
    Services services_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<JobFollower> follower_;
};

}  // namespace printing
