// The real print dialog and progress box.
#pragma once

#include "PrintAnswerer.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace printing {

class QtPrintAnswerer : public PrintAnswerer {
public:
    explicit QtPrintAnswerer(QWidget* parent = nullptr) : parent_(parent) {}
    ~QtPrintAnswerer() override;

    bool choosePrinter(QPrinter& printer, int minPage, int maxPage) override;
    bool printProgress(int done, int total) override;
    void setLanguage(core::Language language) override { language_ = language; }

private:
    QWidget* parent_;
    core::Language language_ = core::Language::German;
    QPointer<QProgressDialog> progress_;
};

}  // namespace printing
