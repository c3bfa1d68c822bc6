// The file dialog of the export commands; tests answer through their own.
#pragma once

#include <QString>

#include <optional>

namespace exporter {

class ExportAnswerer {
public:
    virtual ~ExportAnswerer() = default;

    // SaveDialog2: offers the filter (description, "|", patterns separated by
    // ";") and proposes the name; nullopt when cancelled. The dialog does not
    // question an existing file: the commands do, once the extension is added.
    virtual std::optional<QString> chooseExportFile(const QString& filter, const QString& proposedName) = 0;
};

}  // namespace exporter
