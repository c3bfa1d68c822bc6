// The print dialog and the progress box of the print command; tests answer through their own.
#pragma once

class QPrinter;

namespace printing {

class PrintAnswerer {
public:
    virtual ~PrintAnswerer() = default;

    // dlgFilePrint for printer, with the pages minPage to maxPage: the answer
    // is left in printer (printer or PDF file, copies, page range if one was
    // chosen). False when cancelled.
    virtual bool choosePrinter(QPrinter& printer, int minPage, int maxPage) = 0;

    // Called before each printed page with the pages done and the pages of
    // the job, and with done equal to total when the job ends; false
    // cancels the print.
    virtual bool printProgress(int done, int total) = 0;
};

}  // namespace printing
