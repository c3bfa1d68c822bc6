// Answers the export and print dialogs in tests, and a document and clipboard to go with them.
#pragma once

#include "export/ClipboardService.h"
#include "export/ExportAnswerer.h"
#include "print/PrintAnswerer.h"
#include "highlight/HighlightedDocument.h"

#include <QPrinter>

#include <deque>
#include <functional>
#include <vector>

// Stands in for the user during an export or print: a test sets the answers in public fields, the
// called overrides give them back, and the test then reads what was recorded. Each question is
// recorded before it is answered, so a cancelled one leaves its trace too. The document serves its
// fields as they stand at each call, and the clipboard keeps every content it is handed.
class ScriptedExportAnswerer : public exporter::ExportAnswerer, public printing::PrintAnswerer {
public:
    // Answers of SaveDialog2, in order; nullopt cancels. None left cancels too.
    std::deque<std::optional<QString>> files;
    QStringList filters, proposals;

    // The print dialog: prints to this PDF file, or cancels when it is empty.
    QString pdfFile;
    int copies = 1;
    // The range is that of the latest call; -1 means the dialog was never asked.
    int printerAsked = 0, minPage = -1, maxPage = -1;
    // Before each page; false cancels.
    std::function<bool(int, int)> progress = [](int, int) { return true; };
    // Pairs of (done, total); a call that progress cancels is still in here.
    std::vector<std::pair<int, int>> progressCalls;

    std::optional<QString> chooseExportFile(const QString& filter, const QString& proposedName) override {
        filters << filter;
        proposals << proposedName;
        if (files.empty()) return std::nullopt;
        auto answer = files.front();
        files.pop_front();
        return answer;
    }
    bool choosePrinter(QPrinter& printer, int min, int max) override {
        ++printerAsked;
        minPage = min;
        maxPage = max;
        if (pdfFile.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        printer.setCopyCount(copies);
        return true;
    }
    bool printProgress(int done, int total) override {
        progressCalls.emplace_back(done, total);
        return progress(done, total);
    }
};

class FakeDocument : public highlight::HighlightedDocument {
public:
    QByteArray bytes;
    platform::CodePage page = platform::CodePage::Utf8;
    highlight::Highlighter* current = nullptr;
    QString name = QStringLiteral("Unbenannt");

    // A view into bytes, not a copy: changing bytes afterwards can leave it dangling.
    std::string_view text() override { return std::string_view(bytes.constData(), std::size_t(bytes.size())); }
    platform::CodePage codePage() const override { return page; }
    highlight::Highlighter* highlighter() const override { return current; }
    QString displayName() const override { return name; }
};

class FakeClipboard : public exporter::ClipboardService {
public:
    std::vector<exporter::ClipboardContent> handedOver;
    void setContent(const exporter::ClipboardContent& content) override { handedOver.push_back(content); }
    // Searches only the latest content, so setContent must have been called before.
    QByteArray format(const QString& type) const {
        for (const auto& [t, bytes] : handedOver.back().formats)
            if (t == type) return bytes;
        // Tells a format that was not offered from one offered with empty data.
        return QByteArray("<none>");
    }
};
