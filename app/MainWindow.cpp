// The main window: its layout, the menu table and the wiring of editor, document, settings and dialogs.
#include "MainWindow.h"
#include "highlight/HighlighterLexer.h"

#include "core/Accelerators.h"
#include "document/DocumentEditor.h"
#include "core/ErrorTexts.h"
#include "highlight/HighlighterChoice.h"
#include "core/Launcher.h"
#include "core/Paths.h"
#include "core/QtTranslations.h"
#include "document/RecentFiles.h"
#include "platform/widgets/StatusPanels.h"
#include "execute/ExecuteCommands.h"
#include "execute/ExecuteDocument.h"
#include "execute/QtOutputPane.h"
#include "execute/ExecuteSettingsDialog.h"
#include "highlight/CodeEditorDocument.h"
#include "export/ExportCommands.h"
#include "export/QtClipboardService.h"
#include "export/QtExportAnswerer.h"
#include "print/PrintCommand.h"
#include "print/QtPrintAnswerer.h"
#include "search/EditorSearch.h"
#include "preview/HtmlView.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/widgets/Splitter.h"
#include "platform/textfile/FileName.h"
#include "plugins/PluginCommands.h"
#include "recovery/EditorTextSource.h"
#include "recovery/QtRecoveryAnswerer.h"
#include "recovery/RecoveryCommands.h"
#include "settings/SettingsAccess.h"
#include "search/QtSearchAnswerer.h"
#include "search/SearchCommands.h"
#include "settings/SettingsDialog.h"
#include "tools/CodeEditorAdapter.h"
#include "tools/QtToolDialogs.h"
#include "tools/ToolCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace app {

// The editor as the document commands see it.
class MainWindow::EditorDocument : public document::DocumentEditor {
public:
    explicit EditorDocument(platform::CodeEditor* editor) : e_(editor) {}
    void loadText(const std::function<platform::CodePage(platform::TextSink&)>& read) override {
        const auto load = e_->beginLoad();
        const platform::CodePage cp = read(*load);
        e_->commitLoad(*load, cp);
    }
    void clearText() override { e_->clearText(); }
    std::size_t maxTextBytes() const override { return platform::CodeEditor::kMaxTextBytes; }
    platform::CodePage fileCodePage() const override { return e_->fileCodePage(); }
    void setFileCodePage(platform::CodePage cp) override { e_->setFileCodePage(cp); }
    void setCrLf(bool crlf) override { e_->setCrLf(crlf); }
    void flushPendingChange() override { e_->flushPendingChange(); }
    void prepareSave() override { e_->prepareSave(); }
    const char* characterPointer() override { return e_->characterPointer(); }
    qsizetype textLength() override { return e_->textLength(); }

private:
    platform::CodeEditor* e_;
};

// The document as the execute commands see it.
class MainWindow::ExecuteDocument : public execute::ExecuteDocument {
public:
    explicit ExecuteDocument(MainWindow& window) : w_(window) {}
    QString highlighterCode() const override { return w_.HighlighterCode; }
    QString currentFileName() const override { return w_.document().CurrentFileName; }
    bool save() override { return w_.document().saveCommand(); }

private:
    MainWindow& w_;
};

namespace {

using Handler = void (MainWindow::*)();

// The menu tree with the designed (German) captions. A menu row opens a
// submenu under its parent (none: the menu bar); a row without a name is a
// separator. Rows without a handler are wired by the part that owns them.
struct MenuRow {
    enum Kind { Item, Menu, Separator } kind;
    const char* parent;
    const char* name;
    const char* caption;
    QKeyCombination key;
    Handler handler;
};

constexpr QKeyCombination kNoKey{};

const MenuRow kMenuRows[] = {
    {MenuRow::Menu, nullptr, "Menue_File1", "Datei", kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "New1", "Neu", kNoKey, &MainWindow::New1Click},
    {MenuRow::Separator, "Menue_File1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "open1", "Öffnen ...", Qt::CTRL | Qt::Key_O, &MainWindow::open1Click},
    {MenuRow::Menu, "Menue_File1", "Neuffnen1", "Neu öffnen", kNoKey, nullptr},
    {MenuRow::Item, "Neuffnen1", "Lschen2", "Löschen", kNoKey, &MainWindow::Lschen2Click},
    {MenuRow::Separator, "Neuffnen1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Separator, "Menue_File1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "Save1", "Speichern...", Qt::CTRL | Qt::Key_S, &MainWindow::Save1Click},
    {MenuRow::Item, "Menue_File1", "SaveAs1", "Speichern unter", kNoKey, &MainWindow::SaveAs1Click},
    {MenuRow::Separator, "Menue_File1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "Print1", "Drucken", Qt::CTRL | Qt::Key_P, &MainWindow::Print1Click},
    {MenuRow::Separator, "Menue_File1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Menue_File1", "Close1", "Beenden", kNoKey, &MainWindow::Close1Click},

    {MenuRow::Menu, nullptr, "Edit1", "Bearbeiten", kNoKey, nullptr},
    {MenuRow::Item, "Edit1", "Rckgngig1", "Rückgängig", Qt::CTRL | Qt::Key_Z, &MainWindow::Rckgngig1Click},
    {MenuRow::Item, "Edit1", "Wiederherstellen1", "Wiederherstellen", Qt::CTRL | Qt::Key_Y,
     &MainWindow::Wiederherstellen1Click},
    {MenuRow::Separator, "Edit1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Edit1", "Ausschneiden1", "Ausschneiden", kNoKey, &MainWindow::Ausschneiden1Click},
    {MenuRow::Item, "Edit1", "Kopieren1", "Kopieren", kNoKey, &MainWindow::Kopieren1Click},
    {MenuRow::Item, "Edit1", "Einfgen1", "Einfügen", kNoKey, &MainWindow::Einfgen1Click},
    {MenuRow::Item, "Edit1", "Lschen1", "Löschen", kNoKey, &MainWindow::Lschen1Click},
    {MenuRow::Separator, "Edit1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Edit1", "Suchen1", "Suchen", kNoKey, &MainWindow::Suchen},
    {MenuRow::Item, "Edit1", "Ersetzen1", "Ersetzen", kNoKey, &MainWindow::Ersetzen1Click},
    {MenuRow::Item, "Edit1", "Weitersuchen1", "Suche wiederholen", QKeyCombination(Qt::Key_F3),
     &MainWindow::Weitersuchen1Click},
    {MenuRow::Separator, "Edit1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Edit1", "Allesmarkieren1", "Alles markieren", kNoKey, &MainWindow::Allesmarkieren1Click},
    {MenuRow::Item, "Edit1", "UhrzeitDatumeinfgen1", "Uhrzeit/Datum einfügen", QKeyCombination(Qt::Key_F5),
     &MainWindow::UhrzeitDatumeinfgen1Click},

    {MenuRow::Menu, nullptr, "Ansicht1", "Highlighter", kNoKey, nullptr},
    {MenuRow::Menu, "Ansicht1", "Highlighter1", "Typ", kNoKey, nullptr},
    {MenuRow::Separator, "Ansicht1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Ansicht1", "ExportierennachRTF1", "Exportieren nach *.RTF", kNoKey,
     &MainWindow::ExportierennachRTF1Click},
    {MenuRow::Item, "Ansicht1", "ExportierennachHTML1", "Exportieren nach *.HTML", kNoKey,
     &MainWindow::ExportierennachHTML1Click},
    {MenuRow::Separator, "Ansicht1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Ansicht1", "AlsHTMLindieZwischenablagekopieren1", "Als HTML in die Zwischenablage kopieren", kNoKey,
     &MainWindow::AlsHTMLindieZwischenablagekopieren1Click},
    {MenuRow::Item, "Ansicht1", "AlsRTFindieZwischenablagekopieren1", "Als RTF in die Zwischenablage kopieren", kNoKey,
     &MainWindow::AlsRTFindieZwischenablagekopieren1Click},

    {MenuRow::Menu, nullptr, "Extras1", "Extras", kNoKey, nullptr},
    {MenuRow::Item, "Extras1", "HTMLFarbwerteinfgen1", "HTML Farbwert einfügen", kNoKey,
     &MainWindow::HTMLFarbwerteinfgen1Click},
    {MenuRow::Separator, "Extras1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Menu, "Extras1", "Sprache1", "Sprache", kNoKey, nullptr},
    {MenuRow::Item, "Sprache1", "Deutsch1", "Deutsch", kNoKey, &MainWindow::Deutsch1Click},
    {MenuRow::Item, "Sprache1", "English1", "English", kNoKey, &MainWindow::English1Click},
    {MenuRow::Separator, "Extras1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Extras1", "Optionen1", "Optionen", kNoKey, &MainWindow::Optionen1Click},
    {MenuRow::Item, "Extras1", "Zeilennummernanzeigen1", "Zeilennummern anzeigen", kNoKey,
     &MainWindow::Zeilennummernanzeigen1Click},
    {MenuRow::Separator, "Extras1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Extras1", "Aussfhren1", "Aussführen !", Qt::CTRL | Qt::Key_F9, &MainWindow::Aussfhren1Click},
    {MenuRow::Item, "Extras1", "EinstellungenfrAusfhren1", "Einstellungen für \"Ausführen\"", kNoKey,
     &MainWindow::EinstellungenfrAusfhren1Click},
    {MenuRow::Separator, "Extras1", nullptr, nullptr, kNoKey, nullptr},
    {MenuRow::Item, "Extras1", "Menueintrgedeinstallieren1", "Menueeinträge deinstallieren", kNoKey,
     &MainWindow::Menueintrgedeinstallieren1Click},

    {MenuRow::Item, nullptr, "Hife1", "Info", kNoKey, &MainWindow::Hife1Click},
};

// A service the caller did not hand in: the window makes the real one and keeps it.
template <typename Real, typename Service, typename... Args>
void ownUnlessGiven(Service*& given, std::unique_ptr<Service>& own, Args&&... args) {
    if (given) return;
    own = std::make_unique<Real>(std::forward<Args>(args)...);
    given = own.get();
}

// The "Typ" submenu: separators before these codes.
bool startsHighlighterGroup(const QString& code) {
    return code == QLatin1String("HTML") || code == QLatin1String("JS") || code == QLatin1String("PHP") ||
           code == QLatin1String("C") || code == QLatin1String("BAT");
}

}  // namespace

MainWindow::MainWindow(const AppServices& services, const QStringList& args, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setObjectName(QStringLiteral("FormQuillmark"));
    setAcceptDrops(false);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    resize(766, 586);
    move(91, 100);
    buildLayout();
    editorDocument_ = std::make_unique<EditorDocument>(Memo1);
    document_ = std::make_unique<document::Document>(
        *editorDocument_, *services_.prompter, *services_.store, Texts,
        [this]() -> const core::LanguageTexts& { return core::errorLanguage(LanguageCode, *services_.store, settingsKey()); },
        document::Document::Hooks{[this] {
                            // Saved, loaded or cleared: what was kept for recovery is stale.
                            recovery_->documentSettled();
                            StatusBar1->setPanelText(1, QString());
                            StatusBar1->setPanelText(3, platform::readableFileName(document_->CurrentFileName));
                            Autofilter();
                        },
                        [this](const QString& path) { ToHistrory(path); },
                        [this](const std::exception& e) { showError(e); }});
    ownUnlessGiven<search::QtSearchAnswerer>(services_.searchAnswerer, ownSearchAnswerer_, this);
    ownUnlessGiven<exporter::QtExportAnswerer>(services_.exportAnswerer, ownExportAnswerer_, this);
    ownUnlessGiven<exporter::QtClipboardService>(services_.clipboard, ownClipboard_);
    exportDocument_ = std::make_unique<highlight::CodeEditorDocument>(*Memo1, [this] { return document_->displayName(); });
    exportCommands_ = std::make_unique<exporter::ExportCommands>(exporter::ExportCommands::Services{
        exportDocument_.get(), services_.exportAnswerer, services_.clipboard});
    ownUnlessGiven<printing::QtPrintAnswerer>(services_.printAnswerer, ownPrintAnswerer_, this);
    printCommand_ = std::make_unique<printing::PrintCommand>(printing::PrintCommand::Services{
        exportDocument_.get(), services_.printAnswerer,
        [this] { return form2_ ? form2_->printOptions() : printing::PrintOptions{}; }, {}});
    Search = new search::SearchCommands(
        {this, new search::EditorSearch(Memo1), services_.searchAnswerer, &LanguageCode, &Texts}, this);
    plugins_ = std::make_unique<plugins::PluginCommands>(plugins::PluginServices{
        services_.store, [this] { return settingsKey(); }, Memo1, [this] { return document_->crlf(); },
        [this] { return LanguageCode; }, this,
        [this](QWidget* strip) { static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, strip); },
        [this](QObject* button) { Klick(button); }});
    ownUnlessGiven<recovery::QtRecoveryAnswerer>(services_.recoveryAnswerer, ownRecoveryAnswerer_, this);
    recoverySource_ = std::make_unique<recovery::EditorTextSource>(Memo1);
    recovery_ = std::make_unique<recovery::RecoveryCommands>(recovery::RecoveryServices{
        services_.recoveryAnswerer, recoverySource_.get(),
        [this] {
            return recovery::DocumentMeta{document_->CurrentFileName, document_->codePage(), document_->crlf(),
                                          HighlighterCode, document_->knownStamp()};
        },
        [this] { return LanguageCode; }, [this](const recovery::Record& r) { restoreRecovered(r); },
        [this](const QString& file) {
            services_.launcher->startDetached(
                programPath(), {QLatin1String(recovery::kRecoverArgument) + file}, QDir::currentPath());
        },
        services_.recoveryFolder});
    buildMenus();
    assignMenuAccelerators();
    FormCreate(args);
}

MainWindow::~MainWindow() = default;

void MainWindow::attachDialogs(settings::SettingsDialog* form2, execute::ExecuteSettingsDialog* form4, tools::AboutBox* info) {
    form2_ = form2;
    form4_ = form4;
    info_ = info;
    form4_->setPrompter(services_.prompter);
    form2_->attach({services_.store, services_.prompter, settingsKey(), [this] { WriteReg(); },
                    [this] { KillPlugins(); }, [this] { LoadPlugins(); }});
    executeDocument_ = std::make_unique<ExecuteDocument>(*this);
    outputPane_ = std::make_unique<execute::QtOutputPane>(Viewer2, Splitter);
    executeCommands_ = std::make_unique<execute::ExecuteCommands>(
        execute::ExecuteServices{executeDocument_.get(), outputPane_.get(), form4_, services_.launcher,
                                 core::executeIniPath(), core::sourceTmpPath(), programPath()});
    connect(outputPane_->Quelltextanzeigen1, &QAction::triggered, this, &MainWindow::Quelltextanzeigen1Click);
    connect(outputPane_->Programmbeenden1, &QAction::triggered, executeCommands_.get(),
            &execute::ExecuteCommands::Programmbeenden1Click);

    toolEditor_ = std::make_unique<tools::CodeEditorAdapter>(Memo1);
    ownUnlessGiven<tools::QtToolDialogs>(services_.toolDialogs, ownToolDialogs_, this, info);
    tools::ToolServices ts;
    ts.editor = toolEditor_.get();
    ts.dialogs = services_.toolDialogs;
    ts.prompter = services_.prompter;
    ts.store = services_.store;
    ts.shell = services_.shell;
    ts.mayGiveUpDocument = [this] { return document_->mayGiveUp(); };
    ts.quitWithoutSettings = [this] {
        quitWithoutSettings_ = true;
        close();
    };
    tools_ = std::make_unique<tools::ToolCommands>(std::move(ts));
}

void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QFrame(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(1);
    Panel2->setAutoFillBackground(true);
    Panel2->setStyleSheet(QStringLiteral("background-color: black;"));
    Panel2->hide();

    viewer = new preview::HtmlView(central);
    viewer->setObjectName(QStringLiteral("viewer"));
    viewer->setFixedHeight(1);
    viewer->hide();

    dfsSplitter1 = new platform::Splitter(viewer, false, central);
    dfsSplitter1->setObjectName(QStringLiteral("dfsSplitter1"));
    dfsSplitter1->setMinSize(1);
    dfsSplitter1->hide();

    Memo1 = new platform::CodeEditor(central);
    highlight::installHighlighterLexer(*Memo1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    connect(Memo1, &platform::CodeEditor::Change, this, &MainWindow::Memo1Change);
    connect(Memo1, &platform::CodeEditor::StatusChanged, this, &MainWindow::Memo1StatusChange);
    connect(Memo1, &platform::CodeEditor::DropFiles, this, &MainWindow::Memo1DropFiles);
    connect(Memo1, &platform::CodeEditor::DragOver, this, &MainWindow::Memo1DragOver);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bottom = new QVBoxLayout(Panel1);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    Viewer2 = new preview::HtmlView(Panel1);
    Viewer2->setObjectName(QStringLiteral("Viewer2"));
    StatusBar1 = new platform::StatusPanels(Panel1);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    bottom->addWidget(Viewer2, 1);
    bottom->addWidget(StatusBar1);
    Panel1->setFixedHeight(19);
    // Folded to the status bar's height, the output pane would show only scroll-bar scraps.
    Panel1->installEventFilter(this);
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

void MainWindow::buildMenus() {
    QHash<QString, QMenu*> menus;
    const auto named = [](auto* object, const QString& name) {
        object->setObjectName(name);
        return object;
    };
    for (const MenuRow& row : kMenuRows) {
        QMenu* parent = row.parent ? menus.value(QLatin1String(row.parent)) : nullptr;
        const QString caption = QString::fromUtf8(row.caption);
        const QString name = QLatin1String(row.name);
        switch (row.kind) {
        case MenuRow::Separator: parent->addSeparator(); break;
        case MenuRow::Menu: {
            QMenu* menu = named(parent ? parent->addMenu(caption) : menuBar()->addMenu(caption), name);
            named(menu->menuAction(), name);
            menus.insert(name, menu);
            break;
        }
        case MenuRow::Item: {
            QAction* item = named(parent ? parent->addAction(caption) : menuBar()->addAction(caption), name);
            item->setParent(this);
            if (row.key != kNoKey) item->setShortcut(QKeySequence(row.key));
            if (const Handler handler = row.handler)
                connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
            break;
        }
        }
    }

    // F10 opens the menu bar, as in other desktop programs.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().value(0)); });

    connect(menus.value(QStringLiteral("Extras1")), &QMenu::aboutToShow, this, &MainWindow::Extras1Click);

    QMenu* history = menus.value(QStringLiteral("Neuffnen1"));
    for (int i = 1; i <= document::RecentFiles::kCount; ++i) {
        QAction* item = named(history->addAction(QString()), QStringLiteral("File%1").arg(i));
        item->setParent(this);
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, item] { FileHistoryClick(item); });
    }

    QMenu* type = menus.value(QStringLiteral("Highlighter1"));
    const auto typeItem = [&](const QString& code, const QString& name, const QString& caption) {
        QAction* item = named(type->addAction(caption), name);
        item->setParent(this);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, code] { HighlighterItemClick(code); });
    };
    typeItem(QString(), QStringLiteral("Kein1"), QStringLiteral("(Kein)"));
    for (const auto& row : Highlighters.rows()) {
        if (startsHighlighterGroup(row.code)) type->addSeparator();
        typeItem(row.code, row.menuItem, row.caption);
    }
}

void MainWindow::assignMenuAccelerators() {
    const auto assign = [](const QList<QAction*>& actions) {
        QList<QAction*> items;
        QStringList captions;
        for (QAction* a : actions) {
            // Recent files show paths: a mark in them would only confuse.
            if (a->isSeparator() || a->objectName().startsWith(QLatin1String("File"))) continue;
            items << a;
            captions << a->text();
        }
        const QStringList marked = core::withAccelerators(captions);
        for (qsizetype i = 0; i < items.size(); ++i) items[i]->setText(marked[i]);
    };
    assign(menuBar()->actions());
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) assign(menu->actions());
}

QAction* MainWindow::action(const QString& name) const { return findChild<QAction*>(name); }

// ---- lifecycle -------------------------------------------------------------

void MainWindow::FormCreate(const QStringList& args) {
    RegistryName = QStringLiteral("Quillmark");
    document_->setSettingsKey(settingsKey());
    document_->DocumentChanged = false;
    StatusBar1->setPanelText(1, QString());
    Memo1->clearText();
    // Settings that cannot be read or written never keep the file from opening.
    guarded([&] { ReadWindowPos(); });
    guarded([&] { ShowHistory(); });
    guarded([&] {
        if (args.isEmpty()) {
            document_->CurrentFileName.clear();
            SetHighlighter();
            return;
        }
        // A file that cannot be read leaves an empty editor already named after it.
        document_->CurrentFileName = args.first();
        openfile();
        argumentFile_ = document_->CurrentFileName;
        for (qsizetype i = 1; i < args.size(); ++i)
            services_.prompter->showPlain(core::programFile() + QLatin1Char(' ') + args[i]);
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Panel1 && e->type() == QEvent::Resize)
        Viewer2->setVisible(Panel1->height() > StatusBar1->height());
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void MainWindow::FormShow() {
    // Each step on its own: settings that cannot be written (a read-only home)
    // must not leave the window without its texts.
    guarded([&] { ReadReg(); });
    guarded([&] { SetLanguage(LanguageCode.isEmpty() ? QStringLiteral("DE") : LanguageCode); });
    guarded([&] { LoadPlugins(); });
    // A box shown above may have let the editor report its state before the
    // texts were set: the panels start with the words of the language.
    Memo1StatusChange(platform::CodeEditor::scAll);
    // Asked once the window shows, in its language.
    QMetaObject::invokeMethod(this, &MainWindow::offerRecovery, Qt::QueuedConnection);
}

void MainWindow::offerRecovery() {
    guarded([this] {
        if (!services_.recoverRecord.isEmpty()) recovery_->restoreRecord(services_.recoverRecord);
        else recovery_->offerAtStart(argumentFile_, document_->CurrentFileName.isEmpty() && !document_->DocumentChanged);
    });
}

void MainWindow::restoreRecovered(const recovery::Record& r) {
    const recovery::DocumentMeta& m = r.header.meta;
    document_->restore(m.path, r.text, m.codePage, m.crlf, m.stamp);
    // The highlighter the user saw, not only the one the name suggests.
    HighlighterCode = m.highlighter;
    RememberHighlighter = false;
    SetHighlighter();
    Memo1StatusChange(platform::CodeEditor::scAll);
}

void MainWindow::endSession() {
    ending_ = true;
    Memo1->flushPendingChange();
    recovery_->flushNow();
    FormClose();
    // Every event loop ends, a box that is open included; nothing is asked.
    QCoreApplication::exit(0);
}

void MainWindow::FormCloseQuery(bool& CanClose) {
    // A failed save, or a cancelled Save As after Yes, keeps the window open.
    CanClose = false;
    guarded([&] { CanClose = document_->mayGiveUp(); });
}

void MainWindow::FormClose() {
    guarded([&] { WriteWindowPos(); });
    if (executeCommands_) executeCommands_->FormClose();
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && shown_)
        QMetaObject::invokeMethod(this, &MainWindow::FormActivate, Qt::QueuedConnection);
}

void MainWindow::FormActivate() { guarded([this] { document_->reloadIfChangedOnDisk(); }); }

void MainWindow::closeEvent(QCloseEvent* e) {
    // The session ends: the recovery record stays for the next start.
    if (ending_) {
        e->accept();
        return;
    }
    // The settings key is gone and the document was dealt with: nothing more to ask or store.
    if (quitWithoutSettings_) {
        recovery_->documentSettled();
        e->accept();
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        e->ignore();
        return;
    }
    FormClose();
    // Saved or given up by the user: nothing is left to recover.
    recovery_->documentSettled();
    e->accept();
}

// ---- document --------------------------------------------------------------

QString MainWindow::settingsKey() const { return QStringLiteral("Software\\") + RegistryName; }

QString MainWindow::programPath() const {
    return services_.programPath.isEmpty() ? core::programFile() : services_.programPath;
}

void MainWindow::updatecaption() {
    const QString caption = document_->displayName() + QStringLiteral(" - ") + Texts.TitleSuffix;
    // The application title first: the platform appends it to window titles
    // that do not already end with it.
    QGuiApplication::setApplicationDisplayName(caption);
    setWindowTitle(caption);
}

void MainWindow::New1Click() {
    guarded([&] {
        if (document_->mayGiveUp()) newfile();
    });
}

void MainWindow::open1Click() { guarded([&] { document_->openCommand(core::openDialogFilters()); }); }

void MainWindow::Save1Click() { guarded([&] { document_->saveCommand(); }); }

void MainWindow::SaveAs1Click() { guarded([&] { document_->saveAsCommand(); }); }

void MainWindow::Memo1DropFiles(const QPoint&, const QStringList& files) {
    guarded([&] {
        if (files.isEmpty() || !document_->mayGiveUp()) return;
        document_->openPath(files.first());
        for (qsizetype i = 1; i < files.size(); ++i)
            services_.launcher->startDetached(programPath(), {core::ShortPathOf(files[i])}, QDir::currentPath());
    });
}

void MainWindow::Memo1Change() {
    document_->markChanged();
    recovery_->textChanged();
    // The editor raises one change per event-loop turn however many edits it
    // held, so a burst of keystrokes renders once.
    if (viewer->isVisible()) renderPreview();
}

void MainWindow::renderPreview() {
    // Decoded straight from the editor's buffer (UTF-8 in every code page), without a copy of the bytes.
    // Parsed on the view's own thread: the keystroke does not wait for it.
    viewer->showPage(QString::fromUtf8(Memo1->characterPointer(), Memo1->textLength()));
}

void MainWindow::Suchen() { guarded([this] { Search->Suchen(); }); }
void MainWindow::Ersetzen1Click() { guarded([this] { Search->Ersetzen1Click(); }); }
void MainWindow::Weitersuchen1Click() { guarded([this] { Search->Weitersuchen1Click(); }); }

void MainWindow::ExportierennachRTF1Click() { guarded([this] { exportCommands_->ExportierennachRTF1Click(); }); }
void MainWindow::ExportierennachHTML1Click() { guarded([this] { exportCommands_->ExportierennachHTML1Click(); }); }
void MainWindow::AlsHTMLindieZwischenablagekopieren1Click() {
    guarded([this] { exportCommands_->AlsHTMLindieZwischenablagekopieren1Click(); });
}
void MainWindow::AlsRTFindieZwischenablagekopieren1Click() {
    guarded([this] { exportCommands_->AlsRTFindieZwischenablagekopieren1Click(); });
}
void MainWindow::Print1Click() { guarded([this] { printCommand_->print(); }); }

void MainWindow::Aussfhren1Click() { guarded([this] { executeCommands_->Aussfhren1Click(); }); }
void MainWindow::EinstellungenfrAusfhren1Click() {
    guarded([this] { executeCommands_->EinstellungenfrAusfhren1Click(); });
}
void MainWindow::Quelltextanzeigen1Click() { guarded([this] { executeCommands_->Quelltextanzeigen1Click(); }); }
void MainWindow::Extras1Click() {
    const bool on = executeCommands_ && executeCommands_->Extras1Click();
    action(QStringLiteral("Aussfhren1"))->setEnabled(on);
    action(QStringLiteral("EinstellungenfrAusfhren1"))->setEnabled(on);
}

void MainWindow::HTMLFarbwerteinfgen1Click() { guarded([this] { tools_->HTMLFarbwerteinfgen1Click(); }); }
void MainWindow::UhrzeitDatumeinfgen1Click() { guarded([this] { tools_->UhrzeitDatumeinfgen1Click(); }); }
void MainWindow::Hife1Click() { guarded([this] { tools_->Hife1Click(); }); }
void MainWindow::Menueintrgedeinstallieren1Click() {
    guarded([this] { tools_->Menueintrgedeinstallieren1Click(Texts.UninstallPrompt, LanguageCode, settingsKey()); });
}

void MainWindow::Lschen1Click() {
    if (Memo1->hasSelectedText()) Memo1->removeSelectedText();
}

// ---- highlighter -----------------------------------------------------------

void MainWindow::markItem(QAction* item) {
    DeselectAll();
    item->setChecked(true);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
}

void MainWindow::DeselectAll() {
    QStringList items{QStringLiteral("Kein1")};
    for (const auto& row : Highlighters.rows()) items << row.menuItem;
    for (const QString& name : items) {
        QAction* item = action(name);
        item->setChecked(false);
        QFont plain = item->font();
        plain.setBold(false);
        item->setFont(plain);
    }
}

void MainWindow::SetHighlighter() {
    const QString test = platform::asciiUpper(HighlighterCode);
    if (test.isEmpty()) {
        markItem(action(QStringLiteral("Kein1")));
        highlight::setHighlighter(*Memo1, nullptr);
    }
    if (const highlight::HighlighterCatalogue::Row* row = Highlighters.rowForCode(test)) {
        markItem(action(row->menuItem));
        highlight::setHighlighter(*Memo1, row->highlighter);
    }
    if (test == QLatin1String("HTML")) {
        const bool wasHidden = !viewer->isVisible();
        Panel2->show();
        dfsSplitter1->show();
        viewer->show();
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
    // Last: settings that cannot be written keep neither highlighter nor caption from changing.
    if (RememberHighlighter)
        highlight::rememberHighlighter(*services_.store, settingsKey(), document_->CurrentFileName, HighlighterCode);
}

void MainWindow::Autofilter() {
    const highlight::HighlighterChoice choice =
        highlight::chooseHighlighter(Highlighters, *services_.store, settingsKey(), document_->CurrentFileName);
    HighlighterCode = choice.code;
    RememberHighlighter = choice.remember;
    SetHighlighter();
}

void MainWindow::HighlighterItemClick(const QString& code) {
    guarded([&] {
        HighlighterCode = code;
        SetHighlighter();
    });
}

// ---- recent files ----------------------------------------------------------

void MainWindow::ToHistrory(const QString& fileName) {
    document::RecentFiles::push(*services_.store, settingsKey(), fileName);
    ShowHistory();
}

void MainWindow::ShowHistory() {
    // The first settings access of a run: it creates the key.
    const QStringList entries = document::RecentFiles::read(*services_.store, settingsKey());
    bool any = false;
    for (int n = 1; n <= document::RecentFiles::kCount; ++n) {
        QAction* item = action(QStringLiteral("File%1").arg(n));
        const QString path = entries.value(n - 1);
        // The path itself travels with the item; "&" in the caption is doubled
        // so that it shows as it is instead of marking an accelerator.
        item->setText(platform::readableFileName(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(path);
        item->setVisible(!path.isEmpty());
        any = any || !path.isEmpty();
    }
    action(QStringLiteral("Neuffnen1"))->setEnabled(any);
}

void MainWindow::FileHistoryClick(QAction* Sender) {
    guarded([&] {
        if (document_->mayGiveUp()) document_->openPath(Sender->data().toString());
    });
}

void MainWindow::DelHistory() {
    document::RecentFiles::clear(*services_.store, settingsKey());
    ShowHistory();
}

void MainWindow::Lschen2Click() { guarded([&] { DelHistory(); }); }

// ---- settings ----------------------------------------------------------------

settings::SettingsAccess MainWindow::settingsAccess() {
    return settings::SettingsAccess(*services_.store, settingsKey(), [this](const std::exception& e) { showError(e); });
}

void MainWindow::ReadWindowPos() {
    const settings::WindowPlacement current{false, x(), y(), width(), height(), Panel1->height()};
    std::optional<settings::WindowPlacement> stored = settingsAccess().ReadWindowPos(current);
    if (!stored) return;
    // A hand-edited size or a screen that is gone must not give an unusable window.
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens << screen->availableGeometry();
    stored = settings::fitToScreens(*stored, screens);
    if (stored->maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        resize(stored->width, stored->height);
        move(stored->left, stored->top);
    }
    if (stored->messageHeight) Panel1->setFixedHeight(std::max(StatusBar1->height(), *stored->messageHeight));
}

void MainWindow::WriteWindowPos() {
    settingsAccess().WriteWindowPos({isMaximized(), x(), y(), width(), height(), Panel1->height()});
}

void MainWindow::ReadReg() {
    // Without the settings dialog (never in the program) the designed options stand in.
    struct Designed : printing::PrintOptionHolder {
        printing::PrintOptions options;
        printing::PrintOptions printOptions() const override { return options; }
        void setPrintOptions(const printing::PrintOptions& o) override { options = o; }
    } designed;
    printing::PrintOptionHolder& holder = form2_ ? static_cast<printing::PrintOptionHolder&>(*form2_) : designed;
    const settings::GeneralSettings read = settingsAccess().ReadReg(holder, programPath(), services_.shell);
    if (read.showGutter) Memo1->setGutterVisible(*read.showGutter);
    LanguageCode = read.languageCode;
}

void MainWindow::WriteReg() {
    if (form2_) settingsAccess().WriteReg(form2_->printOptions());
}

void MainWindow::LoadPlugins() { plugins_->LoadPlugins(); }
void MainWindow::KillPlugins() { plugins_->KillPlugins(); }
void MainWindow::Klick(QObject* Sender) {
    guarded([&] { plugins_->Klick(Sender); });
}

void MainWindow::Optionen1Click() {
    guarded([this] {
        if (form2_) form2_->exec();
    });
}

// ---- languages ---------------------------------------------------------------

void MainWindow::SetLanguage(const QString& code) {
    if (const core::LanguageTexts* t = core::languageTexts(code)) {
        // Message-box buttons, file and print dialogs speak the language too.
        if (services_.translations) services_.translations->use(code);
        Texts = t->messages;
        // "Überschreiben" and "Overwrite-Mode" are wider than the designed panel.
        StatusBar1->fitPanel(2, {Texts.InsertModeText, Texts.OverwriteModeText});
        updateGutterItemText();
        for (const auto& [item, caption] : t->menuCaptions)
            if (QAction* a = action(item)) a->setText(caption);
        if (form4_) form4_->applyTexts(*t);
        if (executeCommands_) executeCommands_->applyTexts(*t);
        if (form2_) form2_->applyTexts(*t);
        services_.printAnswerer->setLanguage(core::languageOfCode(code));
        assignMenuAccelerators();
    }
    // The caption takes the new texts even when choosing the highlighter fails
    // on the settings.
    try {
        Autofilter();
    } catch (...) {
        updatecaption();
        throw;
    }
}

void MainWindow::chooseLanguage(const QString& code) {
    guarded([&] {
        LanguageCode = code;
        platform::Registry reg(*services_.store);
        reg.openKey(settingsKey(), true);
        reg.writeString(QStringLiteral("Language"), LanguageCode);
        SetLanguage(LanguageCode);
    });
}

// ---- status bar and gutter ---------------------------------------------------

void MainWindow::Memo1StatusChange(platform::CodeEditor::StatusChanges Changes) {
    using E = platform::CodeEditor;
    StatusBar1->setPanelText(3, platform::readableFileName(document_->CurrentFileName));
    if (Changes & (E::scAll | E::scCaretX | E::scCaretY))
        StatusBar1->setPanelText(0, QString::asprintf("%6d:%3d", Memo1->caretLine(), Memo1->caretColumn()));
    if (document_->DocumentChanged) StatusBar1->setPanelText(1, Texts.ModifiedText);
    if (Changes & (E::scAll | E::scInsertMode | E::scReadOnly))
        StatusBar1->setPanelText(2, Memo1->insertMode() ? Texts.InsertModeText : Texts.OverwriteModeText);
}

void MainWindow::updateGutterItemText() {
    action(QStringLiteral("Zeilennummernanzeigen1"))
        ->setText(Memo1->gutterVisible() ? Texts.HideLineNumbersText : Texts.ShowLineNumbersText);
}

void MainWindow::Zeilennummernanzeigen1Click() {
    guarded([&] {
        Memo1->setGutterVisible(!Memo1->gutterVisible());
        updateGutterItemText();
        assignMenuAccelerators();
        platform::Registry reg(*services_.store);
        reg.openKey(settingsKey(), true);
        reg.writeBool(QStringLiteral("ShowGutter"), Memo1->gutterVisible());
    });
}

// ---- errors ----------------------------------------------------------------

void MainWindow::showError(const std::exception& e) {
    const QString text = core::errorText(e, core::errorLanguage(LanguageCode, *services_.store, settingsKey()));
    // A settings file that cannot be written fails every setting: one box a run says it.
    if (const auto* re = dynamic_cast<const platform::RegistryError*>(&e); re && !re->file().isEmpty()) {
        if (settingsFailureShown_) return;
        settingsFailureShown_ = true;
    }
    services_.prompter->showError(text);
}

void MainWindow::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        showError(e);
    }
}

}  // namespace app
