// The document editor control: options, key table, typing rules and events on top of Scintilla.
#include "CodeEditor.h"

#include "EditRules.h"
#include "platform/textfile/FileName.h"

#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int kNumberMargin = 0;
constexpr int kBookmarkMargin = 1;
constexpr int kBookmarkMarginWidth = 14;
constexpr int kMinGutterWidth = 20;
constexpr int kGutterLeftOffset = 2;
// Marks lines edited since the last save; shown in no margin.
constexpr int kEditedMarker = 20;

using editrules::isBlank;

QString firstInstalled(const QStringList& families, const QString& fallback) {
    const QStringList have = QFontDatabase::families();
    for (const QString& f : families)
        if (have.contains(f, Qt::CaseInsensitive)) return f;
    return fallback;
}

// The editor library's own accessibility layer converts the caret position
// into a character offset by counting from the start of the document at every
// caret report, which costs a large fraction of a second per keystroke in a
// big file. Unless an assistive technology is running, the editor is
// described as a plain editable widget instead.
QAccessibleInterface* plainEditorAccessible(const QString&, QObject* object) {
    if (QAccessible::isActive()) return nullptr;
    if (auto* editor = qobject_cast<CodeEditor*>(object)) return new QAccessibleWidget(editor, QAccessible::EditableText);
    return nullptr;
}

}  // namespace

CodeEditor::CodeEditor(QWidget* parent) : QsciScintilla(parent) {
    bookmarkHandles_.fill(-1);
    bookmarkColumns_.fill(0);

    // Our key table replaces Scintilla's own: keys it does not bind only type.
    standardCommands()->clearKeys();
    standardCommands()->clearAlternateKeys();
    send(SCI_CLEARALLCMDKEYS);

    QAccessible::installFactory(plainEditorAccessible);

    // Only the "before" notifications: the insert and delete ones make the
    // accessibility layer count characters from the start of the document on
    // every keystroke, which is far too slow for big files. On a line too
    // long to show whole, insertions and deletions are watched as well (see onModified).
    send(SCI_SETMODEVENTMASK, kModEvents);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int pos, int type, const char*, int length, int, int, int, int, int, int) {
                onModified(pos, type, length);
            });
    // The base class asks for the caret's column on every update to announce
    // it, counting from the line's start: on a line of megabytes that is
    // tens of milliseconds a key. Nobody here listens, and braces are not
    // matched; the status bar keeps its own column.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        watchEditsOnLongLine();
        reportStatus();
    });
    // Raised in the middle of the first edit, when the text is not whole yet: reported after it.
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, [this] {
        QMetaObject::invokeMethod(this, [this] { reportStatus(scModified); }, Qt::QueuedConnection);
    });

    // While the vertical scroll bar's thumb is dragged, a hint beside it names the top line.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, [this, bar] { showScrollHint(bar->sliderPosition()); });
    connect(bar, &QScrollBar::sliderMoved, this, &CodeEditor::showScrollHint);
    connect(bar, &QScrollBar::sliderReleased, this, [] { QToolTip::hideText(); });

    applyDocumentSettings();
    // Text typed before any file is loaded breaks its lines as Linux does.
    send(SCI_SETEOLMODE, SC_EOL_LF);
    send(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE);
    send(SCI_SETPASTECONVERTENDINGS, 1);
    send(SCI_SETSCROLLWIDTHTRACKING, 1);
    send(SCI_SETSCROLLWIDTH, 1);
    setAutoIndent(false);  // our line break indents
    setBraceMatching(NoBraceMatch);
    setAutoCompletionSource(AcsNone);
    setWrapMode(WrapNone);
    setFolding(NoFoldStyle);

    applyFonts();

    send(SCI_SETMARGINTYPEN, kNumberMargin, SC_MARGIN_NUMBER);
    send(SCI_SETMARGINTYPEN, kBookmarkMargin, SC_MARGIN_SYMBOL);
    send(SCI_SETMARGINMASKN, kBookmarkMargin, 0x3FF);
    send(SCI_SETMARGINMASKN, kNumberMargin, 0);
    send(SCI_SETMARGINLEFT, 0, kGutterLeftOffset);
    for (int n = 0; n < 10; ++n) {
        send(SCI_MARKERDEFINE, n, SC_MARK_CHARACTER + '0' + n);
        send(SCI_MARKERSETFORE, n, 0xFFFFFF);
        send(SCI_MARKERSETBACK, n, 0x800000);
    }
    send(SCI_MARKERDEFINE, kEditedMarker, SC_MARK_EMPTY);
    for (int m = 2; m < 5; ++m) send(SCI_SETMARGINWIDTHN, m, 0);
    setGutterVisible(true);
}

long CodeEditor::send(unsigned msg, unsigned long w, long l) const { return SendScintilla(msg, w, l); }

void CodeEditor::applyDocumentSettings() {
    setUtf8(true);
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_SETTABWIDTH, kTabWidth);
    send(SCI_SETUSETABS, 0);
    send(SCI_SETINDENT, editrules::kBlockIndent);
}

// Scintilla's document loader (SCI_CREATELOADER), as the editor library has it.
class SciLoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~SciLoader() = default;
};

CodeEditor::Load::~Load() {
    if (loader_) loader_->Release();
}

void CodeEditor::Load::begin(std::size_t expected) {
    if (loader_) loader_->Release();
    loader_ = nullptr;
    // The document is made at its final size and some room for typing:
    // filled up exactly, its buffers would be copied into bigger ones at the
    // last piece, or at the first keystroke.
    constexpr std::size_t kRoom = 1 << 20;
    loader_ = reinterpret_cast<SciLoader*>(editor_.send(SCI_CREATELOADER, static_cast<unsigned long>(expected + kRoom)));
    if (!loader_) throw std::bad_alloc();
}

void CodeEditor::Load::append(const char* data, std::size_t len) {
    if (!loader_) begin(len);
    if (len > 0 && loader_->AddData(data, std::ptrdiff_t(len)) != SC_STATUS_OK) throw std::bad_alloc();
}

std::unique_ptr<CodeEditor::Load> CodeEditor::beginLoad() { return std::unique_ptr<Load>(new Load(*this)); }

void CodeEditor::commitLoad(Load& load, CodePage fileCodePage) {
    if (!load.loader_) load.begin(0);
    void* doc = load.loader_->ConvertToDocument();
    load.loader_ = nullptr;
    loading_ = true;
    changePending_ = false;
    const long eolMode = send(SCI_GETEOLMODE);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, doc);
    // The editor holds the document now; the loader's reference goes.
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, doc);
    applyDocumentSettings();
    send(SCI_SETEOLMODE, eolMode);
    // Moving the caret lays out a line before the highlighter has styled it.
    if (lexer_) {
        lexer_->textReplaced();
        lexer_->hideLongLineTails(0, send(SCI_GETLENGTH));
    }
    send(SCI_STARTSTYLING, 0, 0);
    send(SCI_SETSAVEPOINT);
    send(SCI_SETFIRSTVISIBLELINE, 0);
    send(SCI_SETXOFFSET, 0);
    send(SCI_SETSCROLLWIDTH, 1);
    fileCodePage_ = fileCodePage;
    ++textVersion_;
    bookmarkHandles_.fill(-1);
    selMode_ = SelMode::Normal;
    loading_ = false;
    gutterDigits_ = 0;
    updateGutterWidth();
    reportStatus(scAll);
}

namespace {
double pointsOf(const QWidget* w, int px) {
    const qreal dpi = w->logicalDpiY() > 0 ? w->logicalDpiY() : 96.0;
    return px * 72.0 / dpi;
}
}  // namespace

QFont CodeEditor::textFont() const {
    // Courier New as designed; a close stand-in where it is missing.
    QFont f(firstInstalled({"Courier New", "Liberation Mono", "DejaVu Sans Mono"}, "Monospace"));
    f.setPointSizeF(pointsOf(this, 13));
    return f;
}

void CodeEditor::applyFonts() {
    const QByteArray gutter = firstInstalled({"Terminal", "DejaVu Sans Mono", "Liberation Mono"}, "Monospace").toUtf8();
    SendScintilla(SCI_STYLESETFONT, STYLE_LINENUMBER, gutter.constData());
    send(SCI_STYLESETSIZEFRACTIONAL, STYLE_LINENUMBER, long(pointsOf(this, 11) * 100 + 0.5));
    gutterDigits_ = 0;
    updateGutterWidth();
}

void CodeEditor::installLexer(EditorLexer* lexer) {
    lexer_ = lexer;
    lexer_->setParent(this);
    lexer_->setBaseFont(textFont());
    lexer_->setDefaultFont(textFont());
    setLexer(lexer_);
    send(SCI_STYLESETVISIBLE, EditorLexer::kHiddenStyle, 0);
    applyFonts();
}

void CodeEditor::loadText(const char* data, qsizetype len, CodePage codePage) {
    const auto load = beginLoad();
    load->begin(std::size_t(len));
    if (codePage == CodePage::Utf8) {
        load->append(data, std::size_t(len));
    } else {
        std::string utf8(std::size_t(len) * 3, '\0');
        load->append(utf8.data(), utf8Of1252(data, std::size_t(len), utf8.data()));
    }
    commitLoad(*load, codePage);
}

void CodeEditor::clearText() { loadText(nullptr, 0, CodePage::Utf8); }

const char* CodeEditor::characterPointer() {
    return reinterpret_cast<const char*>(send(SCI_GETCHARACTERPOINTER));
}

qsizetype CodeEditor::textLength() const { return send(SCI_GETLENGTH); }

QByteArray CodeEditor::textRange(qsizetype from, qsizetype to) const {
    // Copied from either side of Scintilla's gap as they lie: the character
    // pointer would first move every byte behind the gap, and SCI_GETTEXTRANGE
    // copies a byte at a time.
    QByteArray out(to - from, Qt::Uninitialized);
    const qsizetype gap = send(SCI_GETGAPPOSITION);
    const auto copy = [&](qsizetype a, qsizetype b) {
        if (b <= a) return;
        const auto* p = reinterpret_cast<const char*>(send(SCI_GETRANGEPOINTER, a, b - a));
        std::memcpy(out.data() + (a - from), p, std::size_t(b - a));
    };
    if (from < gap && gap < to) {
        copy(from, gap);
        copy(gap, to);
    } else {
        copy(from, to);
    }
    return out;
}

void CodeEditor::setCrLf(bool crlf) { send(SCI_SETEOLMODE, crlf ? SC_EOL_CRLF : SC_EOL_LF); }

void CodeEditor::watchEditsOnLongLine() {
    // On a long line the shown window follows the caret.
    if (lexer_) lexer_->caretMoved(caretPos());
    const long line = send(SCI_LINEFROMPOSITION, caretPos());
    const bool longLine = send(SCI_GETLINEENDPOSITION, line) - send(SCI_POSITIONFROMLINE, line) >
                          long(EditorLexer::kWholeLineBytes);
    if (longLine == editsWatched_) return;
    editsWatched_ = longLine;
    send(SCI_SETMODEVENTMASK, kModEvents | (longLine ? SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT : 0));
}

void CodeEditor::onModified(int pos, int type, int length) {
    ++textVersion_;
    // Typed into or deleted from a long line: styled at once, before the
    // editor lays the line out to place the caret, or it lays it out twice.
    if ((type & SC_MOD_INSERTTEXT) && !loading_ && lexer_) lexer_->styleInserted(pos, length);
    if ((type & SC_MOD_DELETETEXT) && !loading_ && lexer_) lexer_->styleDeleted(pos, length);
    if (loading_ || !(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) return;
    {
        // What lies before the change and behind it (counted from the end) stays as it was.
        const qsizetype tail = send(SCI_GETLENGTH) - pos - ((type & SC_MOD_BEFOREDELETE) ? length : 0);
        if (!changeSpan_.changed) changeSpan_ = {true, pos, tail};
        changeSpan_.head = std::min<qsizetype>(changeSpan_.head, pos);
        changeSpan_.tail = std::min(changeSpan_.tail, tail);
    }
    // Undo and redo restore text exactly: the lines they touch are not the user's rewrites.
    if (!trimming_ && !(type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))) {
        const long line = send(SCI_LINEFROMPOSITION, pos);
        if (!(send(SCI_MARKERGET, line) & (1 << kEditedMarker))) send(SCI_MARKERADD, line, kEditedMarker);
    }
    if (changePending_) return;
    changePending_ = true;
    QMetaObject::invokeMethod(this, &CodeEditor::flushPendingChange, Qt::QueuedConnection);
}

void CodeEditor::flushPendingChange() {
    if (!changePending_) return;
    changePending_ = false;
    if (lexer_) lexer_->styleAfterEdit();
    updateGutterWidth();
    emit Change();
    // The modified state is news even when the caret was reported already.
    reportStatus(scModified);
}

long CodeEditor::caretPos() const { return send(SCI_GETCURRENTPOS); }

int CodeEditor::columnOf(long pos) const {
    // The status bar asks for the caret's column several times a keystroke.
    if (pos == columnCache_.pos && textVersion_ == columnCache_.version) return columnCache_.column;
    const long lineStart = send(SCI_POSITIONFROMLINE, send(SCI_LINEFROMPOSITION, pos));
    int column;
    if (pos - lineStart < 4096) {
        column = int(send(SCI_GETCOLUMN, pos));
    } else {
        // Far into a long line: counted over the bytes (the editor's own count
        // walks character by character, a noticeable time per keystroke).
        const auto* p = reinterpret_cast<const unsigned char*>(send(SCI_GETRANGEPOINTER, lineStart, pos - lineStart));
        column = editrules::columnOfUtf8(p, std::size_t(pos - lineStart));
    }
    columnCache_ = {pos, textVersion_, column};
    return column;
}

bool CodeEditor::insertMode() const { return send(SCI_GETOVERTYPE) == 0; }

int CodeEditor::caretLine() const { return int(send(SCI_LINEFROMPOSITION, caretPos())) + 1; }

int CodeEditor::caretColumn() const {
    return columnOf(caretPos()) + int(send(SCI_GETSELECTIONNCARETVIRTUALSPACE, send(SCI_GETMAINSELECTION))) + 1;
}

void CodeEditor::setCaret(int line, int column) {
    const long pos = send(SCI_FINDCOLUMN, line - 1, column - 1);
    send(SCI_GOTOPOS, pos);
    const int reached = columnOf(pos);
    if (reached < column - 1) {
        send(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, column - 1 - reached);
        send(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, column - 1 - reached);
    }
    reportStatus();
}

void CodeEditor::showScrollHint(int position) {
    QScrollBar* bar = verticalScrollBar();
    // The scroll bar counts lines on screen from 0; the hint names the text's line from 1.
    const long line = send(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(std::max(0, position))) + 1;
    // Beside the thumb: where the position stands in the bar's range, the page's thumb centred on it.
    const double span = double(bar->maximum() - bar->minimum() + bar->pageStep());
    const double share = span > 0 ? (position - bar->minimum() + bar->pageStep() / 2.0) / span : 0.0;
    const QPoint at = bar->mapToGlobal(QPoint(0, int(bar->height() * share)));
    QToolTip::showText(at, QString::number(line), bar);
}

int CodeEditor::topLine() const { return int(send(SCI_GETFIRSTVISIBLELINE)); }

int CodeEditor::xOffset() const { return int(send(SCI_GETXOFFSET)); }

void CodeEditor::restoreView(int caretLine, int caretColumn, int topLine, int xOffset) {
    const long line = std::clamp(long(caretLine) - 1, 0L, send(SCI_GETLINECOUNT) - 1);
    // FINDCOLUMN stops at the line's end: a column the line no longer reaches is not made up.
    send(SCI_GOTOPOS, send(SCI_FINDCOLUMN, line, std::max(0, caretColumn - 1)));
    send(SCI_SETFIRSTVISIBLELINE, std::max(0, topLine));
    send(SCI_SETXOFFSET, std::max(0, xOffset));
    reportStatus();
}

QByteArrayView CodeEditor::lineView(int line) const {
    const long start = send(SCI_POSITIONFROMLINE, line);
    const long end = send(SCI_GETLINEENDPOSITION, line);
    if (end <= start) return {};
    return {reinterpret_cast<const char*>(send(SCI_GETRANGEPOINTER, start, end - start)), qsizetype(end - start)};
}

void CodeEditor::reportStatus(StatusChanges forced) {
    StatusChanges changes = forced;
    const int line = caretLine();
    const int column = caretColumn();
    const int top = int(send(SCI_GETFIRSTVISIBLELINE));
    const int left = int(send(SCI_GETXOFFSET));
    const bool ins = insertMode();
    const long selStart = send(SCI_GETSELECTIONSTART), selEnd = send(SCI_GETSELECTIONEND);
    if (line != lastLine_) changes |= scCaretY;
    if (column != lastColumn_) changes |= scCaretX;
    if (top != lastTop_) changes |= scTopLine;
    if (left != lastLeft_) changes |= scLeftChar;
    if (ins != lastInsert_) changes |= scInsertMode;
    if (selStart != lastSelStart_ || selEnd != lastSelEnd_) changes |= scSelection;
    lastLine_ = line;
    lastColumn_ = column;
    lastTop_ = top;
    lastLeft_ = left;
    lastInsert_ = ins;
    lastSelStart_ = selStart;
    lastSelEnd_ = selEnd;
    if (changes) emit StatusChanged(changes);
}

void CodeEditor::prepareSave() {
    flushPendingChange();
    const long caret = caretPos();
    const long caretLine = send(SCI_LINEFROMPOSITION, caret);
    const int caretColumn = this->caretColumn() - 1;
    const bool emptySelection = send(SCI_GETSELECTIONEMPTY) != 0;
    trimming_ = true;
    send(SCI_BEGINUNDOACTION);
    for (long line = send(SCI_MARKERNEXT, 0, 1 << kEditedMarker); line >= 0;
         line = send(SCI_MARKERNEXT, line + 1, 1 << kEditedMarker)) {
        const QByteArrayView text = lineView(int(line));
        const qsizetype keep = editrules::trimmedLength(text);
        if (keep == text.size()) continue;
        const long start = send(SCI_POSITIONFROMLINE, line);
        send(SCI_DELETERANGE, start + keep, text.size() - keep);
    }
    send(SCI_ENDUNDOACTION);
    trimming_ = false;
    send(SCI_MARKERDELETEALL, kEditedMarker);
    // The caret stays where the user sees it, in the space beyond the line end.
    if (emptySelection && caretColumn > columnOf(caretPos())) setCaret(int(caretLine) + 1, caretColumn + 1);
    flushPendingChange();
}

void CodeEditor::updateGutterWidth() {
    if (!gutterVisible_) return;
    const long lines = send(SCI_GETLINECOUNT);
    int digits = 1;
    for (long n = lines; n >= 10; n /= 10) ++digits;
    if (digits == gutterDigits_) return;
    gutterDigits_ = digits;
    const QByteArray sample = "_" + QByteArray(digits, '9');
    const int width = int(SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, sample.constData())) + kGutterLeftOffset;
    send(SCI_SETMARGINWIDTHN, kNumberMargin, std::max(kMinGutterWidth, width));
}

void CodeEditor::setGutterVisible(bool visible) {
    gutterVisible_ = visible;
    gutterDigits_ = 0;
    send(SCI_SETMARGINWIDTHN, kBookmarkMargin, visible ? kBookmarkMarginWidth : 0);
    if (visible) updateGutterWidth();
    else send(SCI_SETMARGINWIDTHN, kNumberMargin, 0);
}

int CodeEditor::bookmarkLine(int n) const {
    if (n < 0 || n > 9 || bookmarkHandles_[size_t(n)] < 0) return -1;
    return int(send(SCI_MARKERLINEFROMHANDLE, bookmarkHandles_[size_t(n)]));
}

const EditorCommand* CodeEditor::commandForKey(const QKeyEvent* e) {
    Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    int key = e->key();
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    if (key == Qt::Key_Backtab) mods |= Qt::ShiftModifier;
    // Ctrl+Shift+digit arrives as the shifted symbol of the layout; the
    // digit row's scan codes (X11/evdev 10..19) tell which digit it was.
    if ((mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier) && !(key >= Qt::Key_0 && key <= Qt::Key_9)) {
        const quint32 sc = e->nativeScanCode();
        if (sc >= 10 && sc <= 19) key = Qt::Key_0 + int((sc - 9) % 10);
    }
    for (const KeyBinding& b : defaultKeyBindings())
        if (b.key.key() == key && b.key.keyboardModifiers() == mods) return &b.command;
    return nullptr;
}

bool CodeEditor::event(QEvent* e) {
    // Menu shortcuts come first: never claim a key before the menu has seen it.
    if (e->type() == QEvent::ShortcutOverride) {
        e->ignore();
        return false;
    }
    return QsciScintilla::event(e);
}

void CodeEditor::keyPressEvent(QKeyEvent* e) {
    if (const EditorCommand* cmd = commandForKey(e)) {
        executeCommand(*cmd);
        e->accept();
        return;
    }
    // Unbound keys only type; with a Ctrl or Alt chord they do nothing.
    if (e->text().isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
        e->text().at(0).unicode() < 0x20) {
        e->ignore();
        return;
    }
    // The editor library types one character per key; a key that brings
    // several (a dead key that did not combine) would make it throw.
    if (e->text().toUcs4().size() > 1) typeText(e->text());
    else QsciScintilla::keyPressEvent(e);
    reportStatus();
}

void CodeEditor::typeText(const QString& text) {
    if (isReadOnly()) return;
    send(SCI_BEGINUNDOACTION);
    if (send(SCI_GETSELECTIONEMPTY) != 0 && overwriteMode() && send(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0) == 0) {
        // Overwrite replaces as many characters of the line as are typed.
        const long pos = caretPos(), lineEnd = send(SCI_GETLINEENDPOSITION, send(SCI_LINEFROMPOSITION, pos));
        long end = pos;
        for (qsizetype n = text.toUcs4().size(); n > 0 && end < lineEnd; --n) end = send(SCI_POSITIONAFTER, end);
        send(SCI_SETSEL, static_cast<unsigned long>(pos), end);
    }
    replaceSelectionAsTyped(text);
    send(SCI_ENDUNDOACTION);
}

void CodeEditor::replaceSelectionAsTyped(const QString& text) {
    QByteArray bytes = text.toUtf8();
    send(SCI_BEGINUNDOACTION);
    if (!hasSelectedText()) bytes.prepend(QByteArray(send(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0), ' '));
    SendScintilla(SCI_REPLACESEL, 0UL, bytes.constData());
    send(SCI_ENDUNDOACTION);
    reportStatus();
}

void CodeEditor::mouseReleaseEvent(QMouseEvent* e) {
    QsciScintilla::mouseReleaseEvent(e);
    reportStatus();
}

bool CodeEditor::focusNextPrevChild(bool) { return false; }

void CodeEditor::showEvent(QShowEvent* e) {
    QsciScintilla::showEvent(e);
    // Everything is news to whoever shows the editor's state, once the window
    // around it has finished showing.
    QMetaObject::invokeMethod(this, [this] { reportStatus(scAll); }, Qt::QueuedConnection);
}

QStringList CodeEditor::localFiles(const QMimeData* mime) {
    QStringList files;
    if (!mime || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls())
        // Decoded as bytes: toLocalFile would turn a name that is not UTF-8 into another one.
        if (url.isLocalFile())
            files << fileNameOf(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return files;
}

namespace {
// Files come in as copies or links, never moved: a source that deletes what
// it moved would lose the user's files.
bool takeAsCopy(QDropEvent* e) {
    for (Qt::DropAction a : {Qt::CopyAction, Qt::LinkAction}) {
        if (e->possibleActions() & a) {
            e->setDropAction(a);
            e->accept();
            return true;
        }
    }
    e->ignore();
    return false;
}
}  // namespace

bool CodeEditor::handleFileDrag(QDragMoveEvent* e) {
    if (localFiles(e->mimeData()).isEmpty()) return false;
    bool accept = true;
    emit DragOver(accept);
    if (accept) takeAsCopy(e);
    else e->ignore();
    return true;
}

void CodeEditor::dragEnterEvent(QDragEnterEvent* e) {
    if (!handleFileDrag(e)) QsciScintilla::dragEnterEvent(e);
}

void CodeEditor::dragMoveEvent(QDragMoveEvent* e) {
    if (!handleFileDrag(e)) QsciScintilla::dragMoveEvent(e);
}

void CodeEditor::dropEvent(QDropEvent* e) {
    const QStringList files = localFiles(e->mimeData());
    if (!files.isEmpty()) {
        if (takeAsCopy(e)) emit DropFiles(e->position().toPoint(), files);
        return;
    }
    QsciScintilla::dropEvent(e);
}

void CodeEditor::move(unsigned plain, unsigned extend, unsigned rectExtend, bool select) {
    if (!select) {
        selMode_ = SelMode::Normal;
        send(plain);
        return;
    }
    if (selMode_ == SelMode::Column && rectExtend) {
        send(rectExtend);
        return;
    }
    send(extend);
    if (selMode_ == SelMode::Line) {
        // Whole lines from the anchor's line to the caret's.
        const long anchor = send(SCI_GETANCHOR), caret = caretPos();
        const long aLine = send(SCI_LINEFROMPOSITION, anchor), cLine = send(SCI_LINEFROMPOSITION, caret);
        if (cLine >= aLine) {
            send(SCI_SETSEL, send(SCI_POSITIONFROMLINE, aLine), send(SCI_POSITIONFROMLINE, cLine + 1));
        } else {
            send(SCI_SETSEL, send(SCI_POSITIONFROMLINE, aLine + 1), send(SCI_POSITIONFROMLINE, cLine));
        }
    }
}

void CodeEditor::pageEdge(bool bottom, bool select) {
    const long first = send(SCI_GETFIRSTVISIBLELINE);
    const long onScreen = std::max(1L, send(SCI_LINESONSCREEN));
    long docLine = send(SCI_DOCLINEFROMVISIBLE, bottom ? first + onScreen - 1 : first);
    docLine = std::min(docLine, send(SCI_GETLINECOUNT) - 1);
    const int column = caretColumn() - 1;
    const long pos = send(SCI_FINDCOLUMN, docLine, column);
    if (select) send(SCI_SETCURRENTPOS, pos);
    else send(SCI_SETEMPTYSELECTION, pos);
}

void CodeEditor::lineBreak(bool moveCaret) {
    send(SCI_BEGINUNDOACTION);
    if (send(SCI_GETSELECTIONEMPTY) == 0) send(SCI_REPLACESEL, 0, reinterpret_cast<long>(""));
    long pos = caretPos();
    const int line = int(send(SCI_LINEFROMPOSITION, pos));
    const long lineStart = send(SCI_POSITIONFROMLINE, line);
    const qsizetype cut = pos - lineStart;
    const QByteArray text = lineView(line).toByteArray();
    // The part left behind is a rewritten line: it loses its trailing blanks.
    const editrules::LineBreak plan = editrules::lineBreak(text, cut);
    if (plan.keep < cut) {
        send(SCI_DELETERANGE, lineStart + plan.keep, cut - plan.keep);
        pos = lineStart + plan.keep;
    }
    const bool crlf = send(SCI_GETEOLMODE) == SC_EOL_CRLF;
    QByteArray insert = crlf ? QByteArray("\r\n") : QByteArray("\n");
    insert += text.left(plan.indent);
    SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(pos), insert.constData());
    if (moveCaret) send(SCI_GOTOPOS, pos + insert.size());
    else send(SCI_GOTOPOS, pos);
    send(SCI_ENDUNDOACTION);
    send(SCI_SCROLLCARET);
}

void CodeEditor::tab() {
    if (tabTypesCharacter_) {
        replaceSelectionAsTyped(QStringLiteral("\t"));
        return;
    }
    send(SCI_BEGINUNDOACTION);
    if (send(SCI_GETSELECTIONEMPTY) == 0) send(SCI_REPLACESEL, 0, reinterpret_cast<long>(""));
    const int column = caretColumn() - 1;
    const int target = editrules::tabTarget([this](int l) { return lineView(l); }, caretLine() - 1, column);
    const QByteArray blanks(target - column, ' ');
    // Virtual space is filled by the insertion itself.
    send(SCI_REPLACESEL, 0, reinterpret_cast<long>(blanks.constData()));
    send(SCI_ENDUNDOACTION);
}

void CodeEditor::backspace() {
    const long sel = send(SCI_GETMAINSELECTION);
    if (send(SCI_GETSELECTIONEMPTY) == 0 || send(SCI_GETSELECTIONNCARETVIRTUALSPACE, sel) > 0) {
        send(SCI_DELETEBACK);
        return;
    }
    const long pos = caretPos();
    const int line = int(send(SCI_LINEFROMPOSITION, pos));
    const long lineStart = send(SCI_POSITIONFROMLINE, line);
    if (!editrules::inIndentation(lineView(line).first(pos - lineStart))) {
        send(SCI_DELETEBACK);
        return;
    }
    // Smart tab delete: back to the indentation of a line above that is less indented.
    const int column = columnOf(pos);
    const int target = editrules::backspaceTarget(
        [this](int l) -> std::optional<int> {
            if (send(SCI_GETLINEINDENTPOSITION, l) == send(SCI_GETLINEENDPOSITION, l)) return std::nullopt;
            return int(send(SCI_GETLINEINDENTATION, l));
        },
        line, column);
    const long to = send(SCI_FINDCOLUMN, line, target);
    send(SCI_BEGINUNDOACTION);
    send(SCI_DELETERANGE, to, pos - to);
    const int reached = columnOf(to);
    if (reached < target) {
        const QByteArray pad(target - reached, ' ');
        SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(to), pad.constData());
        send(SCI_GOTOPOS, to + pad.size());
    }
    send(SCI_ENDUNDOACTION);
}

void CodeEditor::blockIndent(bool indent) {
    const long selStart = send(SCI_GETSELECTIONSTART), selEnd = send(SCI_GETSELECTIONEND);
    const long first = send(SCI_LINEFROMPOSITION, selStart);
    long last = send(SCI_LINEFROMPOSITION, selEnd);
    if (last > first && selEnd == send(SCI_POSITIONFROMLINE, last)) --last;
    send(SCI_BEGINUNDOACTION);
    for (long l = first; l <= last; ++l) {
        const int ind = int(send(SCI_GETLINEINDENTATION, l));
        send(SCI_SETLINEINDENTATION, l, editrules::blockIndented(ind, indent));
    }
    send(SCI_ENDUNDOACTION);
}

void CodeEditor::matchBracket() {
    long pos = caretPos();
    long match = send(SCI_BRACEMATCH, pos, 0);
    if (match < 0 && pos > 0) match = send(SCI_BRACEMATCH, pos - 1, 0);
    if (match >= 0) send(SCI_GOTOPOS, match);
}

void CodeEditor::toggleBookmark(int n) {
    const int line = caretLine() - 1;
    const int current = bookmarkLine(n);
    if (bookmarkHandles_[size_t(n)] >= 0) send(SCI_MARKERDELETEHANDLE, bookmarkHandles_[size_t(n)]);
    bookmarkHandles_[size_t(n)] = -1;
    if (current == line) return;  // set again on its own line: removed
    bookmarkHandles_[size_t(n)] = int(send(SCI_MARKERADD, line, n));
    bookmarkColumns_[size_t(n)] = caretColumn();
}

void CodeEditor::gotoBookmark(int n) {
    const int line = bookmarkLine(n);
    if (line < 0) return;
    setCaret(line + 1, bookmarkColumns_[size_t(n)]);
    send(SCI_SCROLLCARET);
}

void CodeEditor::executeCommand(EditorCommand command) {
    using C = EditorCommand;
    const bool ro = isReadOnly();
    switch (command) {
    case C::ecUp: move(SCI_LINEUP, 0, 0, false); break;
    case C::ecSelUp: move(0, SCI_LINEUPEXTEND, SCI_LINEUPRECTEXTEND, true); break;
    case C::ecScrollUp: send(SCI_LINESCROLLUP); break;
    case C::ecDown: move(SCI_LINEDOWN, 0, 0, false); break;
    case C::ecSelDown: move(0, SCI_LINEDOWNEXTEND, SCI_LINEDOWNRECTEXTEND, true); break;
    case C::ecScrollDown: send(SCI_LINESCROLLDOWN); break;
    case C::ecLeft: move(SCI_CHARLEFT, 0, 0, false); break;
    case C::ecSelLeft: move(0, SCI_CHARLEFTEXTEND, SCI_CHARLEFTRECTEXTEND, true); break;
    case C::ecWordLeft: move(SCI_WORDLEFT, 0, 0, false); break;
    case C::ecSelWordLeft: move(0, SCI_WORDLEFTEXTEND, 0, true); break;
    case C::ecRight: move(SCI_CHARRIGHT, 0, 0, false); break;
    case C::ecSelRight: move(0, SCI_CHARRIGHTEXTEND, SCI_CHARRIGHTRECTEXTEND, true); break;
    case C::ecWordRight: move(SCI_WORDRIGHT, 0, 0, false); break;
    case C::ecSelWordRight: move(0, SCI_WORDRIGHTEXTEND, 0, true); break;
    case C::ecPageUp: move(SCI_PAGEUP, 0, 0, false); break;
    case C::ecSelPageUp: move(0, SCI_PAGEUPEXTEND, SCI_PAGEUPRECTEXTEND, true); break;
    case C::ecPageTop: pageEdge(false, false); break;
    case C::ecSelPageTop: pageEdge(false, true); break;
    case C::ecPageDown: move(SCI_PAGEDOWN, 0, 0, false); break;
    case C::ecSelPageDown: move(0, SCI_PAGEDOWNEXTEND, SCI_PAGEDOWNRECTEXTEND, true); break;
    case C::ecPageBottom: pageEdge(true, false); break;
    case C::ecSelPageBottom: pageEdge(true, true); break;
    case C::ecLineStart: move(SCI_HOME, 0, 0, false); break;
    case C::ecSelLineStart: move(0, SCI_HOMEEXTEND, SCI_HOMERECTEXTEND, true); break;
    case C::ecEditorTop: move(SCI_DOCUMENTSTART, 0, 0, false); break;
    case C::ecSelEditorTop: move(0, SCI_DOCUMENTSTARTEXTEND, 0, true); break;
    case C::ecLineEnd: move(SCI_LINEEND, 0, 0, false); break;
    case C::ecSelLineEnd: move(0, SCI_LINEENDEXTEND, SCI_LINEENDRECTEXTEND, true); break;
    case C::ecEditorBottom: move(SCI_DOCUMENTEND, 0, 0, false); break;
    case C::ecSelEditorBottom: move(0, SCI_DOCUMENTENDEXTEND, 0, true); break;
    case C::ecToggleMode: send(SCI_EDITTOGGLEOVERTYPE); break;
    case C::ecPaste: if (!ro) send(SCI_PASTE); break;
    // Without a selection the clipboard keeps what it has.
    case C::ecCopy: if (hasSelectedText()) send(SCI_COPY); break;
    case C::ecCut: if (!ro && hasSelectedText()) send(SCI_CUT); break;
    case C::ecDeleteChar: if (!ro) send(SCI_CLEAR); break;
    case C::ecDeleteLastChar: if (!ro) backspace(); break;
    case C::ecDeleteLastWord: if (!ro) send(SCI_DELWORDLEFT); break;
    case C::ecLineBreak: if (!ro) lineBreak(true); break;
    case C::ecInsertLine: if (!ro) lineBreak(false); break;
    case C::ecTab: if (!ro) tab(); break;
    case C::ecShiftTab: if (!ro) send(SCI_BACKTAB); break;
    case C::ecTabCharacter: if (!ro) replaceSelectionAsTyped(QStringLiteral("\t")); break;
    case C::ecContextHelp: break;  // no help system
    case C::ecSelectAll: send(SCI_SELECTALL); break;
    case C::ecMatchBracket: matchBracket(); break;
    case C::ecColumnSelect: selMode_ = SelMode::Column; break;
    case C::ecLineSelect: selMode_ = SelMode::Line; break;
    case C::ecNormalSelect: selMode_ = SelMode::Normal; break;
    case C::ecBlockIndent: if (!ro) blockIndent(true); break;
    case C::ecBlockUnindent: if (!ro) blockIndent(false); break;
    case C::ecDeleteWord: if (!ro) send(SCI_DELWORDRIGHT); break;
    case C::ecDeleteLine: if (!ro) send(SCI_LINEDELETE); break;
    case C::ecDeleteEOL: if (!ro) send(SCI_DELLINERIGHT); break;
    case C::ecUndo: if (!ro) send(SCI_UNDO); break;
    case C::ecRedo: if (!ro) send(SCI_REDO); break;
    default: {
        const int c = int(command);
        if (c >= int(C::ecGotoMarker0) && c <= int(C::ecGotoMarker9)) gotoBookmark(c - int(C::ecGotoMarker0));
        else if (c >= int(C::ecSetMarker0) && c <= int(C::ecSetMarker9)) toggleBookmark(c - int(C::ecSetMarker0));
        break;
    }
    }
    reportStatus();
}

}  // namespace platform
