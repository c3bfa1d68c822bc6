// The editor control: key table, typing rules, events, big texts.
#include "platform/editor/CodeEditor.h"
#include "highlight/HighlighterLexer.h"
#include "highlight/Languages.h"
#include "highlight/SourceHighlighter.h"
#include "platform/textfile/FileName.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using platform::CodeEditor;
using platform::CodePage;
using platform::EditorCommand;

namespace {

struct EditorFixture : ::testing::Test {
    CodeEditor editor;
    EditorFixture() {
        highlight::installHighlighterLexer(editor);
        editor.resize(600, 400);
        editor.show();
        QApplication::processEvents();
    }
    void load(const QByteArray& text) { editor.loadText(text.constData(), text.size(), CodePage::Utf8); }
    QByteArray text() { return QByteArray(editor.characterPointer(), editor.textLength()); }
    void keys(const QString& s) {
        QTest::keyClicks(&editor, s);
        QApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(&editor, k, m);
        QApplication::processEvents();
    }
};

TEST(KeyTable, HasTheEightyThreeBindingsOnce) {
    const auto& table = platform::defaultKeyBindings();
    EXPECT_EQ(table.size(), 83u);
    std::set<int> keys;
    for (const auto& b : table) keys.insert(b.key.toCombined());
    EXPECT_EQ(keys.size(), table.size()) << "a key is bound twice";
}

TEST_F(EditorFixture, ChangeFollowsEditsUndoAndRedoButNotLoading) {
    QSignalSpy changes(&editor, &CodeEditor::Change);
    load("first line\n");
    editor.clearText();
    load("first line\n");
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);

    for (QChar c : QStringLiteral("abc")) keys(c);  // each keystroke in its own event-loop turn
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(text(), QByteArray("abcfirst line\n"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(text(), QByteArray("first line\n")) << "typing is undone as one group";
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(text(), QByteArray("abcfirst line\n"));
    key(Qt::Key_Backspace, Qt::AltModifier);  // Alt+Backspace undoes too
    EXPECT_EQ(text(), QByteArray("first line\n"));
}

TEST_F(EditorFixture, TheChangedSpanAndTheBytesAroundItGiveTheNewText) {
    // What recovery rebuilds the text from: the old text's unchanged head and
    // tail around the new bytes the span names.
    load("alpha\nbeta\ngamma\n");
    editor.takeChangeSpan();
    const std::function<void()> edits[] = {
        [&] { keys("xy"); },
        [&] { editor.setCaret(3, 3); keys("Z"); key(Qt::Key_Backspace); key(Qt::Key_Backspace); },
        [&] { key(Qt::Key_Z, Qt::ControlModifier); },
        [&] { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
        [&] { editor.setCaret(1, 1); key(Qt::Key_Delete); editor.setCaret(3, 1); keys("end"); },
        [] {},
    };
    for (const auto& edit : edits) {
        const QByteArray before = text();
        edit();
        const CodeEditor::ChangeSpan span = editor.takeChangeSpan();
        const QByteArray after = text();
        if (!span.changed) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_LE(span.head + span.tail, std::min(before.size(), after.size()));
        EXPECT_EQ(before.left(span.head) + editor.textRange(span.head, after.size() - span.tail) + before.right(span.tail),
                  after);
    }
    EXPECT_EQ(editor.textRange(0, editor.textLength()), text()) << "the whole text, the gap anywhere";
}

TEST_F(EditorFixture, PendingChangeCanBeFlushedWithinTheSameTurn) {
    QSignalSpy changes(&editor, &CodeEditor::Change);
    editor.insert(QStringLiteral("x"));
    EXPECT_EQ(changes.count(), 0);
    editor.flushPendingChange();
    EXPECT_EQ(changes.count(), 1);
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(EditorFixture, LoadTakesEveryByteAndEmptiesUndo) {
    const QByteArray bytes("a\0b\r\xc3\xbf\n", 7);
    editor.loadText(bytes.constData(), bytes.size(), CodePage::Utf8);
    EXPECT_EQ(text(), bytes);
    EXPECT_EQ(editor.fileCodePage(), CodePage::Utf8);
    EXPECT_FALSE(editor.isUndoAvailable());
    EXPECT_EQ(editor.caretLine(), 1);
    EXPECT_EQ(editor.caretColumn(), 1);
    // A Windows-1252 text is held as the UTF-8 of its characters, the bytes
    // without one as the C1 controls of the same number.
    editor.loadText("a\0\x80\x81\x9d\xff", 6, CodePage::Windows1252);
    EXPECT_EQ(text(), QByteArray("a\0\xe2\x82\xac\xc2\x81\xc2\x9d\xc3\xbf", 11));
    EXPECT_EQ(editor.fileCodePage(), CodePage::Windows1252);
}

// Windows-1252 keeps typographic characters at 0x80..0x9F that Latin-1 lacks:
// the editor holds them as the characters they are, so they show, type,
// paste and copy as themselves.
TEST_F(EditorFixture, WindowsCodePageTypesAndCopiesItsOwnCharacters) {
    const auto type = [&](const char* utf8) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(utf8));
        QApplication::sendEvent(&editor, &press);
        QApplication::processEvents();
    };
    editor.loadText("ab\n", 3, CodePage::Windows1252);
    type("€");
    type("é");
    type("™");
    EXPECT_EQ(QString::fromUtf8(text()), QString::fromUtf8("€é™ab\n"));
    key(Qt::Key_Insert);
    type("“");
    EXPECT_EQ(QString::fromUtf8(text()), QString::fromUtf8("€é™“b\n")) << "overwrite replaces one character";
    key(Qt::Key_Insert);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QString::fromUtf8(text()), QString::fromUtf8("€é™ab\n")) << "one undo step";

    editor.executeCommand(EditorCommand::ecSelectAll);
    editor.executeCommand(EditorCommand::ecCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("€é™ab\n"));
    QApplication::clipboard()->setText(QString::fromUtf8("—x„"));
    editor.executeCommand(EditorCommand::ecPaste);
    EXPECT_EQ(QString::fromUtf8(text()), QString::fromUtf8("—x„"));

    key(Qt::Key_End);  // beyond the line end, as any character would
    key(Qt::Key_Right);
    type("…");
    EXPECT_EQ(QString::fromUtf8(text()), QString::fromUtf8("—x„ …"));
    EXPECT_EQ(editor.caretColumn(), 6) << "a character is one column";
}

TEST_F(EditorFixture, EnterKeepsIndentAndTrimsTheLineLeftBehind) {
    editor.setCrLf(false);
    load("    foo   ");
    editor.setCaret(1, 11);
    key(Qt::Key_Return);
    EXPECT_EQ(text(), QByteArray("    foo\n    "));
    EXPECT_EQ(editor.caretLine(), 2);
    EXPECT_EQ(editor.caretColumn(), 5);
    editor.setCrLf(true);
    key(Qt::Key_M, Qt::ControlModifier);  // Ctrl+M breaks the line too
    EXPECT_EQ(text(), QByteArray("    foo\n\r\n    "));
}

TEST_F(EditorFixture, SmartTabsUseTheWordStartsOfTheLineAbove) {
    load("int  main(void)  x\n");
    editor.setCaret(2, 1);
    key(Qt::Key_Tab);
    EXPECT_EQ(editor.caretColumn(), 6);
    key(Qt::Key_Tab);
    EXPECT_EQ(editor.caretColumn(), 18);
    key(Qt::Key_Tab);  // nothing further above: the next tab stop
    EXPECT_EQ(editor.caretColumn(), 25);
    EXPECT_FALSE(text().contains('\t')) << "tabs are inserted as blanks";
}

// make needs a tab character before a rule's commands: in a makefile Tab
// types one, and Ctrl+Tab types one in any file.
TEST_F(EditorFixture, TabCharactersForMakefilesAndCtrlTab) {
    load("all:\n");
    editor.setCaret(2, 1);
    key(Qt::Key_Tab, Qt::ControlModifier);
    keys("cc");
    EXPECT_EQ(text(), QByteArray("all:\n\tcc"));

    editor.setTabTypesCharacter(true);
    load("all:\n  x\n");
    editor.setCaret(3, 1);
    key(Qt::Key_Tab);
    keys("cc");
    EXPECT_EQ(text(), QByteArray("all:\n  x\n\tcc"));
    editor.setCaret(3, 15);  // beyond the line end: the blanks up to the caret, then the tab
    key(Qt::Key_Tab);
    EXPECT_EQ(text(), QByteArray("all:\n  x\n\tcc    \t"));
    editor.undo();
    EXPECT_EQ(text(), QByteArray("all:\n  x\n\tcc")) << "one undo step";
}

TEST_F(EditorFixture, BackspaceInIndentGoesBackOneLevel) {
    load("a\n    b\n\n        c\n");
    editor.setCaret(4, 9);
    key(Qt::Key_Backspace);
    EXPECT_EQ(editor.caretColumn(), 5);
    key(Qt::Key_Backspace);
    EXPECT_EQ(editor.caretColumn(), 1);
    EXPECT_EQ(text(), QByteArray("a\n    b\n\nc\n"));
}

TEST_F(EditorFixture, CaretMayStandBeyondTheLineEnd) {
    load("ab\nlonger line\n");
    key(Qt::Key_End);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(editor.caretColumn(), 5);
    keys("x");
    EXPECT_EQ(text(), QByteArray("ab  x\nlonger line\n"));
}

// Moving the caret never changes the text; a save takes the edited lines
// without their trailing blanks, and only those.
TEST_F(EditorFixture, EditedLinesLoseTrailingBlanksWhenSavedNotWhenLeft) {
    load("one\ntwo  \nthree\n");
    key(Qt::Key_End);
    keys("  ");
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_End);
    keys("x ");
    QApplication::processEvents();
    EXPECT_EQ(text(), QByteArray("one  \ntwo  \nthreex \n"));
    editor.prepareSave();
    EXPECT_EQ(text(), QByteArray("one\ntwo  \nthreex\n")) << "the untouched line keeps its blanks";
    EXPECT_EQ(editor.caretColumn(), 8);
    keys("y");
    EXPECT_EQ(text(), QByteArray("one\ntwo  \nthreex y\n")) << "typing goes on where the caret stood";
}

TEST_F(EditorFixture, UndoAcrossLinesKeepsTheRedoHistory) {
    load("keep  \nnext\n");
    key(Qt::Key_End);
    keys("x");
    key(Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(text(), QByteArray("keep  x\nnext\n"));
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(text(), QByteArray("keep  \nnext\n")) << "undo restores the blanks as they were";
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), QByteArray("keep  x\nnext\n"));
}

TEST_F(EditorFixture, BookmarksSetJumpAndToggle) {
    load("l1\nl2\nl3\nl4\n");
    editor.setCaret(3, 2);
    key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.bookmarkLine(3), 2);
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(editor.caretLine(), 3);
    EXPECT_EQ(editor.caretColumn(), 2);
    key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);  // again on its line: removed
    EXPECT_EQ(editor.bookmarkLine(3), -1);
}

TEST_F(EditorFixture, EditingKeysOfTheTable) {
    struct Case {
        const char* before;
        int line, column;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* after;
    };
    const Case cases[] = {
        {"one two\nnext\n", 1, 1, Qt::Key_Y, Qt::ControlModifier, "next\n"},
        {"one two\nnext\n", 1, 4, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier, "one\nnext\n"},
        {"one two\n", 1, 1, Qt::Key_T, Qt::ControlModifier, "two\n"},
        {"one two\n", 1, 8, Qt::Key_Backspace, Qt::ControlModifier, "one \n"},
        {"one\n", 1, 2, Qt::Key_N, Qt::ControlModifier, "o\nne\n"},
        {"a\nb\n", 1, 1, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, "  a\nb\n"},
        {"   a\n", 1, 1, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier, " a\n"},
        {"abc\n", 1, 2, Qt::Key_Delete, Qt::NoModifier, "ac\n"},
    };
    for (const Case& c : cases) {
        load(c.before);
        editor.setCaret(c.line, c.column);
        key(c.key, c.mods);
        EXPECT_EQ(text(), QByteArray(c.after)) << c.before << " key " << c.key;
    }
}

TEST_F(EditorFixture, InsertKeyTogglesTheModeAndReportsIt) {
    QSignalSpy status(&editor, &CodeEditor::StatusChanged);
    EXPECT_TRUE(editor.insertMode());
    key(Qt::Key_Insert);
    EXPECT_FALSE(editor.insertMode());
    ASSERT_GE(status.count(), 1);
    const auto changes = status.last().at(0).value<CodeEditor::StatusChanges>();
    EXPECT_TRUE(changes.testFlag(CodeEditor::scInsertMode));
    load("abc\n");
    keys("X");
    EXPECT_EQ(text(), QByteArray("Xbc\n"));
}

TEST_F(EditorFixture, StatusReportsCaretMoves) {
    load("abc\ndef\n");
    QSignalSpy status(&editor, &CodeEditor::StatusChanged);
    key(Qt::Key_Down);
    ASSERT_GE(status.count(), 1);
    const auto changes = status.last().at(0).value<CodeEditor::StatusChanges>();
    EXPECT_TRUE(changes.testFlag(CodeEditor::scCaretY));
    EXPECT_EQ(editor.caretLine(), 2);
}

TEST_F(EditorFixture, DroppedFilesRaiseTheDropEvent) {
    QSignalSpy drops(&editor, &CodeEditor::DropFiles);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c.txt")});
    // A file manager offering a move gets a copy back, so it never deletes the source.
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(editor.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(editor.viewport(), &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    ASSERT_EQ(drops.count(), 1);
    EXPECT_EQ(drops[0][1].toStringList(), (QStringList{"/tmp/a b.txt", "/tmp/c.txt"}));

    QDropEvent moveOnly(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &moveOnly);
    EXPECT_FALSE(moveOnly.isAccepted()) << "a drop that can only move is refused";
    EXPECT_EQ(drops.count(), 1);
}

TEST_F(EditorFixture, DroppedNamesAreTheBytesTheFileManagerSent) {
    // A file manager sends names percent-encoded byte by byte; a Latin-1
    // "café" is not UTF-8 and must still name its own file.
    QSignalSpy drops(&editor, &CodeEditor::DropFiles);
    QMimeData mime;
    mime.setData("text/uri-list", "file:///tmp/caf%E9.c\r\nfile:///tmp/caf%C3%A9%20b.c\r\n");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &drop);
    ASSERT_EQ(drops.count(), 1);
    const QStringList files = drops[0][1].toStringList();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(platform::fileNameBytes(files[0]), "/tmp/caf\xe9.c");
    EXPECT_EQ(files[1], QStringLiteral("/tmp/café b.c"));
}

// A long-lined file leaves no horizontal scroll range behind for the next one.
TEST_F(EditorFixture, ScrollWidthStartsAfreshOnLoad) {
    editor.show();
    load(QByteArray(5000, 'x') + "\n");
    QApplication::processEvents();
    const long wide = editor.SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH);
    load("short\n");
    QApplication::processEvents();
    EXPECT_LT(editor.SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH), wide / 10);
    editor.clearText();
    EXPECT_LE(editor.SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH), 1);
}

TEST_F(EditorFixture, GutterCanBeHidden) {
    EXPECT_TRUE(editor.gutterVisible());
    EXPECT_GE(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 20);
    editor.setGutterVisible(false);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 0);
}

}  // namespace

namespace {

TEST_F(EditorFixture, LoadDroppedBeforeItsCommitLeavesTheTextAsItWas) {
    load("before\n");
    keys("x");
    {
        const auto pending = editor.beginLoad();
        pending->begin(6);
        pending->append("after\n", 6);
        // A read that fails halfway drops its load here.
    }
    EXPECT_EQ(text(), QByteArray("xbefore\n"));
    EXPECT_TRUE(editor.isUndoAvailable());
    const auto done = editor.beginLoad();
    done->begin(3);
    done->append("new", 3);
    done->begin(5);  // read again from the start
    done->append("again", 5);
    editor.commitLoad(*done, CodePage::Windows1252);
    EXPECT_EQ(text(), QByteArray("again"));
    EXPECT_FALSE(editor.isUndoAvailable());
    EXPECT_EQ(editor.fileCodePage(), CodePage::Windows1252);
    keys("y");
    EXPECT_EQ(text(), QByteArray("yagain")) << "the new document takes typing";
}

// A long line (minified JavaScript) is laid out only around what is shown,
// but its text is never hidden where the user works: wherever the caret goes
// on it, the caret and the text around it are drawn, what is typed there
// shows at once, and every edit reaches the whole line. With and without a
// highlighter.
TEST_F(EditorFixture, LongLinesShowTheTextAroundTheCaret) {
    const long window = long(highlight::HighlighterLexer::kShownLineBytes);
    QByteArray longLine;
    while (longLine.size() < qsizetype(highlight::HighlighterLexer::kWholeLineBytes) + 50000)
        longLine += "\xc3\xa4\tvar w" + QByteArray::number(longLine.size()) + "=f(x); ";
    const QByteArray doc = "short\n" + longLine + "\nlast\n";
    const long lineStart = 6;
    const auto styleAt = [&](long pos) { return int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)) & 0xFF; };
    const auto xAt = [&](long pos) { return long(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)); };
    const auto paint = [&] {
        editor.repaint();
        QApplication::processEvents();
    };
    // The caret is on screen, and the bytes before and behind it take room there.
    const auto expectDrawnAroundCaret = [&](const std::string& where) {
        paint();
        const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long lineEnd = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1);
        const long before = std::max(lineStart, caret - 20), behind = std::min(lineEnd, caret + 20);
        for (long pos = before; pos < behind; ++pos)
            ASSERT_NE(styleAt(pos), highlight::HighlighterLexer::kHiddenStyle) << where << ": hidden at " << pos - lineStart;
        const long textLeft = xAt(0) + editor.xOffset();  // where the text area starts
        EXPECT_GE(xAt(before), textLeft) << where << ": the text before the caret is on screen";
        EXPECT_LE(xAt(behind), editor.viewport()->width()) << where << ": the text behind the caret is on screen";
        if (before < caret) EXPECT_LT(xAt(before), xAt(caret)) << where << ": the text before the caret takes room";
        if (behind > caret) EXPECT_LT(xAt(caret), xAt(behind)) << where << ": the text behind the caret takes room";
    };
    highlight::SourceHighlighter js(highlight::javaScriptLanguage());
    for (highlight::Highlighter* h : {static_cast<highlight::Highlighter*>(nullptr), static_cast<highlight::Highlighter*>(&js)}) {
        const std::string with = h ? "highlighted" : "plain";
        highlight::setHighlighter(editor, h);
        load(doc);
        paint();
        EXPECT_NE(styleAt(lineStart + 10), highlight::HighlighterLexer::kHiddenStyle) << with;
        EXPECT_EQ(styleAt(lineStart + 2 * window), highlight::HighlighterLexer::kHiddenStyle) << with << ": laid out lazily";
        EXPECT_NE(styleAt(lineStart + longLine.size() + 2), highlight::HighlighterLexer::kHiddenStyle) << with << ": the next line shows";
        QByteArray expected = doc;

        // Typing at the end of the line: what is typed and what stands before it show.
        editor.setCaret(2, 1);
        editor.executeCommand(EditorCommand::ecLineEnd);
        expectDrawnAroundCaret(with + ", at the end");
        keys("XYZ");
        expected.insert(lineStart + longLine.size(), "XYZ");
        expectDrawnAroundCaret(with + ", typed at the end");
        const long z = lineStart + longLine.size() + 2;
        EXPECT_LT(xAt(z - 2), xAt(z)) << with << ": the typed letters take room";

        // In the middle, then back at the start: the window follows the caret.
        const long middle = lineStart + long(longLine.indexOf(' ', longLine.size() / 2));
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, middle);
        expectDrawnAroundCaret(with + ", in the middle");
        keys("M");
        expected.insert(middle, "M");
        expectDrawnAroundCaret(with + ", typed in the middle");
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        expected.remove(middle - 1, 2);
        expectDrawnAroundCaret(with + ", deleted in the middle");
        editor.executeCommand(EditorCommand::ecLineStart);
        expectDrawnAroundCaret(with + ", back at the start");
        keys("A");
        expected.insert(lineStart, "A");
        expectDrawnAroundCaret(with + ", typed at the start");
        EXPECT_EQ(styleAt(lineStart + 2 * window), highlight::HighlighterLexer::kHiddenStyle) << with << ": away from the caret again";
        EXPECT_TRUE(text() == expected) << with;

        // The column counts characters and tab stops, as the editor's own count does.
        editor.executeCommand(EditorCommand::ecLineEnd);
        const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1);
        EXPECT_EQ(editor.caretColumn() - 1, int(editor.SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, end))) << with;
        while (editor.isUndoAvailable()) editor.undo();
        EXPECT_TRUE(text() == doc) << with << ": every edit undoes";
        expectDrawnAroundCaret(with + ", undone");
    }
    highlight::setHighlighter(editor, nullptr);
}

// A line up to kWholeLineBytes (a minified script of 50 KB) shows whole,
// wherever the caret stands: scrolling alone reaches all of it.
TEST_F(EditorFixture, LinesUpToTheLimitShowWhole) {
    highlight::SourceHighlighter js(highlight::javaScriptLanguage());
    for (const qsizetype size : {qsizetype(50000), qsizetype(highlight::HighlighterLexer::kWholeLineBytes)}) {
        for (highlight::Highlighter* h : {static_cast<highlight::Highlighter*>(nullptr), static_cast<highlight::Highlighter*>(&js)}) {
            highlight::setHighlighter(editor, h);
            const QByteArray line(size, 'x');
            load("short\n" + line + "\n");
            for (const bool onTheLine : {false, true}) {
                editor.setCaret(onTheLine ? 2 : 1, 1);
                if (onTheLine) editor.executeCommand(EditorCommand::ecLineEnd);
                editor.repaint();
                QApplication::processEvents();
                for (long pos = 6; pos < 6 + line.size(); pos += 997)
                    ASSERT_NE(int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)) & 0xFF,
                              highlight::HighlighterLexer::kHiddenStyle)
                        << size << (h ? " highlighted" : " plain") << " at " << pos;
            }
        }
    }
    highlight::setHighlighter(editor, nullptr);
}

// A long line's hidden tail still hands its state on: a comment opened
// there goes on in the lines below, also when the line ends the text and a
// line is added behind it later, and when the line is typed in.
TEST_F(EditorFixture, AHiddenTailHandsItsStateOnToTheLinesBelow) {
    highlight::SourceHighlighter cpp(highlight::cppLanguage());
    highlight::setHighlighter(editor, &cpp);
    QByteArray longLine = "/* shown */ int a;";
    while (longLine.size() < qsizetype(highlight::HighlighterLexer::kWholeLineBytes) * 2) longLine += " int b = 1;";
    longLine += " /* opened in the tail";
    const auto styleAt = [&](long pos) { return int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)) & 0xFF; };
    const auto paint = [&] {
        editor.repaint();
        QApplication::processEvents();
    };
    for (const QByteArray behind : {"\nint c;\n", "\n", ""}) {
        const QByteArray doc = longLine + behind;
        load(doc);
        paint();
        const int comment = styleAt(1);
        ASSERT_NE(comment, styleAt(long(doc.indexOf("int a"))));
        // Typed in the long line's shown part, then on a line of its own at the end.
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(longLine.indexOf("int a")));
        paint();
        keys("x");
        paint();
        editor.executeCommand(EditorCommand::ecEditorBottom);
        if (behind.isEmpty()) key(Qt::Key_Return);
        keys("int d;");
        paint();
        const std::string what = "behind: " + QByteArray(behind).replace('\n', "\\n").toStdString();
        EXPECT_EQ(styleAt(long(text().lastIndexOf("int d"))), comment) << what;
        if (behind.contains("int c")) {
            EXPECT_EQ(styleAt(long(text().indexOf("int c"))), comment) << what;
        }
    }
    highlight::setHighlighter(editor, nullptr);
}

// Jumping to the end of a big highlighted file lexes the screen, not the
// file; the lines above it follow in the background and put it right.
TEST_F(EditorFixture, JumpFarBelowStylesTheScreenAtOnceAndTheRestInTheBackground) {
    highlight::SourceHighlighter cpp(highlight::cppLanguage());
    QByteArray doc = "/* a comment that goes on\n";
    for (int i = 0; i < 60000; ++i) doc += "int x = 1;\n";
    load(doc);
    highlight::setHighlighter(editor, &cpp);
    editor.repaint();
    QApplication::processEvents();
    const auto styleAt = [&](long pos) { return int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)) & 0xFF; };
    const int comment = styleAt(0);
    highlight::highlighterLexerOf(editor)->linesLexed = 0;
    editor.executeCommand(EditorCommand::ecEditorBottom);
    editor.repaint();
    EXPECT_LT(highlight::highlighterLexerOf(editor)->linesLexed, 5000) << "the screen only";
    const long last = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 60000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) > last; }, 20000));
    EXPECT_EQ(styleAt(last), comment) << "still inside the comment opened in line 1";
    EXPECT_EQ(styleAt(doc.size() / 2), comment);
    highlight::setHighlighter(editor, nullptr);
}

// Plain text shows in the editor's fixed-width font from the start, not only
// after a highlighted file; the highlighters' styles use the same font.
TEST(EditorFont, PlainTextIsFixedWidthFromTheStart) {
    CodeEditor editor;
    highlight::installHighlighterLexer(editor);
    editor.resize(400, 200);
    editor.show();
    QApplication::processEvents();
    const auto fontOfStyle = [&](int style) {
        char name[256] = {};
        editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, static_cast<unsigned long>(style), name);
        return QString::fromUtf8(name);
    };
    const auto widthOf = [&](const char* text) {
        return editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, 0UL, text);
    };
    const auto expectFixedWidth = [&](const char* when) {
        const QString family = fontOfStyle(0);
        EXPECT_TRUE(QFontInfo(QFont(family)).fixedPitch()) << when << ": " << family.toStdString();
        EXPECT_EQ(widthOf("iiiiiiiiii"), widthOf("MMMMMMMMMM")) << when;
        EXPECT_EQ(family.toStdString(), fontOfStyle(QsciScintillaBase::STYLE_DEFAULT).toStdString()) << when;
    };
    expectFixedWidth("a fresh editor");
    highlight::SourceHighlighter cpp(highlight::cppLanguage());
    const QString before = fontOfStyle(0);
    highlight::setHighlighter(editor, &cpp);
    expectFixedWidth("highlighted");
    highlight::setHighlighter(editor, nullptr);
    expectFixedWidth("plain again");
    EXPECT_EQ(fontOfStyle(0).toStdString(), before.toStdString()) << "one font before and after";
}

// After the text was replaced (a reload) the caret and the view go back:
// the same line and column where the text still has them, else the nearest.
TEST_F(EditorFixture, TheViewPlaceComesBackAfterTheTextWasReplaced) {
    QByteArray doc;
    for (int i = 1; i <= 300; ++i) doc += "line " + QByteArray::number(i) + " with some words on it\n";
    load(doc);
    editor.setCaret(150, 8);
    editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 130);
    editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 30);
    QApplication::processEvents();
    const int top = editor.topLine(), x = editor.xOffset();
    ASSERT_EQ(top, 130);
    load(doc + "appended\n");
    ASSERT_EQ(editor.caretLine(), 1) << "a load starts at the top";
    editor.restoreView(150, 8, top, x);
    QApplication::processEvents();
    EXPECT_EQ(editor.caretLine(), 150);
    EXPECT_EQ(editor.caretColumn(), 8);
    EXPECT_EQ(editor.topLine(), 130);
    EXPECT_EQ(editor.xOffset(), 30);

    load("one\nab\n");
    editor.restoreView(2, 8, 0, 0);
    EXPECT_EQ(editor.caretLine(), 2);
    EXPECT_EQ(editor.caretColumn(), 3) << "the line's end where the column is gone";
    editor.restoreView(150, 2, 130, 0);
    EXPECT_EQ(editor.caretLine(), 3) << "the last line where the line is gone";
    EXPECT_EQ(editor.caretColumn(), 1);
}

// Dragging the vertical scroll bar's thumb shows a hint with the number of
// the line that is on top; letting go takes it away.
TEST_F(EditorFixture, DraggingTheThumbShowsTheTopLine) {
    QByteArray doc;
    for (int i = 1; i <= 500; ++i) doc += "line " + QByteArray::number(i) + "\n";
    load(doc);
    QApplication::processEvents();
    QScrollBar* bar = editor.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setSliderDown(true);
    EXPECT_TRUE(QToolTip::isVisible()) << "shown as the thumb is taken";
    EXPECT_EQ(QToolTip::text().toStdString(), "1");
    bar->setSliderPosition(200);
    QApplication::processEvents();
    EXPECT_EQ(QToolTip::text().toStdString(), "201");
    EXPECT_EQ(editor.topLine(), 200) << "the view follows the thumb";
    bar->setSliderPosition(42);
    EXPECT_EQ(QToolTip::text().toStdString(), "43");
    bar->setSliderDown(false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) << "gone when the thumb is let go";
    editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 300);
    QApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible()) << "no hint for other scrolling";
}

}  // namespace
