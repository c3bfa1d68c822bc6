// The print command: options, layout, printer dialog and the job.
#include "PrintCommand.h"

#include "PrinterJob.h"

#include <QPrinter>

#include <algorithm>

namespace printing {

PrintCommand::PrintCommand(Services services) : services_(std::move(services)) {}

PrintCommand::~PrintCommand() = default;

QPrinter& PrintCommand::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void PrintCommand::print() {
    highlight::HighlightedDocument& document = *services_.document;
    const PrintOptions options = services_.options ? services_.options() : PrintOptions{};
    const std::string_view text = document.text();
    printout.setLines(QByteArray(text.data(), qsizetype(text.size())), document.codePage());
    printout.Footer = options.footer;
    printout.Header = options.header;
    printout.BlackAndWhite = options.blackAndWhite;
    printout.highlighter = options.useHighlighter ? document.highlighter() : nullptr;
    printout.LineNumbers = options.lineNumbers;
    printout.Wrap = options.wordWrap;
    printout.Title = document.displayName();

    PrinterJob job(printer());
    const int pages = job.layout(printout);
    printer_->setDocName(printout.Title);
    if (!services_.answerer->choosePrinter(*printer_, 1, std::max(1, pages))) return;

    // The moment the print starts; every page of the job shows the same.
    printout.Moment =
        formatPrintMoment(services_.now ? services_.now() : QDateTime::currentDateTime(), services_.locale);
    job.print(printout, [this](int done, int total) { return services_.answerer->printProgress(done, total); });
}

}  // namespace printing
