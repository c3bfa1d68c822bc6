// The export and clipboard commands of the main window.
#include "ExportCommands.h"

#include "ExportLines.h"

namespace exporter {

namespace {

QString decoded(const QByteArray& bytes, platform::CodePage codePage) {
    return codePage == platform::CodePage::Utf8 ? QString::fromUtf8(bytes) : platform::decode1252(bytes);
}

// The document as plain text: every line followed by CR LF.
QString plainText(std::string_view text, platform::CodePage codePage) {
    QByteArray bytes;
    bytes.reserve(qsizetype(text.size() + text.size() / 16 + 2));
    DocumentLines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        bytes.append(line.data(), qsizetype(line.size()));
        bytes.append("\r\n", 2);
    }
    return decoded(bytes, codePage);
}

// HTML for its own clipboard type: readers take it as UTF-8, so a
// single-byte page says so in its head.
QByteArray clipboardHtml(const QString& markup, platform::CodePage codePage) {
    QByteArray html = markup.toUtf8();
    if (codePage != platform::CodePage::Utf8) {
        const QByteArray head = "<head>\r\n";
        const qsizetype at = html.indexOf(head);
        if (at >= 0)
            html.insert(at + head.size(),
                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n");
    }
    return html;
}

}  // namespace

ExportCommands::ExportCommands(Services services) : services_(std::move(services)) {}

void ExportCommands::prepare(Exporter& exporter) {
    exporter.setTitle(QString());
    exporter.setHighlighter(services_.document->highlighter());
    exporter.codePage = services_.document->codePage();
}

void ExportCommands::exportToFile(Exporter& exporter, const QString& extension) {
    const std::optional<QString> chosen = services_.answerer->chooseExportFile(exporter.DefaultFilter, exportFileName_);
    if (!chosen) return;
    exportFileName_ = *chosen;
    if (!exportFileName_.mid(exportFileName_.lastIndexOf(QLatin1Char('/')) + 1).contains(QLatin1Char('.')))
        exportFileName_ += extension;
    prepare(exporter);
    if (!exporter.ExportText(services_.document->text())) return;
    exporter.WriteToFile(exportFileName_);
}

void ExportCommands::exportRtf() { exportToFile(rtfExporter, QStringLiteral(".RTF")); }

void ExportCommands::exportHtml() { exportToFile(htmlExporter, QStringLiteral(".HTML")); }

void ExportCommands::copyToClipboard(Exporter& exporter, bool html) {
    const std::string_view text = services_.document->text();
    const platform::CodePage codePage = services_.document->codePage();
    // The clipboard is handed over once: the markup, or the document's plain
    // text when the export gives nothing or fails.
    auto putPlainText = [&] { services_.clipboard->setContent({plainText(text, codePage), {}}); };
    prepare(exporter);
    bool exported = false;
    try {
        exported = exporter.ExportText(text);
    } catch (...) {
        putPlainText();
        throw;
    }
    if (!exported) {
        putPlainText();
        return;
    }
    const QByteArray markup = exporter.buffer();
    ClipboardContent content{decoded(markup, codePage), {}};
    if (html) {
        content.formats.append({QStringLiteral("text/html"), clipboardHtml(content.text, codePage)});
    } else {
        content.formats.append({QStringLiteral("text/rtf"), markup});
        content.formats.append({QStringLiteral("application/rtf"), markup});
    }
    services_.clipboard->setContent(content);
}

void ExportCommands::copyHtml() { copyToClipboard(htmlExporter, true); }

void ExportCommands::copyRtf() { copyToClipboard(rtfExporter, false); }

}  // namespace exporter
