// The document editor control: a Scintilla view with this program's options, key table and events.
#pragma once

#include "EditRules.h"
#include "EditorCommands.h"
#include "EditorLexer.h"
#include "platform/textfile/CodePage.h"
#include "platform/textfile/TextFile.h"

#include <Qsci/qsciscintilla.h>

#include <QFlags>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>

namespace platform {

// The document editor: a Scintilla view set up with this program's options
// (auto-indent, drag-and-drop editing, dropped files reported, caret beyond
// the line end, smart tabs, tabs as blanks (a tab character in a makefile),
// trailing blanks trimmed on edited lines, smart tab delete, grouped undo, a
// hint naming the top line while the scroll bar's thumb is dragged), its own
// key table and its own events.
class CodeEditor : public QsciScintilla {
    Q_OBJECT
public:
    enum StatusChange {
        scAll = 0x1,
        scCaretX = 0x2,
        scCaretY = 0x4,
        scLeftChar = 0x8,
        scTopLine = 0x10,
        scInsertMode = 0x20,
        scModified = 0x40,
        scSelection = 0x80,
        scReadOnly = 0x100,
    };
    Q_DECLARE_FLAGS(StatusChanges, StatusChange)

    static constexpr int kTabWidth = editrules::kTabWidth;
    // The most text a load may bring: the control counts positions in 32
    // bits (more aborts in its own checks), and a load adds 1 MiB of room
    // for typing. 2046 MiB.
    static constexpr std::size_t kMaxTextBytes = std::size_t(2046) << 20;

    explicit CodeEditor(QWidget* parent = nullptr);

    // The editor holds its text as UTF-8 whatever the file's code page, so
    // that every character shows and types as itself.
    //
    // A text being loaded: the pieces go into a document of their own, which
    // replaces the editor's text only at commitLoad(), so a load that fails
    // halfway leaves the text as it was. Dropped uncommitted, it is freed.
    class Load : public TextSink {
    public:
        ~Load() override;
        void begin(std::size_t expected) override;
        void append(const char* data, std::size_t len) override;

    private:
        friend class CodeEditor;
        explicit Load(CodeEditor& editor) : editor_(editor) {}
        CodeEditor& editor_;
        class SciLoader* loader_ = nullptr;
    };
    std::unique_ptr<Load> beginLoad();
    // Shows the loaded text in place of the old one without raising Change;
    // empties undo and redo and puts the caret at the start. fileCodePage is
    // the code page the text is saved in.
    void commitLoad(Load& load, CodePage fileCodePage);

    // Replaces the whole text by bytes in the given code page (NULs
    // included), as a load does.
    void loadText(const char* data, qsizetype len, CodePage codePage);
    void clearText();

    // The text as UTF-8 without a copy; valid until the next edit.
    const char* characterPointer();
    qsizetype textLength() const;
    // A copy of the bytes [from, to), taken without moving Scintilla's gap.
    QByteArray textRange(qsizetype from, qsizetype to) const;
    // Where edits, undo and redo changed the text since the last call: its
    // first head and last tail bytes are as they were then. Loads are not
    // counted (the caller knows of them).
    struct ChangeSpan {
        bool changed = false;
        qsizetype head = 0;
        qsizetype tail = 0;
    };
    ChangeSpan takeChangeSpan() { return std::exchange(changeSpan_, ChangeSpan{}); }
    // The code page the text is saved in: that of the file loaded last.
    CodePage fileCodePage() const { return fileCodePage_; }
    void setFileCodePage(CodePage codePage) { fileCodePage_ = codePage; }
    // Line breaks that Enter inserts; LF for a new editor.
    void setCrLf(bool crlf);

    // Tab types a tab character instead of blanks (a makefile).
    void setTabTypesCharacter(bool on) { tabTypesCharacter_ = on; }
    bool tabTypesCharacter() const { return tabTypesCharacter_; }

    void executeCommand(EditorCommand command);
    // Puts text in place of the selection (at the caret, the blanks up to a
    // caret beyond the line end first) as one undo step, as typing would:
    // what the insertion commands and snippets use.
    void replaceSelectionAsTyped(const QString& text);
    // The command bound to a key press, if any.
    static const EditorCommand* commandForKey(const QKeyEvent* e);

    bool insertMode() const;
    int caretLine() const;    // from 1
    int caretColumn() const;  // from 1, blanks beyond the line end counted
    void setCaret(int line, int column);
    // The first line on screen (from 0) and the horizontal scroll in pixels.
    int topLine() const;
    int xOffset() const;
    // Puts the caret and the view back where they were before the text was
    // replaced (a reload): the same line and column where the text still has
    // them, else the last line and the line's end; then the same scroll.
    void restoreView(int caretLine, int caretColumn, int topLine, int xOffset);

    // The lexer that styles the text, for the editor's life; installed once,
    // while the document is empty (installing restyles every byte). Without
    // one the text shows plain and long lines are laid out whole.
    void installLexer(EditorLexer* lexer);
    EditorLexer* lexer() const { return lexer_; }

    void setGutterVisible(bool visible);
    bool gutterVisible() const { return gutterVisible_; }

    // Line (from 0) of bookmark n, or -1.
    int bookmarkLine(int n) const;

    // Raises a Change that is still queued for the last edit. Paths that give
    // up or write the document call it so they never miss the latest keystroke.
    void flushPendingChange();
    // Trims the trailing blanks of the lines edited since the last save, so
    // that the bytes a save takes are what the user sees; the caret keeps its
    // column in the space beyond the line end. Raises the resulting Change.
    void prepareSave();

signals:
    // Every edit, undo and redo; never a load or clear. Raised once per
    // event-loop turn however many edits it held.
    void Change();
    void StatusChanged(platform::CodeEditor::StatusChanges changes);
    void DropFiles(const QPoint& pos, const QStringList& files);
    void DragOver(bool& accept);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    enum class SelMode { Normal, Column, Line };

    long send(unsigned msg, unsigned long w = 0, long l = 0) const;
    // Types several characters at once, as one undo step.
    void typeText(const QString& text);
    // Settings Scintilla keeps with each document, given again to a new one.
    void applyDocumentSettings();
    static constexpr int kModEvents = SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE;
    void onModified(int pos, int type, int length);
    void watchEditsOnLongLine();
    void reportStatus(StatusChanges forced = {});
    // The hint beside the dragged thumb: the number of the line that will be on top.
    void showScrollHint(int position);
    void updateGutterWidth();
    QFont textFont() const;
    void applyFonts();
    long caretPos() const;
    int columnOf(long pos) const;
    // Line bytes without their break; valid until the next edit.
    QByteArrayView lineView(int line) const;
    void move(unsigned plain, unsigned extend, unsigned rectExtend, bool select);
    void pageEdge(bool bottom, bool select);
    void lineBreak(bool moveCaret);
    void tab();
    void backspace();
    void blockIndent(bool indent);
    void matchBracket();
    void toggleBookmark(int n);
    void gotoBookmark(int n);
    // Files dragged from the desktop; false for anything else.
    bool handleFileDrag(QDragMoveEvent* e);
    static QStringList localFiles(const QMimeData* mime);

    CodePage fileCodePage_ = CodePage::Utf8;
    ChangeSpan changeSpan_;
    // Counts edits and loads, so that what was worked out of the text knows when it is stale.
    quint64 textVersion_ = 0;
    struct ColumnCache {
        long pos = -1;
        quint64 version = 0;
        int column = 0;
    };
    mutable ColumnCache columnCache_;
    EditorLexer* lexer_ = nullptr;
    bool loading_ = false;
    bool editsWatched_ = false;
    bool changePending_ = false;
    bool trimming_ = false;
    bool gutterVisible_ = true;
    bool tabTypesCharacter_ = false;
    int gutterDigits_ = 0;
    SelMode selMode_ = SelMode::Normal;
    std::array<int, 10> bookmarkHandles_{};
    std::array<int, 10> bookmarkColumns_{};
    // Last reported state, to tell what changed.
    int lastLine_ = -1, lastColumn_ = -1, lastTop_ = -1, lastLeft_ = -1;
    bool lastInsert_ = true;
    long lastSelStart_ = -1, lastSelEnd_ = -1;
};

}  // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::CodeEditor::StatusChanges)
