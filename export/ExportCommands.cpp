// The export and clipboard commands of the main window.
#include "ExportCommands.h"

#include "ExportLines.h"
#include "ExportTexts.h"
#include "core/Format.h"
#include "core/Paths.h"
#include "platform/textfile/FileName.h"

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

// The part of a path after its last "/".
QString namePart(const QString& name) { return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1); }

// The extensions an exporter's filter lists ("*.htm;*.html" gives ".htm", ".html").
QStringList filterExtensions(const QString& filter) {
    QStringList out;
    for (const QString& pattern : filter.mid(filter.indexOf(QLatin1Char('|')) + 1).split(QLatin1Char(';')))
        if (pattern.trimmed().startsWith(QLatin1String("*.")))
            out << pattern.trimmed().mid(1);
    return out;
}

// The extension of the name part that is one of these (in any case), or empty.
QString extensionAmong(const QString& name, const QStringList& extensions) {
    const QString part = namePart(name);
    for (const QString& extension : extensions)
        if (part.size() > extension.size() && part.endsWith(extension, Qt::CaseInsensitive))
            return part.right(extension.size());
    return QString();
}

}  // namespace

ExportCommands::ExportCommands(Services services) : services_(std::move(services)) {}

void ExportCommands::prepare(Exporter& exporter) {
    exporter.setTitle(QString());
    exporter.setHighlighter(services_.document->highlighter());
    exporter.codePage = services_.document->codePage();
}

// The name of an HTML export proposed as it is to RTF would lead to replacing that export.
QString ExportCommands::proposedName(const Exporter& exporter, const QString& extension) const {
    if (exportFileName_.isEmpty()) return exportFileName_;
    if (!extensionAmong(exportFileName_, filterExtensions(exporter.DefaultFilter)).isEmpty()) return exportFileName_;
    const QStringList either = filterExtensions(htmlExporter.DefaultFilter) + filterExtensions(rtfExporter.DefaultFilter);
    return exportFileName_.chopped(extensionAmong(exportFileName_, either).size()) + extension;
}

void ExportCommands::exportToFile(Exporter& exporter, const QString& extension) {
    const std::optional<QString> chosen =
        services_.answerer->chooseExportFile(exporter.DefaultFilter, proposedName(exporter, extension));
    if (!chosen) return;
    QString target = *chosen;
    if (!namePart(target).contains(QLatin1Char('.'))) target += extension;
    prepare(exporter);
    if (!exporter.ExportText(services_.document->text())) {
        exportFileName_ = target;
        return;
    }
    // Asked only once the export has something to write; Return answers No,
    // since Yes destroys what is there.
    if (core::pathExists(target)) {
        const QString text = core::formatS(exportTexts(services_.language->current()).overwritePrompt,
                                           platform::readableFileName(target));
        if (services_.prompter->askYesNoDefaultNo(text) != core::Prompter::Answer::Yes) return;
    }
    exportFileName_ = target;
    exporter.WriteToFile(target);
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
