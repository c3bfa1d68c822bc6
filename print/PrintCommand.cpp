// The print command: options, layout, printer dialog and the job.
#include "PrintCommand.h"

#include "PrinterJob.h"

#include <QPrinter>

#include <algorithm>
#include <optional>

namespace printing {

PrintCommand::PrintCommand(Services services) : services_(std::move(services)) {
    // Without a server follower_ stays null, and print() then asks nothing about queue or job.
    if (services_.server) follower_ = std::make_unique<JobFollower>(*services_.server, services_.tell);
}

// Defined here, where QPrinter is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
PrintCommand::~PrintCommand() = default;

QPrinter& PrintCommand::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void PrintCommand::print() {
    highlight::HighlightedDocument& document = *services_.document;
    const PrintOptions options = services_.options ? services_.options() : PrintOptions{};
    const std::string_view text = document.text();
    // This QByteArray constructor copies the text, so the printout does not depend on the
    // document's buffer.
    printout.setLines(QByteArray(text.data(), qsizetype(text.size())), document.codePage());
    printout.Footer = options.footer;
    printout.Header = options.header;
    printout.BlackAndWhite = options.blackAndWhite;
    printout.highlighter = options.useHighlighter ? document.highlighter() : nullptr;
    printout.LineNumbers = options.lineNumbers;
    printout.Wrap = options.wordWrap;
    printout.Title = document.displayName();

    // printer() creates the printer at the first print; the lines below use printer_ directly and
    // rely on this call.
    PrinterJob job(printer());
    // This layout supplies the page count for the dialog. PrinterJob::print() lays out again,
    // because the dialog may have changed the printer.
    const int pages = job.layout(printout);
    printer_->setDocName(printout.Title);
    // An empty document may have 0 pages; the dialog is still offered the range 1 to 1.
    if (!services_.answerer->choosePrinter(*printer_, 1, std::max(1, pages))) return;

    // The moment the print starts; every page of the job shows the same.
    printout.Moment =
        formatPrintMoment(services_.now ? services_.now() : QDateTime::currentDateTime(), services_.locale);
    // A queue of the print server ("name" or "name/instance"); a PDF file has none.
    const QString queue = printer_->outputFormat() == QPrinter::NativeFormat
                              ? printer_->printerName().section(QLatin1Char('/'), 0, 0)
                              : QString();
    std::optional<JobFollower::Handover> handover;
    // Has to run before the job is sent: it notes the newest job number, which after() compares
    // with the one it finds. If the queue rejects jobs it throws, and nothing is printed.
    if (follower_ && !queue.isEmpty()) handover = follower_->before(queue, printout.Title);
    const PrinterJob::Result result =
        job.print(printout, [this](int done, int total) { return services_.answerer->printProgress(done, total); });
    // A cancelled job, or one whose page range held no page, is not looked for on the server,
    // where its absence would be told as an error.
    if (handover && !result.cancelled && result.pagesPrinted > 0) follower_->after(*handover);
}

}  // namespace printing
