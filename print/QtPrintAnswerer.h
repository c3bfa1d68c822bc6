// The real print dialog and progress box.
#pragma once

#include "PrintAnswerer.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace core {
class InterfaceLanguage;
}

namespace printing {

class QtPrintAnswerer : public PrintAnswerer {
public:
    // The progress box speaks language.
    QtPrintAnswerer(QWidget* parent, const core::InterfaceLanguage* language) : parent_(parent), language_(language) {}
    ~QtPrintAnswerer() override;

    bool choosePrinter(QPrinter& printer, int minPage, int maxPage) override;
    bool printProgress(int done, int total) override;

private:
    QWidget* parent_;
    const core::InterfaceLanguage* language_;
    QPointer<QProgressDialog> progress_;
};

}  // namespace printing
