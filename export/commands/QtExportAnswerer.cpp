// The real dialogs of the export and print commands.
#include "QtExportAnswerer.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace exporter {

QtExportAnswerer::QtExportAnswerer(QWidget* parent) : parent_(parent), texts_(exportTexts(QStringLiteral("DE"))) {}

QtExportAnswerer::~QtExportAnswerer() { delete progress_; }

QString QtExportAnswerer::dialogFilter(const QString& filter) {
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0) return filter;
    QString description = filter.left(bar).trimmed();
    // The description's own list of patterns gives way to the one the dialog reads.
    if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
        description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
    QStringList patterns;
    for (const QString& p : filter.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) patterns << p.trimmed();
    QStringList both = patterns;
    for (const QString& p : patterns)
        if (p.toUpper() != p) both << p.toUpper();
    return description + QStringLiteral(" (") + both.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<QString> QtExportAnswerer::chooseExportFile(const QString& filter, const QString& proposedName) {
    const QString chosen = QFileDialog::getSaveFileName(parent_, QString(), proposedName, dialogFilter(filter),
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

bool QtExportAnswerer::choosePrinter(QPrinter& printer, int minPage, int maxPage) {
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

bool QtExportAnswerer::printProgress(int done, int total) {
    if (done >= total) {
        delete progress_;
        return true;
    }
    if (!progress_) {
        progress_ = new QProgressDialog(parent_);
        progress_->setWindowTitle(texts_.progressTitle);
        progress_->setCancelButtonText(texts_.cancel);
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(500);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    progress_->setMaximum(total);
    progress_->setLabelText(texts_.progressText.arg(done).arg(total));
    progress_->setValue(done);  // shows the box once the job takes a while, and handles its events
    if (progress_->wasCanceled()) {
        delete progress_;
        return false;
    }
    return true;
}

}  // namespace exporter
