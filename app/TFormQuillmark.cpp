/*
 * Runs an editor window with an HTML preview, an output pane, a status bar and German or English
 * menus, and keeps its settings, recent files and window place in a registry-like store. Whatever
 * opens a file puts its path into CurrentFileName and calls openfile, which loads the text, lets
 * Autofilter choose the highlighter and adds the file to the recent files. CurrentFileName,
 * DocumentChanged, HighlighterCode, LanguageCode and Texts are the state the methods share. Layout
 * and menus must exist before FormCreate, since later code finds menu items by object name; stored
 * settings and language are applied at the first show. User commands that may fail run through
 * guarded, which turns an exception into a message.
 */
#include "TFormQuillmark.h"

#include "Launcher.h"
#include "RecentFiles.h"
#include "execute/TForm4.h"
#include "settings/PrintOptions.h"
#include "settings/TForm2.h"
#include "shell/ShellIntegration.h"
#include "Paths.h"
#include "Prompter.h"
#include "StatusPanels.h"
#include "platform/htmlview/HtmlView.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/splitter/Splitter.h"
#include "platform/textfile/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMenuBar>
#include <QScrollBar>
#include <QVBoxLayout>

namespace app {

namespace {
// buildMenus creates this many hidden entries, File1 onwards, and ShowHistory fills the same
// range; both must count alike, or a lookup by name finds nothing.
constexpr int kHistorySize = RecentFiles::kCount;
// Written to the settings by ReadReg, together with the program's path.
const QString kVersion = QStringLiteral("2.21");
}

// FormCreate comes last: it clears the editor, writes to the status bar, looks up menu items by
// name and may open a file, so the widgets and menus have to be there.
TFormQuillmark::TFormQuillmark(const AppServices& services, const QStringList& args, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setObjectName(QStringLiteral("FormQuillmark"));
    setAcceptDrops(false);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    resize(766, 586);
    move(91, 100);
    buildLayout();
    buildMenus();
    FormCreate(args);
}

TFormQuillmark::~TFormQuillmark() = default;

// Only keeps the pointers. It has to run before the window is first shown: FormShow runs once, and
// ReadReg and SetLanguage skip a dialog that is not attached, which would leave it without its
// stored print options and its texts.
void TFormQuillmark::attachDialogs(settings::TForm2* form2, execute::TForm4* form4, tools::TEditor_Info* info) {
    form2_ = form2;
    form4_ = form4;
    info_ = info;
}

// Creates the parts and stacks them from top to bottom: line, preview, its splitter, editor,
// second splitter, bottom panel. The first three start hidden and appear only when SetHighlighter
// meets HTML. The editor alone has a stretch factor and so takes the remaining height.
void TFormQuillmark::buildLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A black line one pixel high that closes the preview off at the top; SetHighlighter shows and
    // hides it together with the preview.
    Panel2 = new QFrame(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(1);
    Panel2->setAutoFillBackground(true);
    Panel2->setStyleSheet(QStringLiteral("background-color: black;"));
    Panel2->hide();

    // The height of one pixel also serves as a mark that the preview has not been given a size
    // yet: SetHighlighter tests for it.
    viewer = new platform::HtmlView(central);
    viewer->setObjectName(QStringLiteral("viewer"));
    viewer->setFixedHeight(1);
    viewer->hide();

    dfsSplitter1 = new platform::Splitter(viewer, false, central);
    dfsSplitter1->setObjectName(QStringLiteral("dfsSplitter1"));
    dfsSplitter1->setMinSize(1);
    dfsSplitter1->hide();

    Memo1 = new platform::CodeEditor(central);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    connect(Memo1, &platform::CodeEditor::Change, this, &TFormQuillmark::Memo1Change);
    connect(Memo1, &platform::CodeEditor::StatusChanged, this, &TFormQuillmark::Memo1StatusChange);
    connect(Memo1, &platform::CodeEditor::DropFiles, this, &TFormQuillmark::Memo1DropFiles);
    connect(Memo1, &platform::CodeEditor::DragOver, this, &TFormQuillmark::Memo1DragOver);

    // Holds the output view above the status bar. The view has the stretch factor, so a change in
    // the panel's height goes to it and the status bar keeps its own.
    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bottom = new QVBoxLayout(Panel1);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    Viewer2 = new platform::HtmlView(Panel1);
    Viewer2->setObjectName(QStringLiteral("Viewer2"));
    StatusBar1 = new StatusPanels(Panel1);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    bottom->addWidget(Viewer2, 1);
    bottom->addWidget(StatusBar1);
    // The folded height, with room for the status bar only. The splitter below has the same 19 as
    // its smallest size, so change both together.
    Panel1->setFixedHeight(19);
    // Folded to the status bar's height, the output pane would show only scroll-bar scraps.
    Panel1->installEventFilter(this);
    // Stays hidden until eventFilter sees the panel grow higher than the status bar.
    Viewer2->hide();

    Splitter = new platform::Splitter(Panel1, true, central);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setMinSize(19);
    Splitter->setRestoreSize(124);

    layout->addWidget(Panel2);
    layout->addWidget(viewer);
    layout->addWidget(dfsSplitter1);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Splitter);
    layout->addWidget(Panel1);
    setCentralWidget(central);
    Memo1->setFocus();
}

// Without a parent the menu goes on the menu bar. The name is given to the menu and to its action,
// because lookups are made for QAction: ShowHistory finds "Neuffnen1" that way in order to enable
// or disable the whole submenu, and SetLanguage looks up captions by the same kind of name.
QMenu* TFormQuillmark::addMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// The object name is the key by which other methods find the item again; the caption is free to
// change with the language. An empty key sequence leaves the action without a shortcut. The action
// is made a child of the window instead of the menu.
QAction* TFormQuillmark::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setParent(this);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

// The German captions are starting values, which SetLanguage overwrites where its table has an
// entry for the item. The object names must stay as they are spelled here: highlighters, recent
// files, gutter item and translations are found through them.
void TFormQuillmark::buildMenus() {
    auto on = [this](QAction* a, void (TFormQuillmark::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };

    QMenu* file = addMenu(nullptr, "Menue_File1", QStringLiteral("Datei"));
    on(addItem(file, "New1", QStringLiteral("Neu")), &TFormQuillmark::New1Click);
    file->addSeparator();
    on(addItem(file, "open1", QStringLiteral("Öffnen ..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
       &TFormQuillmark::open1Click);
    QMenu* history = addMenu(file, "Neuffnen1", QStringLiteral("Neu öffnen"));
    on(addItem(history, "Lschen2", QStringLiteral("Löschen")), &TFormQuillmark::Lschen2Click);
    history->addSeparator();
    // The entries start empty and invisible. File1 stands for index 0 of the stored list. The
    // handler gets the item and not a path, because ShowHistory gives the items other paths as the
    // list changes.
    for (int i = 1; i <= kHistorySize; ++i) {
        const QByteArray name = "File" + QByteArray::number(i);
        QAction* item = addItem(history, name.constData(), QString());
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, item] { FileHistoryClick(item); });
    }
    file->addSeparator();
    on(addItem(file, "Save1", QStringLiteral("Speichern..."), QKeySequence(Qt::CTRL | Qt::Key_S)),
       &TFormQuillmark::Save1Click);
    on(addItem(file, "SaveAs1", QStringLiteral("Speichern unter")), &TFormQuillmark::SaveAs1Click);
    file->addSeparator();
    addItem(file, "Print1", QStringLiteral("Drucken"), QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    on(addItem(file, "Close1", QStringLiteral("Beenden")), &TFormQuillmark::Close1Click);

    QMenu* edit = addMenu(nullptr, "Edit1", QStringLiteral("Bearbeiten"));
    on(addItem(edit, "Rckgngig1", QStringLiteral("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z)),
       &TFormQuillmark::Rckgngig1Click);
    on(addItem(edit, "Wiederherstellen1", QStringLiteral("Wiederherstellen"), QKeySequence(Qt::CTRL | Qt::Key_Y)),
       &TFormQuillmark::Wiederherstellen1Click);
    edit->addSeparator();
    on(addItem(edit, "Ausschneiden1", QStringLiteral("Ausschneiden")), &TFormQuillmark::Ausschneiden1Click);
    on(addItem(edit, "Kopieren1", QStringLiteral("Kopieren")), &TFormQuillmark::Kopieren1Click);
    on(addItem(edit, "Einfgen1", QStringLiteral("Einfügen")), &TFormQuillmark::Einfgen1Click);
    on(addItem(edit, "Lschen1", QStringLiteral("Löschen")), &TFormQuillmark::Lschen1Click);
    edit->addSeparator();
    addItem(edit, "Suchen1", QStringLiteral("Suchen"));
    addItem(edit, "Ersetzen1", QStringLiteral("Ersetzen"));
    addItem(edit, "Weitersuchen1", QStringLiteral("Suche wiederholen"), QKeySequence(Qt::Key_F3));
    edit->addSeparator();
    on(addItem(edit, "Allesmarkieren1", QStringLiteral("Alles markieren")), &TFormQuillmark::Allesmarkieren1Click);
    addItem(edit, "UhrzeitDatumeinfgen1", QStringLiteral("Uhrzeit/Datum einfügen"), QKeySequence(Qt::Key_F5));

    QMenu* view = addMenu(nullptr, "Ansicht1", QStringLiteral("Highlighter"));
    QMenu* type = addMenu(view, "Highlighter1", QStringLiteral("Typ"));
    // The code is captured by value, as the handler outlives this loop. Qt flips the check mark of
    // a checkable item on a click by itself; markItem sets the marks right afterwards, so that
    // choosing the current type again does not leave it unchecked.
    auto typeItem = [&](const QString& code, const QString& name, const QString& caption) {
        QAction* a = addItem(type, name.toLatin1().constData(), caption);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, code] { HighlighterItemClick(code); });
    };
    // The empty code stands for no highlighter. It has no row in the catalogue, so DeselectAll has
    // to name this item separately.
    typeItem(QString(), QStringLiteral("Kein1"), QStringLiteral("(Kein)"));
    for (const auto& row : Highlighters.rows()) {
        // Separators between the groups of the menu.
        if (row.code == QLatin1String("HTML") || row.code == QLatin1String("JS") || row.code == QLatin1String("PHP") ||
            row.code == QLatin1String("C") || row.code == QLatin1String("BAT"))
            type->addSeparator();
        typeItem(row.code, row.menuItem, row.caption);
    }
    view->addSeparator();
    addItem(view, "ExportierennachRTF1", QStringLiteral("Exportieren nach *.RTF"));
    addItem(view, "ExportierennachHTML1", QStringLiteral("Exportieren nach *.HTML"));
    view->addSeparator();
    addItem(view, "AlsHTMLindieZwischenablagekopieren1", QStringLiteral("Als HTML in die Zwischenablage kopieren"));
    addItem(view, "AlsRTFindieZwischenablagekopieren1", QStringLiteral("Als RTF in die Zwischenablage kopieren"));

    QMenu* extras = addMenu(nullptr, "Extras1", QStringLiteral("Extras"));
    addItem(extras, "HTMLFarbwerteinfgen1", QStringLiteral("HTML Farbwert einfügen"));
    extras->addSeparator();
    QMenu* language = addMenu(extras, "Sprache1", QStringLiteral("Sprache"));
    on(addItem(language, "Deutsch1", QStringLiteral("Deutsch")), &TFormQuillmark::Deutsch1Click);
    on(addItem(language, "English1", QStringLiteral("English")), &TFormQuillmark::English1Click);
    extras->addSeparator();
    addItem(extras, "Optionen1", QStringLiteral("Optionen"));
    on(addItem(extras, "Zeilennummernanzeigen1", QStringLiteral("Zeilennummern anzeigen")),
       &TFormQuillmark::Zeilennummernanzeigen1Click);
    extras->addSeparator();
    addItem(extras, "Aussfhren1", QStringLiteral("Aussführen !"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(extras, "EinstellungenfrAusfhren1", QStringLiteral("Einstellungen für \"Ausführen\""));
    extras->addSeparator();
    addItem(extras, "Menueintrgedeinstallieren1", QStringLiteral("Menueeinträge deinstallieren"));

    // An action directly on the menu bar, with no menu below it.
    QAction* info = menuBar()->addAction(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("Hife1"));
}

// ---- lifecycle -------------------------------------------------------------

void TFormQuillmark::FormCreate(const QStringList& args) {
    guarded([&] {
        // Has to come first, since settingsKey is built from it: "Software\" and "Quillmark" give
        // "Software\Quillmark". ReadWindowPos on the next line already opens that key.
        RegistryName = QStringLiteral("Quillmark");
        ReadWindowPos();
        DocumentChanged = false;
        StatusBar1->setPanelText(1, QString());
        Memo1->clearText();
        ShowHistory();
        // With no file to open, openfile and Autofilter do not run, so SetHighlighter is called
        // here to mark a menu item and set the caption.
        if (args.isEmpty()) {
            CurrentFileName.clear();
            SetHighlighter();
            return;
        }
        CurrentFileName = args.first();
        openfile();
        // Only the first argument is opened. For "a.txt b.txt" the window shows a.txt, and then a
        // message gives the program's path followed by b.txt. The loop is not reached when
        // openfile throws, since both are in the same guarded call.
        for (qsizetype i = 1; i < args.size(); ++i)
            services_.prompter->showPlain(programFile() + QLatin1Char(' ') + args[i]);
    });
}

// Ties the output view to the panel's height, whatever changed it: the splitter, a stored height
// or the layout. The event is passed on in any case, so the panel still handles its own resize.
bool TFormQuillmark::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Panel1 && e->type() == QEvent::Resize)
        Viewer2->setVisible(Panel1->height() > StatusBar1->height());
    return QMainWindow::eventFilter(watched, e);
}

// Qt repeats show events, for example when a hidden window comes back; the flag makes FormShow run
// for the first one only.
void TFormQuillmark::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TFormQuillmark::FormShow() {
    // Each step on its own: settings that cannot be written (a read-only home)
    // must not leave the window without its texts.
    guarded([&] { ReadReg(); });
    // ReadReg may have failed before it reached the language. LanguageCode is then still empty,
    // and German is used so that the window gets its texts.
    guarded([&] { SetLanguage(LanguageCode.isEmpty() ? QStringLiteral("DE") : LanguageCode); });
    guarded([&] { LoadPlugins(); });
}

void TFormQuillmark::FormCloseQuery(bool& CanClose) {
    // A failed save, or a cancelled Save As after Yes, keeps the window open.
    CanClose = false;
    // guarded shows an exception and returns normally, so after a failed save CanClose keeps the
    // false set above.
    guarded([&] { CanClose = mayGiveUpDocument(); });
}

// Guarded, so a window place that cannot be stored gives a message and closeEvent goes on to
// accept the close.
void TFormQuillmark::FormClose() { guarded([&] { WriteWindowPos(); }); }

// The place is stored only after the user has agreed to close, and while the window still has its
// size and position.
void TFormQuillmark::closeEvent(QCloseEvent* e) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

void TFormQuillmark::Close1Click() { close(); }

Prompter::Answer TFormQuillmark::AskSaveChanges() {
    const QString name = displayNameOf(CurrentFileName, Texts.UnnamedDocumentName);
    return services_.prompter->askYesNoCancel(formatS(Texts.SaveChangesPrompt, name));
}

// ---- document --------------------------------------------------------------

QString TFormQuillmark::settingsKey() const { return QStringLiteral("Software\\") + RegistryName; }

// For callers that may write: the key is created if it is missing. ReadWindowPos and errorLanguage
// open the key themselves with false, so looking does not create it.
platform::Registry TFormQuillmark::openSettings() {
    platform::Registry reg(*services_.store);
    reg.openKey(settingsKey(), true);  // creates the key or throws
    return reg;
}

// Takes the folder from CurrentFileName, so the name has to be set first. The open dialog starts
// in this folder, and so does Save As for a document without a name.
void TFormQuillmark::writeLastWorkDir() {
    openSettings().writeString(QStringLiteral("LastWorkDir"), folderOf(CurrentFileName));
}

QString TFormQuillmark::lastWorkDir() {
    return openSettings().readString(QStringLiteral("LastWorkDir"));
}

// Expects the path in CurrentFileName and does not ask about unsaved changes: callers that may
// replace edited text go through mayGiveUpDocument before. Errors leave as exceptions for the
// caller's guarded.
void TFormQuillmark::openfile() {
    // Memo1DropFiles starts other instances with short paths. Turning them into the long form here
    // gives the caption, the recent files and the extension test the real name.
    CurrentFileName = LongPathOf(CurrentFileName);
    {
        // Read whole before the editor is touched: a file that fails halfway
        // leaves the previous text in place.
        platform::LoadedText loaded = platform::loadTextFile(CurrentFileName);
        Memo1->loadText(loaded.bytes.data(), loaded.bytes.size(), loaded.codePage);
        // Kept beyond the load: savefile writes with these line ends, and newfile passes them on
        // to the next empty document.
        crlf_ = loaded.crlf;
        Memo1->setCrLf(crlf_);
    }
    writeLastWorkDir();
    DocumentChanged = false;
    StatusBar1->setPanelText(1, QString());
    Autofilter();
    ToHistrory(CurrentFileName);
}

// The new document takes over the line ends of the one before it, because crlf_ is applied again
// and not reset. The name is cleared before Autofilter, which picks the highlighter from its
// extension.
void TFormQuillmark::newfile() {
    Memo1->clearText();
    Memo1->setCrLf(crlf_);
    DocumentChanged = false;
    StatusBar1->setPanelText(1, QString());
    CurrentFileName.clear();
    Autofilter();
}

void TFormQuillmark::savefile() {
    writeLastWorkDir();
    // An edit still queued belongs to what is written now.
    Memo1->flushPendingChange();
    // The flag below is cleared only after the write: if saving throws, DocumentChanged stays true
    // and closing asks again. Autofilter runs because Save As may have brought a new extension.
    platform::saveTextFile(CurrentFileName, Memo1->characterPointer(), std::size_t(Memo1->textLength()), crlf_);
    DocumentChanged = false;
    StatusBar1->setPanelText(1, QString());
    Autofilter();
    ToHistrory(CurrentFileName);
}

void TFormQuillmark::updatecaption() {
    const QString caption =
        displayNameOf(CurrentFileName, Texts.UnnamedDocumentName) + QStringLiteral(" - ") + Texts.TitleSuffix;
    // The application title first: the platform appends it to window titles
    // that do not already end with it.
    QGuiApplication::setApplicationDisplayName(caption);
    setWindowTitle(caption);
}

// True means the text was written, false that the user cancelled; a write that fails throws.
// mayGiveUpDocument relies on this when the answer is Yes.
bool TFormQuillmark::saveCommand() {
    if (CurrentFileName.isEmpty()) return saveAsCommand();
    savefile();
    return true;
}

// The dialog starts in the document's own folder, or in the last one used when there is no name
// yet. CurrentFileName changes only after the overwrite question, so cancelling at either step
// leaves the document under its old name.
bool TFormQuillmark::saveAsCommand() {
    const QString preset = fileNamePart(CurrentFileName);
    const QString startDir = CurrentFileName.isEmpty() ? lastWorkDir() : folderOf(CurrentFileName);
    const std::optional<QString> chosen = services_.prompter->chooseSaveFile(startDir, preset);
    if (!chosen) return false;
    // QFileInfo::exists follows a link and answers false when its target is missing. The test for
    // a symbolic link makes the question appear in that case too.
    const QFileInfo target(*chosen);
    if (target.exists() || target.isSymLink()) {
        if (services_.prompter->askYesNo(formatS(Texts.OverwritePrompt, *chosen)) != Prompter::Answer::Yes)
            return false;
    }
    CurrentFileName = *chosen;
    savefile();
    return true;
}

// Decides for closing, opening, dropping and New whether the current text may go. The flush comes
// first because a queued edit sets DocumentChanged only when Memo1Change runs; without it the last
// keystrokes could be lost without a question. No gives the text up, Cancel keeps it, and Yes goes
// on only if the save went through.
bool TFormQuillmark::mayGiveUpDocument() {
    Memo1->flushPendingChange();
    if (!DocumentChanged) return true;
    switch (AskSaveChanges()) {
    case Prompter::Answer::Cancel: return false;
    case Prompter::Answer::No: return true;
    case Prompter::Answer::Yes: return saveCommand();
    }
    // Reached only by a value outside the three answers; the document is then kept.
    return false;
}

void TFormQuillmark::New1Click() {
    guarded([&] {
        if (mayGiveUpDocument()) newfile();
    });
}

// The file is chosen before the question about unsaved changes, so cancelling the dialog costs no
// answer. CurrentFileName is set only after both, since a save in between still needs the old
// name.
void TFormQuillmark::open1Click() {
    guarded([&] {
        const std::optional<QString> chosen = services_.prompter->chooseOpenFile(lastWorkDir(), openDialogFilters());
        if (!chosen || !mayGiveUpDocument()) return;
        CurrentFileName = *chosen;
        openfile();
    });
}

void TFormQuillmark::Save1Click() {
    guarded([&] { saveCommand(); });
}

void TFormQuillmark::SaveAs1Click() {
    guarded([&] { saveAsCommand(); });
}

void TFormQuillmark::Memo1DropFiles(const QPoint&, const QStringList& files) {
    guarded([&] {
        if (files.isEmpty() || !mayGiveUpDocument()) return;
        CurrentFileName = files.first();
        openfile();
        for (qsizetype i = 1; i < files.size(); ++i)
            services_.launcher->startDetached(programFile(), {ShortPathOf(files[i])}, QDir::currentPath());
    });
}

void TFormQuillmark::Memo1DragOver(bool& accept) { accept = true; }

void TFormQuillmark::Memo1Change() {
    // Only the flag changes here. The word in panel 1 of the status bar is set by
    // Memo1StatusChange.
    DocumentChanged = true;
    // The editor raises one change per event-loop turn however many edits it
    // held, so a burst of keystrokes renders once.
    if (viewer->isVisible()) renderPreview();
}

// fromRawData only points into the editor's buffer, so the bytes are valid just as long as the
// text does not change. Both decoders build a new QString before showPage is called, and so the
// view's thread works on its own text.
void TFormQuillmark::renderPreview() {
    // Decoded straight from the editor's buffer, without a copy of the bytes.
    const QByteArray bytes = QByteArray::fromRawData(Memo1->characterPointer(), Memo1->textLength());
    // Parsed on the view's own thread: the keystroke does not wait for it.
    viewer->showPage(Memo1->codePage() == platform::CodePage::Utf8 ? QString::fromUtf8(bytes)
                                                                    : platform::decode1252(bytes));
}

// ---- edit commands ---------------------------------------------------------

void TFormQuillmark::Rckgngig1Click() { Memo1->executeCommand(platform::EditorCommand::ecUndo); }
void TFormQuillmark::Wiederherstellen1Click() { Memo1->executeCommand(platform::EditorCommand::ecRedo); }
void TFormQuillmark::Ausschneiden1Click() { Memo1->executeCommand(platform::EditorCommand::ecCut); }
void TFormQuillmark::Kopieren1Click() { Memo1->executeCommand(platform::EditorCommand::ecCopy); }
void TFormQuillmark::Einfgen1Click() { Memo1->executeCommand(platform::EditorCommand::ecPaste); }
// Without a selection the command does nothing; it does not delete the character at the caret.
void TFormQuillmark::Lschen1Click() {
    if (Memo1->hasSelectedText()) Memo1->removeSelectedText();
}
void TFormQuillmark::Allesmarkieren1Click() { Memo1->executeCommand(platform::EditorCommand::ecSelectAll); }

// ---- parts that grow in later steps ----------------------------------------

QAction* TFormQuillmark::highlighterItem(const QString& menuItem) const {
    // Answers null for a name without an item, and markItem and DeselectAll do not test for it.
    // Each menuItem in the catalogue therefore needs the item that buildMenus makes for it.
    return findChild<QAction*>(menuItem);
}

// The type items are not in an exclusive action group, so the single choice is kept by hand: clear
// all marks, then check this one and set it in bold.
void TFormQuillmark::markItem(QAction* item) {
    DeselectAll();
    item->setChecked(true);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
}

// Goes over the same items buildMenus created: "Kein1", which has no catalogue row, and one for
// each row.
void TFormQuillmark::DeselectAll() {
    QStringList items{QStringLiteral("Kein1")};
    for (const auto& row : Highlighters.rows()) items << row.menuItem;
    for (const QString& name : items) {
        QAction* item = highlighterItem(name);
        item->setChecked(false);
        QFont plain = item->font();
        plain.setBold(false);
        item->setFont(plain);
    }
}

// Applies HighlighterCode to the menu, the editor and the preview, then sets the caption. While
// RememberHighlighter is set, the code is also stored under "EXT_" and the file's extension, where
// Autofilter looks for it the next time.
void TFormQuillmark::SetHighlighter() {
    const QString ext = exporter::HighlighterCatalogue::extensionOf(CurrentFileName);
    if (RememberHighlighter) {
        openSettings().writeString(QStringLiteral("EXT_") + ext, HighlighterCode);
    }
    // Compared in upper case, so a stored code in small letters still finds its row. A code that
    // is not empty and has no row changes neither the mark nor the editor's highlighter.
    const QString test = asciiUpper(HighlighterCode);
    if (test.isEmpty()) {
        markItem(highlighterItem(QStringLiteral("Kein1")));
        Memo1->setHighlighter(nullptr);
    }
    if (const exporter::HighlighterCatalogue::Row* row = Highlighters.rowForCode(test)) {
        markItem(highlighterItem(row->menuItem));
        Memo1->setHighlighter(row->highlighter);
    }
    if (test == QLatin1String("HTML")) {
        // Has to be read before show() below. The preview is rendered only on the change from
        // hidden to shown; while it stays visible, Memo1Change keeps it up to date. A child widget
        // also counts as not visible until its window shows, so a file opened in FormCreate is
        // rendered as well.
        const bool wasHidden = !viewer->isVisible();
        Panel2->show();
        dfsSplitter1->show();
        viewer->show();
        // With a window 586 pixels high the preview starts at 586 / 3 = 195. A height above one
        // pixel, such as one dragged with the splitter, is kept when the preview comes back.
        if (wasHidden) {
            // Built one pixel high; give the preview room the first time it shows.
            if (viewer->height() <= 1) viewer->setFixedHeight(std::max(1, height() / 3));
            renderPreview();
        }
    } else {
        dfsSplitter1->hide();
        viewer->hide();
        Panel2->hide();
    }
    updatecaption();
}

// The catalogue goes first: for an extension it knows, its code is used and a choice from the menu
// is not stored. For another extension RememberHighlighter is set and the stored code is read. At
// the first meeting nothing is stored, so the code stays empty and SetHighlighter writes that; if
// the user then picks PHP, "PHP" replaces it and is found at the next load.
void TFormQuillmark::Autofilter() {
    const QString ext = exporter::HighlighterCatalogue::extensionOf(CurrentFileName);
    HighlighterCode = Highlighters.codeForExtension(ext);
    if (!HighlighterCode.isEmpty()) {
        RememberHighlighter = false;
    } else {
        RememberHighlighter = true;
        const platform::Registry reg = openSettings();
        if (reg.valueExists(QStringLiteral("EXT_") + ext))
            HighlighterCode = reg.readString(QStringLiteral("EXT_") + ext);
    }
    SetHighlighter();
}

// Leaves RememberHighlighter as the last Autofilter set it, and that decides whether this choice
// is stored for the extension.
void TFormQuillmark::HighlighterItemClick(const QString& code) {
    guarded([&] {
        HighlighterCode = code;
        SetHighlighter();
    });
}

// ---- recent files ----------------------------------------------------------

void TFormQuillmark::ToHistrory(const QString& fileName) {
    // The store holds the list and the menu only mirrors it, so after a change the menu is read
    // anew.
    RecentFiles::push(*services_.store, settingsKey(), fileName);
    ShowHistory();
}

void TFormQuillmark::ShowHistory() {
    // The first settings access of a run: it creates the key.
    const QStringList entries = RecentFiles::read(*services_.store, settingsKey());
    bool any = false;
    for (int n = 1; n <= kHistorySize; ++n) {
        QAction* item = findChild<QAction*>(QStringLiteral("File%1").arg(n));
        // QStringList::value gives an empty string beyond the end. With two stored files, File1
        // and File2 get paths, and the remaining items become empty and are hidden.
        const QString path = entries.value(n - 1);
        // The path itself travels with the item; "&" in the caption is doubled
        // so that it shows as it is instead of marking an accelerator.
        item->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(path);
        item->setVisible(!path.isEmpty());
        any = any || !path.isEmpty();
    }
    // The submenu is greyed out when no entry has a path.
    findChild<QAction*>(QStringLiteral("Neuffnen1"))->setEnabled(any);
}

void TFormQuillmark::FileHistoryClick(QAction* Sender) {
    guarded([&] {
        // Copied before the question: answering Yes saves the document, which runs ToHistrory and
        // ShowHistory and may give this item another path.
        const QString path = Sender->data().toString();
        if (!mayGiveUpDocument()) return;
        CurrentFileName = path;
        openfile();
    });
}

void TFormQuillmark::DelHistory() {
    RecentFiles::clear(*services_.store, settingsKey());
    ShowHistory();
}

void TFormQuillmark::Lschen2Click() {
    guarded([&] { DelHistory(); });
}

// ---- settings ----------------------------------------------------------------

template <typename T>
T TFormQuillmark::readOr(const std::function<T()>& read, T fallback) {
    // Only registry errors are turned into the fallback here. Other exceptions pass through to the
    // caller's guarded.
    try {
        return read();
    } catch (const platform::RegistryError& e) {
        // A value edited by hand into the wrong type: say so, go on with the default.
        services_.prompter->showError(errorText(e));
        return fallback;
    }
}

// Opens the key without creating it, so a first run keeps the size and position from the
// constructor. Window_Maximized is the last value WriteWindowPos writes; if it is there, the
// others were written before it.
void TFormQuillmark::ReadWindowPos() {
    platform::Registry reg(*services_.store);
    if (!reg.openKey(settingsKey(), false) || !reg.valueExists(QStringLiteral("Window_Maximized"))) return;
    // A missing value silently gives the fallback, while one that cannot be read as a number gives
    // a message first. Each value stands for itself, so one bad number does not discard the
    // others.
    const auto integer = [&](const char* name, int fallback) {
        if (!reg.valueExists(QLatin1String(name))) return fallback;
        return readOr<int>([&] { return reg.readInteger(QLatin1String(name)); }, fallback);
    };
    // For a maximized window only the state is set; the stored size and position are not applied,
    // and the constructor's remain underneath.
    if (readOr<bool>([&] { return reg.readBool(QStringLiteral("Window_Maximized")); }, false)) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        // Taken as stored, even off the screen.
        resize(integer("Window_Width", width()), integer("Window_Height", height()));
        move(integer("Window_Left", x()), integer("Window_Top", y()));
    }
    // Never lower than the status bar: a stored 5 would otherwise cut it off. The resize also lets
    // eventFilter decide whether the output view shows.
    if (reg.valueExists(QStringLiteral("MessageHeight")))
        Panel1->setFixedHeight(std::max(StatusBar1->height(), integer("MessageHeight", Panel1->height())));
}

void TFormQuillmark::WriteWindowPos() {
    platform::Registry reg = openSettings();
    reg.writeInteger(QStringLiteral("Window_Height"), height());
    reg.writeInteger(QStringLiteral("Window_Width"), width());
    reg.writeInteger(QStringLiteral("Window_Left"), x());
    reg.writeInteger(QStringLiteral("Window_Top"), y());
    reg.writeInteger(QStringLiteral("MessageHeight"), Panel1->height());
    // Keep this last, as ReadWindowPos takes its presence as the sign that a place was stored.
    reg.writeBool(QStringLiteral("Window_Maximized"), isMaximized());
}

// Brings the gutter, the program's entries, the print options and the language from the store into
// the window and form2_. Missing values are filled in on the way, so it writes as well as reads.
// It sets LanguageCode but changes no texts; SetLanguage does that afterwards.
void TFormQuillmark::ReadReg() {
    platform::Registry reg = openSettings();
    // A missing value is written as true, and the editor's gutter is left as it is.
    if (reg.valueExists(QStringLiteral("ShowGutter")))
        Memo1->setGutterVisible(readOr<bool>([&] { return reg.readBool(QStringLiteral("ShowGutter")); }, true));
    else
        reg.writeBool(QStringLiteral("ShowGutter"), true);

    const QString header = readOr<QString>([&] { return reg.readString(QStringLiteral("print_header")); },
                                           form2_ ? settings::joinLines(form2_->headerLines()) : QString());

    // Notices a first run or a moved program: when Version is missing or the stored path differs
    // from the running file, both are written and the shell verbs are registered again. Case is
    // ignored in the comparison. Only the presence of Version counts; its text is not compared.
    const QString storedPath = readOr<QString>([&] { return reg.readString(QStringLiteral("Path")); }, QString());
    if (!reg.valueExists(QStringLiteral("Version")) || asciiUpper(storedPath) != asciiUpper(programFile())) {
        reg.writeString(QStringLiteral("Version"), kVersion);
        reg.writeString(QStringLiteral("Path"), programFile());
        if (services_.shell) services_.shell->RegisterShellVerbs();
    }

    // These names are the keys in the store, so their spelling has to stay as it is and match
    // WriteReg, or existing settings would no longer be found.
    const char* printValues[] = {"print_header", "print_fooder", "Print_Ignore_Highlighter_Colors",
                                 "Print_Use_Highlighter", "Print_Print_Linenumbers", "Print_Wordwrap"};
    bool allPrintValues = true;
    for (const char* name : printValues) allPrintValues = allPrintValues && reg.valueExists(QLatin1String(name));
    // All or nothing: if one of the six is missing, none is taken over. WriteReg then stores the
    // dialog's present state, so with form2_ attached the next start finds the set complete.
    if (!allPrintValues) {
        LanguageCode = QStringLiteral("DE");
        WriteReg();
        return;
    }
    if (form2_) {
        // The fallback is the box's present state, so a value of the wrong type gives a message
        // and leaves the box unchanged.
        const auto flag = [&](const char* name, QCheckBox* box) {
            box->setChecked(readOr<bool>([&] { return reg.readBool(QLatin1String(name)); }, box->isChecked()));
        };
        form2_->setHeaderLines(settings::splitLines(header));
        form2_->setFooterLines(settings::splitLines(readOr<QString>(
            [&] { return reg.readString(QStringLiteral("print_fooder")); }, settings::joinLines(form2_->footerLines()))));
        flag("Print_Ignore_Highlighter_Colors", form2_->cbPrintBlackAndWhite);
        flag("Print_Use_Highlighter", form2_->cbUseHighlighter);
        flag("Print_Print_Linenumbers", form2_->cbPrintLineNumbers);
        flag("Print_Wordwrap", form2_->cbWordWrap);
    }
    // An empty code becomes German and is written back, so the next start finds a value.
    LanguageCode = readOr<QString>([&] { return reg.readString(QStringLiteral("Language")); }, QString());
    if (LanguageCode.isEmpty()) {
        LanguageCode = QStringLiteral("DE");
        reg.writeString(QStringLiteral("Language"), LanguageCode);
    }
}

// The dialog's widgets are the only source of these values, so without form2_ nothing is written.
// The six names have to match the list in ReadReg; one added there but not here would make each
// start look incomplete.
void TFormQuillmark::WriteReg() {
    if (!form2_) return;
    platform::Registry reg = openSettings();
    reg.writeString(QStringLiteral("print_header"), settings::joinLines(form2_->headerLines()));
    reg.writeString(QStringLiteral("print_fooder"), settings::joinLines(form2_->footerLines()));
    reg.writeBool(QStringLiteral("Print_Ignore_Highlighter_Colors"), form2_->cbPrintBlackAndWhite->isChecked());
    reg.writeBool(QStringLiteral("Print_Use_Highlighter"), form2_->cbUseHighlighter->isChecked());
    reg.writeBool(QStringLiteral("Print_Print_Linenumbers"), form2_->cbPrintLineNumbers->isChecked());
    reg.writeBool(QStringLiteral("Print_Wordwrap"), form2_->cbWordWrap->isChecked());
}

void TFormQuillmark::LoadPlugins() {}

// ---- languages ---------------------------------------------------------------

void TFormQuillmark::SetLanguage(const QString& code) {
    // An unknown code leaves the texts and captions as they are, but Autofilter below still runs
    // and sets the caption.
    if (const LanguageTexts* t = languageTexts(code)) {
        // Copied before updateGutterItemText, which takes its wording from Texts.
        Texts = t->messages;
        updateGutterItemText();
        // Table entries without a matching menu item are skipped.
        for (const auto& [item, caption] : t->menuCaptions)
            if (QAction* a = findChild<QAction*>(item)) a->setText(caption);
        if (form4_) {
            form4_->Label1->setText(t->commandLabel);
            form4_->Label2->setText(t->constantsLabel);
            form4_->CheckBox1->setText(t->saveBeforeExecuting);
        }
        if (form2_) {
            // The tabs are addressed by position: 0 is the print page and 1 the plug-in page.
            // Reordering them in the dialog needs a change here.
            form2_->FlatTabControl1->setTabText(0, t->printTab);
            form2_->FlatTabControl1->setTabText(1, t->pluginTab);
            form2_->BitBtn2->setText(t->cancelButton);
            form2_->BitBtn1->setText(t->okButton);
            form2_->Label2->setText(t->headerLabel);
            form2_->Label3->setText(t->footerLabel);
            form2_->cbPrintBlackAndWhite->setText(t->blackAndWhite);
            form2_->cbUseHighlighter->setText(t->useHighlighter);
            form2_->cbPrintLineNumbers->setText(t->printLineNumbers);
            form2_->cbWordWrap->setText(t->wordWrap);
            form2_->btnHeaderFooterFont->setText(t->headerFooterFont);
            form2_->BitBtn3->setText(t->removePlugin);
            form2_->BitBtn4->setText(t->addPlugin);
        }
    }
    // The caption takes the new texts even when choosing the highlighter fails
    // on the settings.
    try {
        Autofilter();
    } catch (...) {
        updatecaption();
        // Passed on so that guarded in FormShow or chooseLanguage reports it. Without an exception
        // the caption is set at the end of SetHighlighter.
        throw;
    }
}

// LanguageCode is set first, and errorText goes by it, so a message about a failed write already
// appears in the new language. In that case SetLanguage does not run and the menus keep their
// texts.
void TFormQuillmark::chooseLanguage(const QString& code) {
    guarded([&] {
        LanguageCode = code;
        openSettings().writeString(QStringLiteral("Language"), LanguageCode);
        SetLanguage(LanguageCode);
    });
}

void TFormQuillmark::Deutsch1Click() { chooseLanguage(QStringLiteral("DE")); }
// The code for English is "US". The same string is stored and used to look up the texts.
void TFormQuillmark::English1Click() { chooseLanguage(QStringLiteral("US")); }

// ---- status bar and gutter ---------------------------------------------------

void TFormQuillmark::Memo1StatusChange(platform::CodeEditor::StatusChanges Changes) {
    using E = platform::CodeEditor;
    // Panel 0 holds the caret position, 1 the modified mark, 2 the insert mode and 3 the file
    // name. The name is set at each report, as it can change without any of the editor's flags.
    StatusBar1->setPanelText(3, CurrentFileName);
    if (Changes & (E::scAll | E::scCaretX | E::scCaretY))
        StatusBar1->setPanelText(0, QString::asprintf("%6d:%3d", Memo1->caretLine(), Memo1->caretColumn()));
    // The mark is only set here. FormCreate, openfile, newfile and savefile clear the panel when
    // they reset DocumentChanged.
    if (DocumentChanged) StatusBar1->setPanelText(1, Texts.ModifiedText);
    if (Changes & (E::scAll | E::scInsertMode | E::scReadOnly))
        StatusBar1->setPanelText(2, Memo1->insertMode() ? Texts.InsertModeText : Texts.OverwriteModeText);
}

// The item names the action a click performs, so a visible gutter gives the text for hiding it.
void TFormQuillmark::updateGutterItemText() {
    findChild<QAction*>(QStringLiteral("Zeilennummernanzeigen1"))
        ->setText(Memo1->gutterVisible() ? Texts.HideLineNumbersText : Texts.ShowLineNumbersText);
}

// Stored last, so a failed write gives a message while the gutter and the menu text stay switched
// for this run.
void TFormQuillmark::Zeilennummernanzeigen1Click() {
    guarded([&] {
        Memo1->setGutterVisible(!Memo1->gutterVisible());
        updateGutterItemText();
        openSettings().writeBool(QStringLiteral("ShowGutter"), Memo1->gutterVisible());
    });
}

// ---- errors ----------------------------------------------------------------

const LanguageTexts& TFormQuillmark::errorLanguage() const {
    // Looks in three places in turn: the language in use, the one in the store, then German.
    if (const LanguageTexts* t = languageTexts(LanguageCode)) return *t;
    // Before the settings are read (a command-line file) take the stored choice.
    try {
        platform::Registry reg(*services_.store);
        if (reg.openKey(settingsKey(), false))
            if (const LanguageTexts* t = languageTexts(reg.readString(QStringLiteral("Language")))) return *t;
    } catch (const std::exception&) {
    }
    // Also reached when the store itself fails: that exception is dropped above, because this
    // method runs while another error is being reported. The result is used without a test, so
    // languageTexts must know "DE".
    return *languageTexts(QStringLiteral("DE"));
}

// Picks the wording by the exception's type: file errors by whether opening or creating failed,
// registry errors by kind and with the value's name. A failed INI write shares the text for a file
// that cannot be created. What matches none of these shows its own what(), read in the local 8-bit
// encoding.
QString TFormQuillmark::errorText(const std::exception& e) const {
    const LanguageTexts& t = errorLanguage();
    if (const auto* fe = dynamic_cast<const platform::FileError*>(&e)) {
        const QString path = QDir::toNativeSeparators(fe->path());
        return formatS(fe->kind() == platform::FileError::Kind::Open ? t.fileOpenError : t.fileCreateError, path);
    }
    if (const auto* re = dynamic_cast<const platform::RegistryError*>(&e)) {
        switch (re->kind()) {
        case platform::RegistryError::Kind::ReadFailed: return formatS(t.registryReadError, re->valueName());
        case platform::RegistryError::Kind::WriteFailed: return formatS(t.registryWriteError, re->valueName());
        case platform::RegistryError::Kind::InvalidType: return formatS(t.registryTypeError, re->valueName());
        }
    }
    if (const auto* ie = dynamic_cast<const platform::IniWriteError*>(&e)) return formatS(t.fileCreateError, ie->path());
    return QString::fromLocal8Bit(e.what());
}

// The single place where errors of the commands end. Methods such as openfile and savefile let
// exceptions pass, so a failure skips the rest of the command and gives one message. Only types
// derived from std::exception are caught.
void TFormQuillmark::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        services_.prompter->showError(errorText(e));
    }
}

}  // namespace app
