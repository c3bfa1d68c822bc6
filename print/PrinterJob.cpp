// One print job on a QPrinter.
#include "PrinterJob.h"

#include "PrintError.h"
#include "platform/textfile/TextFile.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace printing {

PrinterJob::PrinterJob(QPrinter& printer, PrintFonts fonts) : printer_(printer), fonts_(std::move(fonts)) {}

int PrinterJob::layout(Printout& engine) {
    printer_.setFullPage(false);
    printer_.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
    const QRect paint = printer_.pageLayout().paintRectPixels(printer_.resolution());
    // The painter's origin is the top left of the area within the margins.
    return engine.layout(pageMetrics(printer_, QRectF(QPointF(0, 0), QSizeF(paint.size())), fonts_));
}

PrinterJob::Result PrinterJob::print(Printout& engine, const Progress& progress) {
    const int count = layout(engine);
    if (count == 0) return {};
    int from = 1, to = count;
    if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
        from = std::max(1, printer_.fromPage());
        to = printer_.toPage() > 0 ? std::min(count, printer_.toPage()) : count;
    }
    if (from > to) return {};
    // Where the printer cannot make copies itself, the job holds them.
    const int copies = printer_.supportsMultipleCopies() ? 1 : std::max(1, printer_.copyCount());
    const int total = copies * (to - from + 1);

    // The progress hears of the end however the job ends.
    struct Finish {
        const Progress& progress;
        int total;
        ~Finish() {
            if (progress) progress(total, total);
        }
    } finish{progress, total};

    QPainter painter;
    if (!painter.begin(&printer_)) {
        if (printer_.outputFormat() == QPrinter::PdfFormat)
            throw platform::FileError(platform::FileError::Kind::Create, printer_.outputFileName());
        throw PrintError(printer_.printerName());
    }
    QtPrintCanvas canvas(painter, fonts_);
    Result result;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = from; page <= to; ++page) {
            if (progress && !progress(result.pagesPrinted, total)) {
                printer_.abort();
                painter.end();
                // A PDF file cannot be taken back like a spooled job: a
                // cancelled one would look whole with pages missing.
                if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
                    QFile::remove(printer_.outputFileName());
                result.cancelled = true;
                return result;
            }
            if (result.pagesPrinted > 0 && !printer_.newPage()) {
                painter.end();
                throw PrintError(printer_.printerName());
            }
            engine.paintPage(page, canvas);
            ++result.pagesPrinted;
        }
    }
    if (!painter.end() && printer_.outputFormat() == QPrinter::PdfFormat)
        throw platform::FileError(platform::FileError::Kind::Create, printer_.outputFileName());
    return result;
}

}  // namespace printing
