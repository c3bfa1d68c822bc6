// The real dialogs of the export and print commands.
#pragma once

#include "ExportAnswerer.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace exporter {

class QtExportAnswerer : public ExportAnswerer {
public:
    explicit QtExportAnswerer(QWidget* parent = nullptr);
    ~QtExportAnswerer() override;
    // The window the dialogs belong to.
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<QString> chooseExportFile(const QString& filter, const QString& proposedName) override;
    bool choosePrinter(QPrinter& printer, int minPage, int maxPage) override;
    bool printProgress(int done, int total) override;
    void applyTexts(const ExportTexts& texts) override { texts_ = texts; }

    // The filter of a file dialog for a filter "description|*.a;*.b": the
    // patterns in lower and upper case, since file names here are
    // case-sensitive.
    static QString dialogFilter(const QString& filter);

private:
    QWidget* parent_;
    ExportTexts texts_;
    QPointer<QProgressDialog> progress_;
};

}  // namespace exporter
