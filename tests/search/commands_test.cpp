// The search commands with scripted answers: dialog search, F3, replace with
// every answer, not-found handling, options, ContinueFromCaret and what a save
// trims after a replace.
#include "ScriptedSearchAnswerer.h"
#include "core/InterfaceLanguage.h"
#include "platform/editor/CodeEditor.h"
#include "search/EditorSearch.h"
#include "search/SearchCommands.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using search::ConfirmAnswer;
using Script = ScriptedSearchAnswerer::DialogScript;

namespace {

struct CommandsTest : ::testing::Test {
    QWidget window;
    platform::CodeEditor* editor = new platform::CodeEditor(&window);
    search::EditorSearch editorSearch{editor};
    ScriptedSearchAnswerer answerer;
    core::InterfaceLanguage language;
    search::SearchCommands commands{{&window, &editorSearch, &answerer, &language}};

    CommandsTest() {
        (new QVBoxLayout(&window))->addWidget(editor);
        window.resize(640, 480);
        window.show();
        QApplication::processEvents();
    }
    ~CommandsTest() override { EXPECT_TRUE(answerer.done()) << "scripted answers left over"; }
    void load(const QByteArray& text) { editor->loadText(text.constData(), text.size(), platform::CodePage::Utf8); }
    QByteArray text() const { return QByteArray(editor->characterPointer(), editor->textLength()); }
    std::pair<qsizetype, qsizetype> selection() const { return {editorSearch.selectionBegin(), editorSearch.selectionEnd()}; }
    qsizetype caret() const { return editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
    static std::pair<qsizetype, qsizetype> sel(qsizetype a, qsizetype b) { return {a, b}; }
};

}  // namespace

TEST_F(CommandsTest, DialogSearchThenSearchAgain) {
    load("int a; int b; int c;");
    editorSearch.setCaretPos(9);  // from-caret off: the dialog search starts at the top
    answerer.dialogs = {Script{.searchText = "int"}};
    commands.find();
    EXPECT_EQ(selection(), sel(0, 3));
    EXPECT_TRUE(commands.ContinueFromCaret);
    EXPECT_EQ(answerer.seen[0].title, "Text suchen");
    EXPECT_FALSE(answerer.seen[0].replacing);
    commands.findAgain();
    EXPECT_EQ(selection(), sel(7, 10));
    commands.findAgain();
    EXPECT_EQ(selection(), sel(14, 17));
    commands.findAgain();
    // Not found: beep, then the box; nothing selected, caret where the selection ended.
    EXPECT_EQ(answerer.events, QStringList({"dialog", "end", "end", "end", "beep", "notfound:Text nicht gefunden", "end"}));
    EXPECT_EQ(selection(), sel(17, 17));
    EXPECT_EQ(caret(), 17);
    EXPECT_EQ(commands.Settings.searchHistory, "int");
}

TEST_F(CommandsTest, BackwardDialogSearchThenF3FindsTheSameOccurrenceFirst) {
    load("int a; int b;");
    editorSearch.setCaretPos(5);
    language.set(core::Language::English);
    answerer.dialogs = {Script{.searchText = "INT", .fromCursor = true, .backwards = true}};
    commands.find();
    EXPECT_EQ(answerer.seen[0].title, "search text");
    EXPECT_EQ(selection(), sel(0, 3));
    EXPECT_EQ(caret(), 0);
    commands.findAgain();  // always forward, from the caret: it stands at the occurrence's start
    EXPECT_EQ(selection(), sel(0, 3));
    EXPECT_EQ(caret(), 3);
    commands.findAgain();
    EXPECT_EQ(selection(), sel(7, 10));
    // A failed backward search collapses to the selection's start.
    editorSearch.setSelection(2, 1);
    commands.ExecuteSearch(false, true);
    EXPECT_EQ(selection(), sel(1, 1));
    EXPECT_EQ(caret(), 1);
    EXPECT_TRUE(answerer.events.contains("notfound:Text not found"));
}

// F3 and Shift+F3 in any order: each turn goes on to the neighbouring occurrence.
TEST_F(CommandsTest, TurningRoundFindsTheNextOccurrence) {
    load("int a; int b; int c;");
    answerer.dialogs = {Script{.searchText = "int"}};
    commands.find();
    ASSERT_EQ(selection(), sel(0, 3));
    struct Step {
        bool backwards;
        std::pair<qsizetype, qsizetype> selected;
        qsizetype caret;
    } const steps[] = {
        {false, sel(7, 10), 10}, {true, sel(0, 3), 0},   {false, sel(7, 10), 10}, {false, sel(14, 17), 17},
        {true, sel(7, 10), 7},   {true, sel(0, 3), 0},   {false, sel(7, 10), 10},
    };
    int n = 0;
    for (const Step& s : steps) {
        s.backwards ? commands.findAgainBackwards() : commands.findAgain();
        EXPECT_EQ(selection(), s.selected) << "step " << n;
        EXPECT_EQ(caret(), s.caret) << "step " << n;
        ++n;
    }
    EXPECT_FALSE(answerer.events.contains("beep"));
}

TEST_F(CommandsTest, OptionsAreLoadedAndStoredBack) {
    load("x");
    answerer.dialogs = {Script{.searchText = "", .caseSensitive = true, .wholeWords = true, .fromCursor = true, .selectedOnly = true}};
    commands.find();
    // OK with an empty text stores the options and searches nothing.
    EXPECT_EQ(answerer.events, QStringList({"dialog"}));
    EXPECT_TRUE(commands.Settings.caseSensitive && commands.Settings.wholeWords && commands.Settings.selectedOnly);
    EXPECT_TRUE(commands.ContinueFromCaret);
    answerer.dialogs = {Script{.searchText = "typed", .ok = false}};
    commands.find();
    const auto& seen = answerer.seen[1];
    EXPECT_TRUE(seen.caseSensitive && seen.wholeWords && seen.fromCursor && seen.selectedOnly && !seen.backwards);
    // Cancel changes nothing.
    EXPECT_EQ(commands.Settings.searchText, "");
    EXPECT_EQ(commands.Settings.searchHistory, "");
}

TEST_F(CommandsTest, SearchAgainBeforeAnySearchIsNotFound) {
    load("text");
    commands.findAgain();
    EXPECT_EQ(answerer.events, QStringList({"beep", "notfound:Text nicht gefunden", "end"}));
}

TEST_F(CommandsTest, ReplaceWithYesNoAndYesToAll) {
    load("int a;\nint b;\nint c;\nint d;\n");
    answerer.dialogs = {Script{.searchText = "int", .replaceText = "long"}};
    answerer.confirms = {ConfirmAnswer::Yes, ConfirmAnswer::No, ConfirmAnswer::YesToAll};
    commands.replace();
    EXPECT_EQ(text(), "long a;\nint b;\nlong c;\nlong d;\n");
    EXPECT_EQ(answerer.seen[0].title, "Text ersetzen");
    ASSERT_EQ(answerer.requests.size(), 3u);
    const search::ConfirmRequest& r = answerer.requests[1];
    EXPECT_EQ(r.searchText, "int");
    EXPECT_EQ(r.language, core::Language::German);
    const QPoint tl = window.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(r.bounds, (search::ScreenRect{tl.x(), tl.y(), tl.x() + 640, tl.y() + 480}));
    EXPECT_EQ(r.y2 - r.y1, editorSearch.LineHeight());
    const QRect free = window.screen()->availableGeometry();
    EXPECT_EQ(r.screen, (search::ScreenRect{free.left(), free.top(), free.right() + 1, free.bottom() + 1}));
    EXPECT_GT(r.y1, answerer.requests[0].y1);  // the next line down
    // One dialog for the run, freed at its end; no not-found box.
    EXPECT_EQ(answerer.confirmDialogsCreated, 1);
    EXPECT_EQ(answerer.events, QStringList({"dialog", "confirm", "confirm", "confirm", "end"}));
    EXPECT_EQ(commands.Settings.replaceHistory, "long");
    // One undo step for the run.
    editor->SendScintilla(QsciScintillaBase::SCI_UNDO);
    EXPECT_EQ(text(), "int a;\nint b;\nint c;\nint d;\n");
}

TEST_F(CommandsTest, YesToAllAtTheSecondPromptAndCancelAtTheFirst) {
    load("ab ab ab ab");
    answerer.dialogs = {Script{.searchText = "ab", .replaceText = "X"}};
    answerer.confirms = {ConfirmAnswer::No, ConfirmAnswer::YesToAll};
    commands.replace();
    EXPECT_EQ(text(), "ab X X X");
    load("ab ab");
    answerer.dialogs = {Script{}};
    answerer.confirms = {ConfirmAnswer::Cancel};
    commands.replace();
    EXPECT_EQ(text(), "ab ab");
    EXPECT_FALSE(answerer.events.contains("beep"));
    EXPECT_EQ(answerer.confirmDialogsCreated, 2);
}

TEST_F(CommandsTest, ReplacingByTheSameTextAsksNothing) {
    load("ab Ab ab");
    answerer.dialogs = {Script{.searchText = "ab", .replaceText = "ab"}};
    commands.replace();
    EXPECT_EQ(text(), "ab Ab ab");
    EXPECT_EQ(answerer.events, QStringList({"dialog", "end"}));
    // Another letter case is another text: it asks.
    answerer.dialogs = {Script{.replaceText = "AB"}};
    answerer.confirms = {ConfirmAnswer::YesToAll};
    commands.replace();
    EXPECT_EQ(text(), "AB AB AB");
}

TEST_F(CommandsTest, SelectedOnly) {
    load("ab ab ab");
    // No selection: the whole text.
    answerer.dialogs = {Script{.searchText = "ab", .replaceText = "c", .selectedOnly = true}};
    answerer.confirms = {ConfirmAnswer::YesToAll};
    commands.replace();
    EXPECT_EQ(text(), "c c c");
    // Search again in the selection just found finds it again.
    load("ab ab ab");
    editorSearch.setSelection(3, 8);
    answerer.dialogs = {Script{.searchText = "ab"}};
    commands.find();
    EXPECT_EQ(selection(), sel(3, 5));
    commands.findAgain();
    EXPECT_EQ(selection(), sel(3, 5));
}

TEST_F(CommandsTest, TheFoundLineIsOnScreenForThePlacement) {
    QByteArray doc;
    for (int i = 0; i < 500; ++i) doc += "line\n";
    doc += "needle\n";
    load(doc);
    answerer.dialogs = {Script{.searchText = "needle", .replaceText = "x"}};
    answerer.confirms = {ConfirmAnswer::Yes};
    commands.replace();
    const search::ConfirmRequest& r = answerer.requests.at(0);
    const QRect visible(editor->viewport()->mapToGlobal(QPoint(0, 0)), editor->viewport()->size());
    EXPECT_TRUE(visible.contains(QPoint(r.x, r.y1))) << r.x << "," << r.y1;
}

TEST_F(CommandsTest, LongRunsReportProgressAndCancel) {
    QByteArray doc;
    while (doc.size() < 3 * search::EditorSearch::kBatchWindow) doc += "int x;\n";
    load(doc);
    editorSearch.setProgressDelay(0);
    answerer.cancelProgress = true;
    answerer.dialogs = {Script{.searchText = "int", .replaceText = "INT", .caseSensitive = true}};
    answerer.confirms = {ConfirmAnswer::YesToAll};
    commands.replace();
    EXPECT_EQ(answerer.events, QStringList({"dialog", "confirm", "progress", "end"}));
    const qsizetype replaced = text().count("INT");
    EXPECT_GT(replaced, 0);
    EXPECT_LT(replaced, doc.count("int"));
}

// A save trims the trailing blanks of the lines edited since the last one, and
// a replace run edits the lines it replaces in: every such line, whether Yes
// or Yes to all replaced it, in whichever batch, whatever the prompt's and the
// progress box's event loops ran meanwhile. Lines the run only passes keep
// what they had: their blanks, the mark of an edit before the run, a bookmark.
TEST_F(CommandsTest, ASaveAfterReplaceAllTrimsEveryLineTheRunRewrote) {
    const QByteArray blanks[] = {"  ", "\t", " \t "};
    const QByteArray gap = "/*" + QByteArray(search::EditorSearch::kBatchGap, '-') + "*/\n";
    const QByteArray comment = " /* a line without the searched text */";
    const int count = 25000;  // lines with the searched text: 1.7 MB, two batch windows
    editorSearch.setProgressDelay(0);
    answerer.spinEventLoop = true;
    for (bool backwards : {false, true}) {
        // The second occurrence the run meets is answered No.
        const int skipped = backwards ? count - 2 : 1;
        QByteArray doc, expected;
        for (int i = 0; i < count; ++i) {
            const QByteArray n = QByteArray::number(i), b = blanks[i % 3];
            doc += "int v" + n + ";" + b + "\n";
            expected += (i == skipped ? "int v" + n + ";" + b : "INT v" + n + ";") + "\n";
            doc += "x" + n + " = y;" + comment + b + "\n";
            // Typed in before the run: trimmed as well.
            expected += "x" + n + " = y;" + comment + (i == 2 ? "" : b) + "\n";
            if (i % 500 == 499) doc += gap, expected += gap;
        }
        ASSERT_GT(doc.size(), search::EditorSearch::kBatchWindow);
        load(doc);
        editorSearch.setCaretPos(doc.indexOf("\n", doc.indexOf("x2 =")));
        editor->replaceSelectionAsTyped("  ");
        editor->setCaret(1003, 1);
        editor->executeCommand(platform::EditorCommand::ecSetMarker0);
        answerer.events.clear();
        answerer.dialogs = {Script{.searchText = "int", .replaceText = "INT", .caseSensitive = true, .backwards = backwards}};
        answerer.confirms = {ConfirmAnswer::Yes, ConfirmAnswer::No, ConfirmAnswer::YesToAll};
        commands.replace();
        EXPECT_TRUE(answerer.events.contains("progress"));
        EXPECT_EQ(editor->bookmarkLine(0), 1002) << backwards;

        editor->prepareSave();
        const QByteArray result = text();
        int kept = 0, trimmed = 0;
        for (const QByteArray& line : result.split('\n'))
            if (line.startsWith("INT")) ++(platform::editrules::isBlank(line.back()) ? kept : trimmed);
        EXPECT_EQ(kept, 0) << trimmed << " rewritten lines trimmed; backwards " << backwards;
        EXPECT_TRUE(result == expected) << backwards;
    }
}
