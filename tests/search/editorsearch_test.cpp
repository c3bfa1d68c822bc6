// The editor's search-and-replace operation on a real editor: scope, caret,
// selection, prompts, batches, one undo step, edits made during a prompt.
#include "TempDir.h"
#include "platform/editor/CodeEditor.h"
#include "search/EditorSearch.h"
#include "platform/textfile/TextFile.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <deque>

using search::SearchOptionSet;
using search::ReplaceAction;
namespace P = platform;

namespace {

struct EditorSearchTest : ::testing::Test {
    P::CodeEditor editor;
    search::EditorSearch search{&editor};
    std::deque<ReplaceAction> answers;
    struct Prompt { int line, column; QByteArray selected; };
    std::vector<Prompt> prompts;
    std::function<void()> duringPrompt;

    EditorSearchTest() {
        editor.resize(600, 400);
        QObject::connect(&search, &search::EditorSearch::ReplaceText, [this](const QString&, const QString&, int line, int column, ReplaceAction& a) {
            prompts.push_back({line, column, selected()});
            if (duringPrompt) duringPrompt();
            ASSERT_FALSE(answers.empty()) << "unexpected prompt";
            a = answers.front();
            answers.pop_front();
        });
    }
    void load(const QByteArray& text, P::CodePage cp = P::CodePage::Utf8) { editor.loadText(text.constData(), text.size(), cp); }
    QByteArray text() { return QByteArray(editor.characterPointer(), editor.textLength()); }
    QByteArray selected() { return text().mid(search.selectionBegin(), search.selectionEnd() - search.selectionBegin()); }
    qsizetype caret() const { return editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
    std::pair<qsizetype, qsizetype> selection() const { return {search.selectionBegin(), search.selectionEnd()}; }
    void undo() { editor.SendScintilla(QsciScintillaBase::SCI_UNDO); }
    bool canUndo() const { return editor.SendScintilla(QsciScintillaBase::SCI_CANUNDO); }
};

constexpr SearchOptionSet kReplaceAll = search::Replace | search::ReplaceAll | search::Prompt;
using R = ReplaceAction;

}  // namespace

TEST_F(EditorSearchTest, SearchFromTheCaretCountsAnOccurrenceAtIt) {
    load("int a; int b;");
    search.setCaretPos(7);
    EXPECT_EQ(search.SearchReplace("int", "", {}), 1);
    EXPECT_EQ(selection(), std::make_pair(qsizetype(7), qsizetype(10)));
    EXPECT_EQ(caret(), 10);
    EXPECT_EQ(search.SearchReplace("int", "", {}), 0);  // nothing after the caret
    // Backward from the caret counts one ending at it; the caret goes to its start.
    search.setCaretPos(10);
    EXPECT_EQ(search.SearchReplace("int", "", search::Backwards), 1);
    EXPECT_EQ(caret(), 7);
    EXPECT_EQ(search.SearchReplace("int", "", search::Backwards), 1);
    EXPECT_EQ(selection(), std::make_pair(qsizetype(0), qsizetype(3)));
    EXPECT_EQ(caret(), 0);
}

TEST_F(EditorSearchTest, SearchFromTheCaretPassesOverTheSelectedOccurrenceOnly) {
    load("int a; int b;");
    struct Case {
        qsizetype anchor, caret;
        SearchOptionSet options;
        std::pair<qsizetype, qsizetype> found;
    } const cases[] = {
        {0, 3, search::Backwards | search::PassSelected, {-1, -1}},  // turning round at the first: none before it
        {3, 0, search::PassSelected, {7, 10}},  // found backwards, then forwards: the next one
        {7, 10, search::Backwards | search::PassSelected, {0, 3}},
        {12, 7, search::PassSelected, {7, 10}},  // a selection that is no occurrence: the one at the caret counts
        {3, 0, search::EntireScope | search::PassSelected, {0, 3}},  // from the top: the first, selected or not
        {3, 0, {}, {0, 3}},                      // without it the selected occurrence counts
    };
    for (const Case& c : cases) {
        search.setSelection(c.anchor, c.caret);
        const int found = search.SearchReplace("int", "", c.options);
        EXPECT_EQ(found, c.found.first < 0 ? 0 : 1) << c.anchor << "," << c.caret;
        if (found) EXPECT_EQ(selection(), c.found) << c.anchor << "," << c.caret;
    }
    // A replace run from the caret replaces the selected occurrence too.
    search.setSelection(10, 7);
    EXPECT_EQ(search.SearchReplace("int", "long", search::Replace | search::ReplaceAll), 1);
    EXPECT_EQ(text(), "int a; long b;");
}

TEST_F(EditorSearchTest, EntireScopeStartsAtTheTextsEnds) {
    load("int a; int b;");
    search.setCaretPos(5);
    EXPECT_EQ(search.SearchReplace("int", "", search::EntireScope), 1);
    EXPECT_EQ(selection(), std::make_pair(qsizetype(0), qsizetype(3)));
    search.setCaretPos(5);
    EXPECT_EQ(search.SearchReplace("int", "", search::EntireScope | search::Backwards), 1);
    EXPECT_EQ(selection(), std::make_pair(qsizetype(7), qsizetype(10)));
    EXPECT_EQ(search.SearchReplace("", "", search::EntireScope), 0);
}

TEST_F(EditorSearchTest, SelectionScope) {
    load("x1 x2 x3 x4");
    // From the selection's start (end when backward) whatever the caret and flags.
    search.setSelection(9, 3);
    EXPECT_EQ(search.SearchReplace("x", "", search::SelectedOnly), 1);
    EXPECT_EQ(selected(), "x");
    EXPECT_EQ(search.selectionBegin(), 3);
    search.setSelection(3, 9);
    EXPECT_EQ(search.SearchReplace("x", "", search::SelectedOnly | search::Backwards), 1);
    EXPECT_EQ(search.selectionBegin(), 6);
    // An empty selection: the whole text.
    search.setCaretPos(0);
    EXPECT_EQ(search.SearchReplace("x4", "", search::SelectedOnly), 1);
    // The selection just found is the scope: it finds itself again.
    EXPECT_EQ(search.SearchReplace("x4", "", search::SelectedOnly), 1);
    EXPECT_EQ(selected(), "x4");
}

TEST_F(EditorSearchTest, ReplaceWithPromptsIsOneUndoStep) {
    load("a x\nb x\n\tx x x");
    search.setCaretPos(0);
    answers = {R::raReplace, R::raSkip, R::raReplaceAll};
    EXPECT_EQ(search.SearchReplace("x", "YY", kReplaceAll | search::EntireScope), 5);
    EXPECT_EQ(text(), "a YY\nb x\n\tYY YY YY");
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].line, 1);
    EXPECT_EQ(prompts[0].column, 3);
    EXPECT_EQ(prompts[2].line, 3);
    EXPECT_EQ(prompts[2].column, 9);  // after a tab of 8
    for (const auto& p : prompts) EXPECT_EQ(p.selected, "x");
    // The last replacement is selected, caret at its end.
    EXPECT_EQ(selected(), "YY");
    EXPECT_EQ(caret(), text().size());
    undo();
    EXPECT_EQ(text(), "a x\nb x\n\tx x x");
    EXPECT_FALSE(canUndo());
}

TEST_F(EditorSearchTest, CancelKeepsWhatWasReplaced) {
    load("x x x");
    answers = {R::raReplace, R::raCancel};
    EXPECT_EQ(search.SearchReplace("x", "y", kReplaceAll | search::EntireScope), 2);
    EXPECT_EQ(text(), "y x x");
    // Cancel at the first prompt: a visited occurrence, nothing replaced, no undo step.
    load("x x x");
    answers = {R::raCancel};
    EXPECT_EQ(search.SearchReplace("x", "y", kReplaceAll | search::EntireScope), 1);
    EXPECT_EQ(text(), "x x x");
    EXPECT_FALSE(canUndo());
    EXPECT_FALSE(editor.isModified());
}

TEST_F(EditorSearchTest, BackwardYesToAllEndsAtTheFirstOccurrence) {
    load("ab ab ab ab");
    answers = {R::raSkip, R::raReplaceAll};
    EXPECT_EQ(search.SearchReplace("ab", "c", kReplaceAll | search::EntireScope | search::Backwards), 4);
    EXPECT_EQ(text(), "c c c ab");
    EXPECT_EQ(selection(), std::make_pair(qsizetype(0), qsizetype(1)));
    EXPECT_EQ(caret(), 0);
}

TEST_F(EditorSearchTest, SelectionScopeFollowsGrowingAndShrinkingReplacements) {
    for (const QByteArray& rep : {QByteArray("abcdef"), QByteArray("")}) {
        for (bool prompt : {true, false}) {
            load("ab ab ab|ab");
            search.setSelection(0, 8);
            answers = {R::raReplace, R::raReplace, R::raReplace};
            const SearchOptionSet o = search::Replace | search::ReplaceAll | search::SelectedOnly | (prompt ? search::Prompt : SearchOptionSet());
            EXPECT_EQ(search.SearchReplace("ab", rep, o), 3);
            EXPECT_EQ(text(), rep + " " + rep + " " + rep + "|ab") << rep.constData() << prompt;
            answers.clear();
        }
    }
}

TEST_F(EditorSearchTest, ReplacementIsInsertedAsTypedAndSavedWithTheDocumentsBreaks) {
    load("a-b\r\nc\r\n");
    EXPECT_EQ(search.SearchReplace("-", "\n", search::Replace | search::ReplaceAll | search::EntireScope), 1);
    EXPECT_EQ(text(), "a\nb\r\nc\r\n");
    // An occurrence across a line break joins the lines.
    EXPECT_EQ(search.SearchReplace("b\r\nc", "bc", search::Replace | search::ReplaceAll | search::EntireScope), 1);
    EXPECT_EQ(text(), "a\nbc\r\n");
    TempDir dir;
    P::saveTextFile(dir.path("out.txt"), editor.characterPointer(), size_t(editor.textLength()), true);
    QFile f(dir.path("out.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "a\r\nbc\r\n");
}

TEST_F(EditorSearchTest, CodePagesAndNulBytes) {
    // A Windows-1252 document is held as UTF-8 in the editor.
    load(QByteArray("\xC4rger \xE4rger \0 \xE4", 16), P::CodePage::Windows1252);
    EXPECT_EQ(search.SearchReplace(QString::fromUtf8("ä"), QString::fromUtf8("ö"), search::Replace | search::ReplaceAll | search::EntireScope), 3);
    EXPECT_EQ(text(), QByteArray("\xC3\xB6rger \xC3\xB6rger \0 \xC3\xB6", 19));
    load(QByteArray("\xC3\x84rger \0 \xC3\xA4", 11));
    EXPECT_EQ(search.SearchReplace(QString::fromUtf8("Ä"), "e", search::Replace | search::ReplaceAll | search::EntireScope | search::MatchCase), 1);
    EXPECT_EQ(text(), QByteArray("erger \0 \xC3\xA4", 10));
}

TEST_F(EditorSearchTest, EditsDuringAPromptMoveTheOccurrence) {
    // The prompt's event loop runs the editor's queued work; moving the caret
    // from line to line changes no text.
    editor.show();
    load("a x\nb x\n");
    duringPrompt = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    answers = {R::raReplace, R::raReplace};
    EXPECT_EQ(search.SearchReplace("x", "", kReplaceAll | search::EntireScope), 2);
    EXPECT_EQ(text(), "a \nb \n");
    // Someone inserts before the occurrence during the prompt.
    load("x y x");
    duringPrompt = [this] {
        duringPrompt = nullptr;
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "zz ");
    };
    answers = {R::raReplace, R::raReplace};
    EXPECT_EQ(search.SearchReplace("x", "X", kReplaceAll | search::EntireScope), 2);
    EXPECT_EQ(text(), "zz X y X");
    // ... or deletes it: nothing the user did not see is replaced.
    load("x y x");
    duringPrompt = [this] {
        duringPrompt = nullptr;
        editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 1L);
    };
    answers = {R::raReplace, R::raReplace};
    EXPECT_EQ(search.SearchReplace("x", "X", kReplaceAll | search::EntireScope), 2);
    EXPECT_EQ(text(), " y X");
}

TEST_F(EditorSearchTest, BatchesMatchAPlainReplaceBothWays) {
    // Several batch windows, clusters of near occurrences and wide gaps.
    QByteArray doc;
    for (int i = 0; doc.size() < 3 * search::EditorSearch::kBatchWindow; ++i) {
        doc += "int x" + QByteArray::number(i) + ";\n";
        if (i % 997 == 0) doc += QByteArray(search::EditorSearch::kBatchGap + 10, ' ');
    }
    QByteArray expected = doc;
    expected.replace("int", "long");
    const auto occurrences = int(doc.count("int"));
    for (bool backwards : {false, true}) {
        load(doc);
        answers = {R::raReplaceAll};
        SearchOptionSet o = kReplaceAll | search::EntireScope | search::MatchCase;
        if (backwards) o |= search::Backwards;
        EXPECT_EQ(search.SearchReplace("int", "long", o), occurrences);
        EXPECT_TRUE(text() == expected) << backwards;
        EXPECT_EQ(selected(), "long");
        EXPECT_EQ(caret(), backwards ? 0 : expected.lastIndexOf("long") + 4);
        undo();
        EXPECT_TRUE(text() == doc);
        EXPECT_FALSE(canUndo());
    }
}

TEST_F(EditorSearchTest, ProgressCanCancelABatch) {
    QByteArray doc;
    while (doc.size() < 3 * search::EditorSearch::kBatchWindow) doc += "int x;\n";
    load(doc);
    search.setProgressDelay(0);
    std::vector<std::pair<qint64, qint64>> reports;
    QObject::connect(&search, &search::EditorSearch::Progress, [&](qint64 done, qint64 total, bool& cancel) {
        reports.push_back({done, total});
        cancel = true;
    });
    const int n = search.SearchReplace("int", "INT", search::Replace | search::ReplaceAll | search::EntireScope | search::MatchCase);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_GT(reports[0].first, 0);
    EXPECT_EQ(reports[0].second, doc.size());
    // What was replaced before the cancel stays, as one undo step.
    EXPECT_GT(n, 0);
    EXPECT_LT(n, int(doc.count("int")));
    EXPECT_EQ(text().count("INT"), n);
    undo();
    EXPECT_TRUE(text() == doc);
}
