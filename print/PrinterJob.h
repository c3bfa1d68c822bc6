// Prints the engine's pages on a QPrinter as one job, page by page.
#pragma once

#include "QtPrintCanvas.h"
#include "Printout.h"

#include <functional>

class QPrinter;

namespace printing {

class PrinterJob {
public:
    // Called before each page with the pages printed so far and the pages of
    // the whole job, and with done equal to total when the job ends however
    // it ends; false cancels the job.
    using Progress = std::function<bool(int done, int total)>;

    explicit PrinterJob(QPrinter& printer, PrintFonts fonts = defaultPrintFonts());

    // Sets the printer's margins (the engine's own) and lays the engine's
    // pages out for the printer; the number of pages.
    int layout(Printout& engine);

    struct Result {
        int pagesPrinted = 0;
        bool cancelled = false;
    };
    // Lays out again (the printer may have changed) and prints the pages of
    // the printer's page range, or all, with its copies, as one job. Nothing
    // at all for a text without pages; a cancelled job leaves no PDF file
    // behind. Throws FileError(Create) when a file
    // cannot be written and PrintError when a printer does not start.
    Result print(Printout& engine, const Progress& progress = {});

private:
    QPrinter& printer_;
    PrintFonts fonts_;
};

}  // namespace printing
