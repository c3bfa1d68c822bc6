// The real file dialog of the export commands.
#pragma once

#include "ExportAnswerer.h"

class QWidget;

namespace exporter {

class QtExportAnswerer : public ExportAnswerer {
public:
    explicit QtExportAnswerer(QWidget* parent = nullptr) : parent_(parent) {}
    // The window the dialogs belong to.
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<QString> chooseExportFile(const QString& filter, const QString& proposedName) override;

    // The filter of a file dialog for a filter "description|*.a;*.b": the
    // patterns in lower and upper case, since file names here are
    // case-sensitive.
    static QString dialogFilter(const QString& filter);

private:
    QWidget* parent_;
};

}  // namespace exporter
