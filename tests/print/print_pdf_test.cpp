// Printing to PDF through QPrinter, read back with pdftotext and pdftoppm.
#include "PdfTools.h"
#include "TempDir.h"
#include "highlight/HighlighterCatalogue.h"
#include "print/PrinterJob.h"
#include "platform/textfile/TextFile.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QRegularExpression>

using namespace platform;
using namespace printing;
using namespace highlight;

namespace {

QByteArray cFile(int lines) {
    QByteArray text;
    for (int i = 1; i <= lines; ++i)
        text += (i % 10 == 1 ? "/* block " + QByteArray::number(i) + " */"
                             : "int value" + QByteArray::number(i) + " = " + QByteArray::number(i * 7) + ";") +
                "\n";
    return text;
}

// Each test sets up the shared printer and printout, and print() then runs a new job over both.
// Settings stay between calls within one test, so a test that prints twice must put back what it
// changed.
class PdfPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printout.Header = {QStringLiteral("$TITLE$$RIGHT$Printed $DATETIME$"), QStringLiteral("$LINE$")};
        printout.Footer = {QStringLiteral("$LINE$"), QStringLiteral("$CENTER$Page: $PAGENUM$/$PAGECOUNT$")};
        printout.Title = QStringLiteral("sample.c");
        // A fixed moment, so the printed header can be matched exactly.
        printout.Moment = {QStringLiteral("15.12.26"), QStringLiteral("09:30:00")};
    }
    PrinterJob::Result print(const QByteArray& text, const PrinterJob::Progress& progress = {}) {
        printout.setLines(text, CodePage::Utf8);
        return PrinterJob(printer).print(printout, progress);
    }

    TempDir dir;
    // Declared after dir, because its initialiser asks dir for the path.
    const QString pdfPath = dir.path(QStringLiteral("out.pdf"));
    QPrinter printer{QPrinter::HighResolution};
    Printout printout;
    highlight::HighlighterCatalogue catalogue;
};

TEST_F(PdfPrintTest, DesignedHeaderAndFooterOnEveryPage) {
    printout.highlighter = &catalogue.cpp;
    printout.LineNumbers = true;
    const auto result = print(cFile(200));
    const int count = printout.pageCount();
    // With three pages there is a first, a middle and a last one to check.
    ASSERT_GE(count, 3);
    EXPECT_EQ(result.pagesPrinted, count);
    EXPECT_EQ(pdf::pageCount(pdfPath), count);

    const QStringList pages = pdf::pages(pdfPath);
    ASSERT_EQ(pages.size(), count);
    // The run of at least ten spaces shows that $RIGHT$ moved the date away from the title.
    const QRegularExpression header(QStringLiteral("^sample\\.c {10,}Printed 15\\.12\\.26 09:30:00$"));
    int firstNumber = 1;
    for (int p = 1; p <= count; ++p) {
        QStringList lines = pages[p - 1].split(QLatin1Char('\n'));
        // Once blank lines are gone, the header text comes first, the footer text last, and what
        // lies between is the numbered source.
        lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(header.match(lines.first()).hasMatch()) << lines.first().toStdString();
        // "Page: p/count", centred under the header line.
        const QString footer = lines.last();
        const QString expected = QStringLiteral("Page: %1/%2").arg(p).arg(count);
        EXPECT_EQ(footer.trimmed(), expected);
        const double middle = footer.indexOf(expected) + expected.size() / 2.0;
        EXPECT_NEAR(middle, lines.first().size() / 2.0, 3) << footer.toStdString();
        // Numbered lines, right-aligned to three digits, in order across pages.
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("%1: ").arg(firstNumber, 3))) << lines[1].toStdString();
        // Two of the lines are header and footer, so a page with 70 lines left moves the next
        // expected number on by 68.
        firstNumber += int(lines.size()) - 2;
    }
    // One past the last of 200 lines: none was lost, repeated or wrapped at a page break, and the
    // final newline did not count as a line of its own.
    EXPECT_EQ(firstNumber, 201);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("  7: int value7 = 49;")));
    if (qEnvironmentVariableIsSet("QUILL_KEEP_PDF")) QFile::copy(pdfPath, qEnvironmentVariable("QUILL_KEEP_PDF"));
}

TEST_F(PdfPrintTest, RulesAreDrawnAcrossThePage) {
    print(cFile(10));
    // One rule from the header's $LINE$ and one from the footer's.
    EXPECT_EQ(pdf::ruleCount(pdf::ruleRows(pdfPath, 1)), 2);
    printout.Header = {QStringLiteral("$TITLE$")};
    printout.Footer = {QStringLiteral("$line$ text"), QStringLiteral("$LINEBOTTOM$")};
    print(cFile(10));
    EXPECT_EQ(pdf::ruleCount(pdf::ruleRows(pdfPath, 1)), 1);
}

TEST_F(PdfPrintTest, LongLinesWrapOrAreCut) {
    QByteArray line;
    // Three digits for each number, so that no word is part of another, as "word6" would be of
    // "word60".
    for (int i = 1; i <= 60; ++i) line += "word" + QByteArray::number(i).rightJustified(3, '0') + " ";
    print(line + "\nnext\n");
    // Words are looked up one at a time in the joined pages, so it does not matter where a line or
    // page broke.
    QString text = pdf::pages(pdfPath).join(QString());
    for (int i = 1; i <= 60; ++i) EXPECT_TRUE(text.contains(QStringLiteral("word%1").arg(i, 3, 10, QLatin1Char('0'))));

    printout.Wrap = false;
    print(line + "\nnext\n");
    text = pdf::pages(pdfPath).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("word001")));
    // The line's end is cut off, but the cut must not swallow the line that follows.
    EXPECT_FALSE(text.contains(QStringLiteral("word060")));
    EXPECT_TRUE(text.contains(QStringLiteral("next")));
}

TEST_F(PdfPrintTest, CopiesPageRangeAndCancel) {
    printer.setCopyCount(2);
    print(cFile(200));
    const int count = printout.pageCount();
    // If the printer makes the copies itself, the file holds the pages once; otherwise the job has
    // to print them twice.
    EXPECT_EQ(pdf::pageCount(pdfPath), printer.supportsMultipleCopies() ? count : 2 * count);

    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    print(cFile(200));
    const QStringList pages = pdf::pages(pdfPath);
    ASSERT_EQ(pages.size(), 2);
    // The footer keeps the numbering of the whole document: the first page in the file is 2 of
    // count, not 1 of 2.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page: 2/%1").arg(count)));
    printer.setPrintRange(QPrinter::AllPages);

    std::vector<std::pair<int, int>> calls;
    // Returning false cancels. The calls come with 0, 1 and 2 pages done, so the third one stops
    // the job after two pages.
    const auto result = print(cFile(200), [&](int done, int total) {
        calls.emplace_back(done, total);
        return done < 2;
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.pagesPrinted, 2);
    // The earlier prints in this test had left a file at this path, so a cancelled job must leave
    // neither a partial file nor the old one.
    EXPECT_FALSE(QFile::exists(pdfPath));
    ASSERT_EQ(calls.size(), 4u);  // before pages 1, 2, 3, then the end
    EXPECT_EQ(calls[2], std::make_pair(2, count));
    EXPECT_EQ(calls[3], std::make_pair(count, count));
}

TEST_F(PdfPrintTest, EmptyTextPrintsNothing) {
    const auto result = print(QByteArray());
    // No text means no page, not one page with only header and footer.
    EXPECT_EQ(result.pagesPrinted, 0);
    EXPECT_FALSE(QFile::exists(pdfPath));
}

TEST_F(PdfPrintTest, FileThatCannotBeCreated) {
    // The parent folder does not exist; the job has to report that and not create the folder.
    printer.setOutputFileName(dir.path(QStringLiteral("missing/out.pdf")));
    try {
        print(cFile(3));
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::Create);
        EXPECT_EQ(e.path(), dir.path(QStringLiteral("missing/out.pdf")));
    }
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("missing"))));
}

}  // namespace
