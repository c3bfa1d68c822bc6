// The export, clipboard and print commands with scripted dialogs, a fake document and clipboard.
#include "ScriptedExportAnswerer.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "tests/print/PdfTools.h"
#include "highlight/HighlighterCatalogue.h"
#include "export/ExportCommands.h"
#include "export/QtClipboardService.h"
#include "export/QtExportAnswerer.h"
#include "print/PrintCommand.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/TextFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QTimer>
#include <QGuiApplication>
#include <QMimeData>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace exporter;
using namespace highlight;

namespace {

// Runs the export, copy and print commands against scripted answers and compares the outcome with
// expected bytes or text. A test queues its answers in answerer.files and prompter.answers, runs a
// command, then looks at the temporary folder, the fake clipboard or the recorded proposals and
// questions. The commands reach the fixture's members through pointers and callbacks, so a change
// to document, language, settings or moment counts from the next command on. Expected markup comes
// from reference(), so most tests check how commands pass data on, not the markup itself.
class ExportCommandsTest : public ::testing::Test {
protected:
    ExportCommandsTest() {
        document.bytes = "int main() {\n    return 0; // done\n}\n";
        document.current = &catalogue.cpp;
        document.name = QStringLiteral("main.c");
    }
    ExportCommands::Services services() {
        ExportCommands::Services s;
        s.document = &document;
        s.answerer = &answerer;
        s.clipboard = &clipboard;
        s.prompter = &prompter;
        s.language = &language;
        return s;
    }
    printing::PrintCommand::Services printServices() {
        printing::PrintCommand::Services s;
        s.document = &document;
        s.answerer = &answerer;
        // Options and time are handed over as callbacks rather than values, so a second print in
        // one test can see changed settings and a later moment. The locale is fixed so that the
        // printed date does not depend on the machine.
        s.options = [this] { return settings; };
        s.now = [this] { return moment; };
        s.locale = QLocale(QLocale::German, QLocale::Germany);
        return s;
    }
    // What the exporter writes for the document, made the direct way.
    template <typename Exporter>
    QByteArray reference() {
        // Uses the highlighter, code page and text the document has at the moment of the call, so
        // call it before the test changes the document again.
        Exporter e;
        e.setHighlighter(document.current);
        e.codePage = document.page;
        e.ExportText(document.text());
        return e.buffer();
    }

    TempDir dir;
    HighlighterCatalogue catalogue;
    FakeDocument document;
    ScriptedExportAnswerer answerer;
    FakeClipboard clipboard;
    ScriptedPrompter prompter;
    core::InterfaceLanguage language;
    printing::PrintOptions settings;
    QDateTime moment{QDate(2026, 12, 15), QTime(9, 30, 5)};
    // Declared after the objects that services() points to: members are destroyed in reverse
    // order, so the commands go before what they use. Keep that order when adding a service.
    ExportCommands commands{services()};
    printing::PrintCommand print{printServices()};
};

// A dot counts only in the last part of the path, and there even a leading one does: "a.b/test"
// becomes "a.b/test.RTF", while ".rc" stays as it is.
TEST_F(ExportCommandsTest, ExtensionAddedInUpperCaseOnlyWithoutADot) {
    const struct {
        const char* answer;
        const char* written;
    } cases[] = {{"test", "test.RTF"}, {"test.txt", "test.txt"}, {"a.b/test", "a.b/test.RTF"}, {".rc", ".rc"}};
    QDir(dir.path()).mkdir(QStringLiteral("a.b"));
    for (const auto& c : cases) {
        answerer.files.push_back(dir.path(QString::fromUtf8(c.answer)));
        commands.exportRtf();
        EXPECT_EQ(dir.read(QString::fromUtf8(c.written)), reference<RtfExporter>()) << c.answer;
    }
    EXPECT_EQ(answerer.filters.first(), QStringLiteral("Rich Text Format (*.rtf)|*.rtf"));
}

TEST_F(ExportCommandsTest, LastNameProposedToBothExportsWithTheirOwnExtension) {
    // One answer for each of the three exports, taken in order; std::nullopt stands for a
    // cancelled dialog.
    answerer.files = {dir.path(QStringLiteral("out")), std::nullopt, dir.path(QStringLiteral("page"))};
    commands.exportRtf();
    commands.exportHtml();  // cancelled: nothing written, the name stays
    commands.exportHtml();
    // The first proposal is empty because nothing has been exported yet. After "out" the HTML
    // export proposes "out.HTML", and does so again since the cancel left the name alone.
    EXPECT_EQ(answerer.proposals,
              (QStringList{QString(), dir.path(QStringLiteral("out.HTML")), dir.path(QStringLiteral("out.HTML"))}));
    EXPECT_EQ(answerer.filters[1], QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html"));
    EXPECT_EQ(dir.read(QStringLiteral("page.HTML")), reference<HtmlExporter>());
    EXPECT_TRUE(dir.read(QStringLiteral("page.HTML")).contains("<title>Untitled</title>"));
    // The two files are out.RTF and page.HTML.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// The proposal to the next export: an extension of either exporter gives way
// to that export's own, any other name keeps its dots and gets it added.
TEST_F(ExportCommandsTest, ProposalTakesTheExtensionOfTheExportAtHand) {
    // Trace of "my.notes.html": the HTML export writes it as named, RTF swaps only the last
    // extension and proposes "my.notes.RTF", and the next HTML export proposes the name as it was
    // chosen. Extensions are compared without regard to case, so "page.HTM" is kept for HTML.
    // ".txt" belongs to neither exporter and is treated as part of the name.
    const struct {
        const char* chosen;  // for an HTML export
        const char* toRtf;   // then proposed to RTF
        const char* toHtml;  // then proposed to HTML
    } cases[] = {{"notes", "notes.RTF", "notes.HTML"},
                 {"my.notes.html", "my.notes.RTF", "my.notes.html"},
                 {"page.HTM", "page.RTF", "page.HTM"},
                 {"old.rtf", "old.rtf", "old.HTML"},
                 {"notes.txt", "notes.txt.RTF", "notes.txt.HTML"},
                 {"a.html/notes", "a.html/notes.RTF", "a.html/notes.HTML"}};
    QDir(dir.path()).mkdir(QStringLiteral("a.html"));
    for (const auto& c : cases) {
        answerer.proposals.clear();
        // Both later exports are cancelled, so the name chosen first is still the remembered one
        // when each makes its proposal.
        answerer.files = {dir.path(QString::fromUtf8(c.chosen)), std::nullopt, std::nullopt};
        commands.exportHtml();
        commands.exportRtf();
        commands.exportHtml();
        // The first proposal is skipped because it comes from the name left by the previous round.
        EXPECT_EQ(answerer.proposals.mid(1),
                  (QStringList{dir.path(QString::fromUtf8(c.toRtf)), dir.path(QString::fromUtf8(c.toHtml))}))
            << c.chosen;
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ExportCommandsTest, DocumentsCodePageAndHighlighter) {
    // The bytes 0xE9 and 0x80 are é and € in Windows-1252 but not valid UTF-8 here, so the
    // entities appear only if the document's code page reaches the exporter.
    document.bytes = "caf\xe9 \x80\n";  // Windows-1252
    document.page = platform::CodePage::Windows1252;
    answerer.files = {dir.path(QStringLiteral("w.html"))};
    commands.exportHtml();
    EXPECT_TRUE(dir.read(QStringLiteral("w.html")).contains("caf&eacute; &euro;"));
    EXPECT_EQ(commands.htmlExporter.highlighter(), &catalogue.cpp);
}

TEST_F(ExportCommandsTest, NothingToExportWritesNothingAndSaysNothing) {
    // Three ways of having nothing to export: no text at all, a single empty line, and text
    // without a highlighter. Only "x" gets the null highlighter, so the first two fail on their
    // text alone.
    const QByteArray texts[] = {"", "\n", "x"};
    for (const QByteArray& text : texts) {
        document.bytes = text;
        document.current = text == "x" ? nullptr : &catalogue.cpp;
        answerer.files = {dir.path(QStringLiteral("none"))};
        EXPECT_NO_THROW(commands.exportHtml());
        EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("none.HTML"))));
    }
}

// After HTML to "notes", RTF proposes "notes.RTF"; a name that is taken
// is replaced only on Yes, with Save As's question and No as the default.
TEST_F(ExportCommandsTest, ExistingFileReplacedOnlyAfterYes) {
    // The answer below is "notes" without an extension, so the question has to be about the
    // completed name, not the one typed.
    const QString target = dir.write(QStringLiteral("notes.HTML"), "old contents");
    const QString question = QStringLiteral("Datei \"%1\" existiert schon !\r\n\r\nDatei überschreiben ?").arg(target);
    const struct {
        core::Prompter::Answer answer;
        bool replaced;
    } cases[] = {{core::Prompter::Answer::No, false}, {core::Prompter::Answer::Cancel, false},
                 {core::Prompter::Answer::Yes, true}};
    // Yes comes last because it replaces the contents that the two refusals expect to find
    // unchanged. Until then the remembered export name is still empty.
    for (const auto& c : cases) {
        answerer.files = {dir.path(QStringLiteral("notes"))};
        prompter.answers = {c.answer};
        commands.exportHtml();
        EXPECT_EQ(dir.read(target), c.replaced ? reference<HtmlExporter>() : QByteArray("old contents"));
        ASSERT_EQ(prompter.kinds(), QStringList{QStringLiteral("yesno")});
        EXPECT_EQ(prompter.shown.back().text, question);
        EXPECT_TRUE(prompter.shown.back().defaultNo);
        EXPECT_EQ(commands.exportFileName(), c.replaced ? target : QString());  // No changes nothing
        // Emptied so that the next round's check for exactly one question does not count this one.
        prompter.shown.clear();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notes.HTML")});

    // The RTF export that followed proposed the HTML export's name before.
    answerer.files = {dir.path(QStringLiteral("notes.RTF"))};
    commands.exportRtf();
    EXPECT_EQ(answerer.proposals.back(), dir.path(QStringLiteral("notes.RTF")));
    EXPECT_EQ(dir.read(target), reference<HtmlExporter>());
    EXPECT_EQ(dir.read(QStringLiteral("notes.RTF")), reference<RtfExporter>());
    EXPECT_TRUE(prompter.shown.empty());  // a new file is not asked about
}

// A name that is not UTF-8 is shown as Save As shows it, and its file found.
TEST_F(ExportCommandsTest, OverwriteQuestionInTheInterfaceLanguageWithAReadableName) {
    // A lone 0xE9 is not UTF-8, so the path is built as bytes and the file is created and read
    // back through the standard streams. Going through a QString here would test the conversion
    // with itself.
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/caf\xe9.rtf";
    std::ofstream(bytes.toStdString()) << "old";
    // Set after the commands were constructed: they hold a pointer to the language, so the
    // question follows the change.
    language.set(core::Language::English);
    answerer.files = {platform::fileNameOf(bytes)};
    prompter.answers = {core::Prompter::Answer::No};
    commands.exportRtf();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown.back().text,
              QStringLiteral("File \"%1\" already  exists!\r\n\r\nOverwrite file ?")
                  .arg(dir.path(QStringLiteral("café.rtf"))));
    std::ifstream kept(bytes.toStdString());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
}

TEST_F(ExportCommandsTest, FailedWriteKeepsTheOldFile) {
    const QString target = dir.write(QStringLiteral("keep.html"), "old contents");
    // Even the shortest line, "int x0 = 1;" with its newline, has 12 bytes, so the source alone
    // exceeds 24,000 bytes, far beyond the limit set below.
    for (int i = 0; i < 2000; ++i) document.bytes += "int x" + QByteArray::number(i) + " = 1;\n";
    // Files may not grow beyond 4 KB: the write of the export fails halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    answerer.files = {target};
    prompter.answers = {core::Prompter::Answer::Yes};
    EXPECT_THROW(commands.exportHtml(), platform::FileError);
    // The limit holds for the whole process, so it is lifted before anything else writes.
    // EXPECT_THROW, unlike ASSERT_THROW, lets the test get here even when the exception does not
    // come.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(dir.read(target), QByteArray("old contents"));
    // A leftover temporary or partial file would show up in this list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.html")});
}

TEST_F(ExportCommandsTest, MissingFolderOrNoPermissionNamesTheFile) {
    QStringList targets{dir.path(QStringLiteral("missing/x.rtf"))};
    // Permissions do not hold for root.
    if (geteuid() != 0) {
        QDir(dir.path()).mkdir(QStringLiteral("locked"));
        // Read and execute without write: the folder can be entered and listed, but no file can be
        // created in it.
        QFile::setPermissions(dir.path(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        targets << dir.path(QStringLiteral("locked/x.rtf"));
    }
    for (const QString& target : targets) {
        answerer.files = {target};
        try {
            commands.exportRtf();
            ADD_FAILURE() << "no error for " << target.toStdString();
        } catch (const platform::FileError& e) {
            EXPECT_EQ(e.kind(), platform::FileError::Kind::Create);
            EXPECT_EQ(e.path(), target);
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    // The export reports a missing folder and does not create it.
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("missing"))));
}

TEST_F(ExportCommandsTest, ClipboardGetsTheMarkupAsTextAndItsRichType) {
    commands.copyHtml();
    ASSERT_EQ(clipboard.handedOver.size(), 1u);
    const QByteArray html = reference<HtmlExporter>();
    // The plain text is the markup source itself, so a paste into a text editor gives the HTML
    // code. RTF below goes out under two type names with the same bytes, as programs ask for
    // either.
    EXPECT_EQ(clipboard.handedOver.back().text, QString::fromUtf8(html));
    EXPECT_EQ(clipboard.format(QStringLiteral("text/html")), html);
    EXPECT_EQ(clipboard.handedOver.back().formats.size(), 1);

    commands.copyRtf();
    const QByteArray rtf = reference<RtfExporter>();
    EXPECT_EQ(clipboard.handedOver.back().text, QString::fromUtf8(rtf));
    EXPECT_EQ(clipboard.format(QStringLiteral("text/rtf")), rtf);
    EXPECT_EQ(clipboard.format(QStringLiteral("application/rtf")), rtf);
}

TEST_F(ExportCommandsTest, SingleByteHtmlOnTheClipboardDeclaresUtf8) {
    // In Windows-1252 0x93 and 0x94 are the curly quotes. The é turns into an entity either way,
    // so it is the quotes that show which encoding the clipboard bytes have.
    document.bytes = "caf\xe9 \x93q\x94\n";
    document.page = platform::CodePage::Windows1252;
    commands.copyHtml();
    const QString text = clipboard.handedOver.back().text;
    EXPECT_TRUE(text.contains(QStringLiteral("caf&eacute; “q”"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("charset")));  // the markup itself is as exported
    const QByteArray html = clipboard.format(QStringLiteral("text/html"));
    // The text/html bytes are UTF-8, unlike the document, and therefore declare it; the quotes
    // arrive as three bytes each, the opening one as E2 80 9C.
    EXPECT_TRUE(html.contains("<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
    EXPECT_TRUE(html.contains("caf&eacute; \xe2\x80\x9cq\xe2\x80\x9d"));
}

TEST_F(ExportCommandsTest, AbortedCopyLeavesThePlainText) {
    document.current = nullptr;
    document.bytes = "one\r\ntwo\nthree";
    commands.copyHtml();
    ASSERT_EQ(clipboard.handedOver.size(), 1u);
    // Without a highlighter the copy falls back to the document's lines, each ended with CR LF:
    // the bare LF after "two" is changed, and "three" gains an ending it did not have. No rich
    // type is offered.
    EXPECT_EQ(clipboard.handedOver.back().text, QStringLiteral("one\r\ntwo\r\nthree\r\n"));
    EXPECT_TRUE(clipboard.handedOver.back().formats.isEmpty());
    document.current = &catalogue.cpp;
    // Here the highlighter is set, but a single empty line gives no markup, so the fallback
    // applies to RTF as well.
    document.bytes = "\n";
    commands.copyRtf();
    EXPECT_EQ(clipboard.handedOver.back().text, QStringLiteral("\r\n"));
}

TEST(QtExportAnswererTest, FilterOffersThePatternsInBothCases) {
    // The part after the bar supplies the patterns, which replace those in the parentheses. Upper
    // case is added because matching can be case-sensitive and the exports themselves append
    // ".HTML" and ".RTF".
    EXPECT_EQ(QtExportAnswerer::dialogFilter(QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html")),
              QStringLiteral("HTML Document (*.htm *.html *.HTM *.HTML)"));
    EXPECT_EQ(QtExportAnswerer::dialogFilter(QStringLiteral("Rich Text Format (*.rtf)|*.rtf")),
              QStringLiteral("Rich Text Format (*.rtf *.RTF)"));
}

// The export dialog is sized like the document's Save As, offers the filter
// and the proposed name, and gives back the chosen file or none.
TEST(QtExportAnswererTest, DialogLooksLikeSaveAs) {
    TempDir dir;
    QWidget owner;
    QtExportAnswerer answerer(&owner);
    for (const bool accept : {false, true}) {
        QSize size;
        QStringList filters, selected;
        QTimer poll;
        // chooseExportFile blocks until its modal dialog closes, so the dialog has to be answered
        // from inside its event loop. The timer, started before the call, fires until the dialog
        // is the active modal widget and then stops, so that it answers once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            poll.stop();
            size = dialog->size();
            filters = dialog->nameFilters();
            selected = dialog->selectedFiles();
            // Through QDialog, where accept is public; the file dialog's own runs.
            accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
        });
        poll.start(0);
        const std::optional<QString> chosen =
            answerer.chooseExportFile(QStringLiteral("Rich Text Format (*.rtf)|*.rtf"), dir.path("notes.rtf"));
        EXPECT_GE(size.width(), 900);
        EXPECT_GE(size.height(), 560);
        EXPECT_EQ(filters, QStringList{QStringLiteral("Rich Text Format (*.rtf *.RTF)")});
        EXPECT_EQ(selected, QStringList{dir.path("notes.rtf")});
        // Rejecting gives no file although the dialog had one selected.
        EXPECT_EQ(chosen, accept ? std::optional<QString>(dir.path("notes.rtf")) : std::nullopt);
    }
}

TEST(QtClipboardServiceTest, SystemClipboardHoldsEveryType) {
    QtClipboardService service;
    // The text is passed separately from the typed data, so the system clipboard must end up with
    // three entries: plain text and both RTF names.
    service.setContent({QStringLiteral("{\\rtf1 x}"),
                        {{QStringLiteral("text/rtf"), "{\\rtf1 x}"}, {QStringLiteral("application/rtf"), "{\\rtf1 x}"}}});
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("{\\rtf1 x}"));
    EXPECT_EQ(data->data(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 x}"));
    EXPECT_EQ(data->data(QStringLiteral("application/rtf")), QByteArray("{\\rtf1 x}"));
}

// Line i reads "int v" followed by i, counted from 1, so a printed line tells its own number; zero
// gives an empty text.
QByteArray manyLines(int n) {
    QByteArray text;
    for (int i = 1; i <= n; ++i) text += "int v" + QByteArray::number(i) + ";\n";
    return text;
}

TEST_F(ExportCommandsTest, PrintShowsTheDialogWithThePageCountAndPrintsOnOk) {
    // Enough lines for at least two pages, which the checks on the second page depend on.
    document.bytes = manyLines(150);
    answerer.pdfFile = dir.path(QStringLiteral("print.pdf"));
    print.print();
    EXPECT_EQ(answerer.minPage, 1);
    EXPECT_EQ(answerer.maxPage, print.printout.pageCount());
    EXPECT_GE(answerer.maxPage, 2);
    EXPECT_EQ(pdf::pageCount(answerer.pdfFile), answerer.maxPage);
    EXPECT_EQ(print.printer().docName(), QStringLiteral("main.c"));
    const QStringList pages = pdf::pages(answerer.pdfFile);
    // The title is the document's name; the time that of the print.
    const QString date = QLocale(QLocale::German, QLocale::Germany).toString(moment.date(), QLocale::ShortFormat);
    // The list counts from zero, so pages[1] is page 2, matching "Page: 2/" below.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("main.c"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Printed %1 09:30:05").arg(date)));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page: 2/%1").arg(answerer.maxPage)));

    // A later print shows its own moment, and the options as they are then.
    moment = moment.addSecs(3600 * 50);
    settings.header = {QStringLiteral("$TIME$")};
    settings.lineNumbers = true;
    print.print();
    const QString again = pdf::pages(answerer.pdfFile).first();
    // The clock was moved on by 50 hours, two days and two hours, so 09:30:05 has become 11:30:05.
    EXPECT_TRUE(again.contains(QStringLiteral("11:30:05")));
    // "Printed" belongs to the default header, which the new header line has replaced.
    EXPECT_FALSE(again.contains(QStringLiteral("Printed")));
    EXPECT_TRUE(again.contains(QStringLiteral("  7: int v7;")));
}

TEST_F(ExportCommandsTest, PrintCancelledInTheDialogOrDuringThePrint) {
    document.bytes = manyLines(300);
    // No pdfFile is set yet, and the scripted printer dialog takes that as a cancel.
    print.print();  // the dialog is cancelled
    EXPECT_EQ(answerer.printerAsked, 1);
    EXPECT_TRUE(answerer.progressCalls.empty());

    answerer.pdfFile = dir.path(QStringLiteral("p.pdf"));
    // Returning false stops the print: the call with 0 pages done goes on, the one with 1 page
    // done cancels.
    answerer.progress = [](int done, int) { return done < 1; };
    print.print();
    ASSERT_EQ(answerer.progressCalls.size(), 3u);  // page 1, the cancel before page 2, the end
    // The closing call reports done equal to the total even after a cancel, so a progress display
    // can finish.
    EXPECT_EQ(answerer.progressCalls.back().first, answerer.progressCalls.back().second);
    EXPECT_FALSE(QFile::exists(answerer.pdfFile));  // no half a print left looking whole
}

TEST_F(ExportCommandsTest, DocumentWithoutLinesShowsTheDialogAndPrintsNothing) {
    document.bytes.clear();
    answerer.pdfFile = dir.path(QStringLiteral("empty.pdf"));
    print.print();
    EXPECT_EQ(answerer.printerAsked, 1);
    // The dialog is still offered a range ending at page 1, although there is no page to print.
    EXPECT_EQ(answerer.maxPage, 1);
    EXPECT_FALSE(QFile::exists(answerer.pdfFile));
}

TEST_F(ExportCommandsTest, PrintWithoutHighlighterOrInBlackAndWhite) {
    document.bytes = "int x; // note\n";
    answerer.pdfFile = dir.path(QStringLiteral("c.pdf"));
    settings.useHighlighter = false;
    print.print();
    // The printout keeps the state of the last print, which lets the test read what the options
    // were turned into.
    EXPECT_EQ(print.printout.highlighter, nullptr);
    settings.useHighlighter = true;
    settings.blackAndWhite = true;
    settings.wordWrap = false;
    print.print();
    EXPECT_EQ(print.printout.highlighter, &catalogue.cpp);
    EXPECT_TRUE(print.printout.BlackAndWhite);
    EXPECT_FALSE(print.printout.Wrap);
    // Both prints go to the same file, so this reads the second one: black and white changes the
    // look but not the text.
    EXPECT_TRUE(pdf::pages(answerer.pdfFile).first().contains(QStringLiteral("int x; // note")));
}

}  // namespace
