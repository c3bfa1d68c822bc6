// The real file dialog of the export commands.
#include "QtExportAnswerer.h"

#include "platform/widgets/FitFileDialog.h"

#include <QFileDialog>

namespace exporter {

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
    // Built like the document's Save As dialog, so it looks the same.
    QFileDialog dialog(parent_, QString(), proposedName, dialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The export command asks about overwriting itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    platform::fitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace exporter
