// The real print dialog and the progress box of a long print.
#include "QtPrintAnswerer.h"

#include "PrintTexts.h"
#include "core/InterfaceLanguage.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace printing {

QtPrintAnswerer::~QtPrintAnswerer() { delete progress_; }

bool QtPrintAnswerer::choosePrinter(QPrinter& printer, int minPage, int maxPage) {
    QPrintDialog dialog(&printer, parent_);
    // Printing to a PDF file stays offered: on a desktop without printers it
    // is the only way to print at all.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(minPage, maxPage);
    printer.setFromTo(0, 0);
    printer.setPrintRange(QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintAnswerer::printProgress(int done, int total) {
    if (done >= total) {
        delete progress_;
        return true;
    }
    if (!progress_) {
        const PrintTexts& texts = printTexts(language_ ? language_->current() : core::Language::German);
        progress_ = new QProgressDialog(parent_);
        progress_->setWindowTitle(texts.progressTitle);
        progress_->setCancelButtonText(texts.cancel);
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(500);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    progress_->setMaximum(total);
    progress_->setLabelText(printTexts(language_ ? language_->current() : core::Language::German).progressText.arg(done).arg(total));
    progress_->setValue(done);  // shows the box once the job takes a while, and handles its events
    if (progress_->wasCanceled()) {
        delete progress_;
        return false;
    }
    return true;
}

}  // namespace printing
