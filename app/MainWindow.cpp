// The main window: its layout, the services it hands the parts, and one-line delegations of the commands.
#include "MainWindow.h"

#include "EditorRoom.h"
#include "MainMenu.h"
#include "WindowTexts.h"
#include "core/Paths.h"
#include "core/ErrorTexts.h"
#include "core/Launcher.h"
#include "core/OwnUnlessGiven.h"
#include "core/QtTranslations.h"
#include "document/CodeEditorText.h"
#include "document/Document.h"
#include "document/RecentFilesMenu.h"
#include "document/StatusLine.h"
#include "execute/ExecuteCommands.h"
#include "execute/ExecuteDocument.h"
#include "execute/ExecuteSettingsDialog.h"
#include "execute/OutputArea.h"
#include "execute/QtExecuteMenu.h"
#include "execute/QtOutputPane.h"
#include "export/ExportCommands.h"
#include "export/QtClipboardService.h"
#include "export/QtExportAnswerer.h"
#include "highlight/CodeEditorDocument.h"
#include "highlight/HighlighterLexer.h"
#include "highlight/HighlighterMenu.h"
#include "highlight/HighlighterSelection.h"
#include "platform/printserver/CupsPrintServer.h"
#include "platform/widgets/StatusPanels.h"
#include "plugins/PluginCommands.h"
#include "platform/widgets/Splitter.h"
#include "preview/HtmlView.h"
#include "preview/PreviewArea.h"
#include "print/PrintCommand.h"
#include "print/QtPrintAnswerer.h"
#include "recovery/EditorTextSource.h"
#include "recovery/QtRecoveryAnswerer.h"
#include "recovery/RecoveryCommands.h"
#include "search/EditorSearch.h"
#include "search/QtSearchAnswerer.h"
#include "search/SearchCommands.h"
#include "settings/SettingsAccess.h"
#include "settings/SettingsDialog.h"
#include "settings/WindowPlacer.h"
#include "tools/AboutBox.h"
#include "tools/CodeEditorAdapter.h"
#include "tools/QtToolDialogs.h"
#include "tools/ToolCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace app {

// The order of steps matters. The layout comes first because the parts take the editor and the
// output area by reference, the menus come before the two objects that live in their submenus, and
// startUp comes last because opening a file sets off the document's hooks, which reach recovery_,
// highlighting_ and recentFilesMenu_. The dialogs are not there yet: attachDialogs delivers them
// later, so code that runs from here must cope with a null settingsDialog_ and executeCommands_.
MainWindow::MainWindow(const AppServices& services, const QStringList& args, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      boundary_(*services.prompter, language_, core::ErrorBoundary::SettingsFailures::OncePerRun) {
    setObjectName(QStringLiteral("FormQuillmark"));
    setAcceptDrops(false);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    resize(766, 586);
    move(91, 100);
    placer_ = new settings::WindowPlacer(*this);
    // Before the settings are read (a file named on the command line opens
    // first), messages speak the stored language.
    language_.set(core::storedLanguage(*services_.store, settingsKey()));
    buildLayout();
    buildParts();
    // The submenus are looked up by their object names. QHash::value answers a null pointer for a
    // name it does not hold, so a renamed menu shows up only when one of the two objects below
    // gets that null.
    const QHash<QString, QMenu*> menus = buildMainMenu(*this, menuBar());
    recentFilesMenu_ =
        new document::RecentFilesMenu(menus.value(QStringLiteral("Neuffnen1")), this, *services_.store, settingsKey());
    connect(recentFilesMenu_, &document::RecentFilesMenu::chosen, this, &MainWindow::openRecentFile);
    highlighting_ = std::make_unique<highlight::HighlighterSelection>(
        *editor_, menus.value(QStringLiteral("Highlighter1")), this, *services_.store, settingsKey());
    connect(&highlighting_->menu(), &highlight::HighlighterMenu::chosen, this, &MainWindow::highlighterChosen);
    // Done after the recent files and the highlighters have their places in the menus. setLanguage
    // and toggleLineNumbers repeat it, since a new caption replaces the text that carried the
    // accelerator.
    assignMenuAccelerators(menuBar());
    startUp(args);
}

// Defaulted here and not in the header, because the header only forward-declares most of the
// classes held by unique_ptr and deleting them needs the full types. Members go in reverse order
// of declaration, so exportCommands_, printCommand_, recovery_, executeCommands_ and tools_ are
// gone before the adapters and own services they hold pointers to. Keep that order when adding a
// member.
MainWindow::~MainWindow() = default;

// Stacks the parts from top to bottom in one column. Of the widgets added here only the editor has
// a stretch factor, so it takes the height the splitter and the output panel leave over.
void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    preview_ = new preview::PreviewArea(central, layout);

    editor_ = new platform::CodeEditor(central);
    editor_->setObjectName(QStringLiteral("Memo1"));
    highlight::installHighlighterLexer(*editor_);
    connect(editor_, &platform::CodeEditor::Change, this, &MainWindow::editorChanged);
    connect(editor_, &platform::CodeEditor::StatusChanged, this, &MainWindow::editorStatusChanged);
    connect(editor_, &platform::CodeEditor::DropFiles, this, &MainWindow::filesDropped);
    connect(editor_, &platform::CodeEditor::DragOver, this, &MainWindow::dragOver);
    layout->addWidget(editor_, 1);

    outputArea_ = new execute::OutputArea(central);
    layout->addWidget(outputArea_->splitter);
    layout->addWidget(outputArea_->panel);
    setCentralWidget(central);
    // Takes references to the editor, the preview's view and the output panel, so all three must
    // have been built by now.
    new EditorRoom(*this, *editor_, *preview_->view, *outputArea_->panel, execute::OutputArea::kFoldedHeight);
    editor_->setFocus();
}

// A service that may be null in AppServices passes through ownUnlessGiven just before the part
// that needs it: the part is handed the pointer in services_, and the matching own... member keeps
// an instance made here alive. A new optional service needs the same step before its first use.
void MainWindow::buildParts() {
    editorText_ = std::make_unique<document::CodeEditorText>(*editor_);
    // The hooks capture the window, not the parts, so they may name recovery_ and highlighting_
    // although both are created later. The price is that the document must not load, save or clear
    // anything before the constructor has built them; startUp is the first to do so.
    document_ = std::make_unique<document::Document>(
        *editorText_, *services_.prompter, *services_.store, language_,
        document::Document::Hooks{[this] {
                                      // Saved, loaded or cleared: what was kept for recovery is stale.
                                      recovery_->documentSettled();
                                      outputArea_->statusBar->setPanelText(1, QString());
                                      editorStatusChanged({});
                                      pickHighlighterForFile();
                                  },
                                  [this](const QString& path) { addToRecentFiles(path); },
                                  [this](const std::exception& e) { boundary_.show(e); }});
    // The name is fetched by a callback, so export and print see the document's name as it is when
    // they ask, also after a Save As. Both commands share this one object.
    highlightedDocument_ =
        std::make_unique<highlight::CodeEditorDocument>(*editor_, [this] { return document_->displayName(); });

    core::ownUnlessGiven<search::QtSearchAnswerer>(services_.searchAnswerer, ownSearchAnswerer_, this);
    search_ = new search::SearchCommands(
        {this, new search::EditorSearch(editor_), services_.searchAnswerer, &language_}, this);

    core::ownUnlessGiven<exporter::QtExportAnswerer>(services_.exportAnswerer, ownExportAnswerer_, this);
    core::ownUnlessGiven<exporter::QtClipboardService>(services_.clipboard, ownClipboard_);
    exportCommands_ = std::make_unique<exporter::ExportCommands>(
        exporter::ExportCommands::Services{highlightedDocument_.get(), services_.exportAnswerer, services_.clipboard,
                                           services_.prompter, &language_});

    core::ownUnlessGiven<printing::QtPrintAnswerer>(services_.printAnswerer, ownPrintAnswerer_, this, &language_);
    core::ownUnlessGiven<platform::CupsPrintServer>(services_.printServer, ownPrintServer_);
    // The print options are asked for at the time of printing. settingsDialog_ is still null here,
    // and until attachDialogs has run a print job gets default options.
    printCommand_ = std::make_unique<printing::PrintCommand>(printing::PrintCommand::Services{
        highlightedDocument_.get(), services_.printAnswerer,
        [this] { return settingsDialog_ ? settingsDialog_->printOptions() : printing::PrintOptions{}; }, {},
        QLocale::system(), services_.printServer, [this](const std::exception& e) { boundary_.show(e); }});

    // A plug-in strip goes in at index 0, above the preview. The static_cast holds only as long as
    // buildLayout gives the central widget a QVBoxLayout.
    plugins_ = std::make_unique<plugins::PluginCommands>(plugins::PluginServices{
        services_.store, [this] { return settingsKey(); }, editor_, [this] { return document_->crlf(); }, this,
        [this](QWidget* strip) { static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, strip); },
        [this](QObject* button) { pluginButtonClicked(button); }});

    core::ownUnlessGiven<recovery::QtRecoveryAnswerer>(services_.recoveryAnswerer, ownRecoveryAnswerer_, this);
    recoverySource_ = std::make_unique<recovery::EditorTextSource>(editor_);
    recovery_ = std::make_unique<recovery::RecoveryCommands>(recovery::RecoveryServices{
        services_.recoveryAnswerer, recoverySource_.get(),
        [this] {
            // Collected anew at each call, so a record carries the state that belongs to its text.
            // restoreRecovered hands the same five values back: path, code page, line ends,
            // highlighter and file stamp.
            return recovery::DocumentMeta{document_->fileName, document_->codePage(), document_->crlf(),
                                          highlighting_->code(), document_->knownStamp()};
        },
        &language_, [this](const recovery::Record& r) { restoreRecovered(r); },
        [this](const QString& file) {
            // The argument and the record's file name are joined into a single argument, without a
            // space. The new process inherits the current directory, so relative paths mean the
            // same there.
            services_.launcher->startDetached(programPath(), {QLatin1String(recovery::kRecoverArgument) + file},
                                              QDir::currentPath());
        },
        services_.recoveryFolder});
}

// Second half of the construction, for what needs the dialogs. The constructor has already run
// startUp by then, which is why applyHighlighter and closing test executeCommands_ and why
// showSettings, writeSettings and the print options test settingsDialog_.
void MainWindow::attachDialogs(settings::SettingsDialog* settingsDialog, execute::ExecuteSettingsDialog* executeDialog,
                               tools::AboutBox* aboutBox) {
    settingsDialog_ = settingsDialog;
    settingsDialog_->attach({services_.store, services_.prompter, &language_, settingsKey(),
                             [this] { writeSettings(); }, [this] { removePlugins(); }, [this] { loadPlugins(); }});
    executeDialog->attach(services_.prompter, &language_);

    // Callbacks instead of values: the highlighter code and the file name are read when a program
    // is run, not when the dialogs are attached.
    executeDocument_ = std::make_unique<execute::CallbackDocument>(
        [this] { return highlighting_->code(); }, [this] { return document_->fileName; },
        [this] { return document_->saveCommand(); });
    outputPane_ = std::make_unique<execute::QtOutputPane>(outputArea_->view, outputArea_->splitter);
    // Gets plain pointers to executeDocument_ and outputPane_, so both are made first and, by
    // their place in the header, destroyed after it.
    executeCommands_ = std::make_unique<execute::ExecuteCommands>(
        execute::ExecuteServices{executeDocument_.get(), outputPane_.get(), executeDialog, services_.launcher,
                                 core::executeIniPath(), core::sourceTmpPath(), programPath(), &language_,
                                 new execute::QtExecuteMenu(*this, *outputArea_->statusBar)});
    connect(outputPane_->showSourceAction, &QAction::triggered, this, &MainWindow::showOutputSource);
    connect(outputPane_->stopProgramAction, &QAction::triggered, executeCommands_.get(),
            &execute::ExecuteCommands::stopProgram);

    toolEditor_ = std::make_unique<tools::CodeEditorAdapter>(editor_);
    core::ownUnlessGiven<tools::QtToolDialogs>(services_.toolDialogs, ownToolDialogs_, this, aboutBox);
    // The flag has to be set before close() is called: close() runs closeEvent at once, and
    // closeEvent reads the flag to skip the question and the storing.
    tools_ = std::make_unique<tools::ToolCommands>(tools::ToolServices{
        .editor = toolEditor_.get(), .dialogs = services_.toolDialogs, .prompter = services_.prompter,
        .store = services_.store, .shell = services_.shell,
        .mayGiveUpDocument = [this] { return document_->mayGiveUp(); },
        .quitWithoutSettings = [this] { quitWithoutSettings_ = true; close(); }, .language = &language_,
        .settingsKey = settingsKey()});
}

// Runs inside the constructor, before the window shows. The document gets its settings key before
// openArguments, and each of the three guarded steps can fail without stopping the next.
void MainWindow::startUp(const QStringList& args) {
    document_->setSettingsKey(settingsKey());
    document_->modified = false;
    outputArea_->statusBar->setPanelText(1, QString());
    editor_->clearText();
    // Settings that cannot be read or written never keep the file from opening.
    guarded([&] { outputArea_->rememberOpenedHeight(placer_->restore(settingsAccess())); });
    guarded([&] { showRecentFiles(); });
    // The name is kept for offerRecovery, which runs much later. With arguments, the load reaches
    // applyHighlighter through the document's settled hook; without them nothing is loaded, so it
    // is called directly to set the highlighter and the caption.
    guarded([&] {
        argumentFile_ = document_->openArguments(args);
        if (args.isEmpty()) applyHighlighter();
    });
}

// Qt sends a show event each time the window appears again, for example after being hidden.
// std::exchange answers the old value while setting the flag: false on the first call, which goes
// on to firstShown, and true on later ones, which return.
void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (std::exchange(shown_, true)) return;
    firstShown();
}

void MainWindow::firstShown() {
    // Each step on its own: settings that cannot be written (a read-only home)
    // must not leave the window without its texts.
    guarded([&] { readSettings(); });
    // Must follow readSettings, which only puts the stored language into language_. The texts
    // change here.
    guarded([&] { setLanguage(language_.current()); });
    guarded([&] { loadPlugins(); });
    // A box shown above may have let the editor report its state before the
    // texts were set: the panels start with the words of the language.
    editorStatusChanged(platform::CodeEditor::scAll);
    // Asked once the window shows, in its language.
    QMetaObject::invokeMethod(this, &MainWindow::offerRecovery, Qt::QueuedConnection);
}

// A record named at start is restored without a question. Otherwise the last argument tells
// whether this window is still empty and free to take a record: true for a start without a file
// and without typing, false once a file is open or the text was changed.
void MainWindow::offerRecovery() {
    guarded([this] {
        if (!services_.recoverRecord.isEmpty()) recovery_->restoreRecord(services_.recoverRecord);
        else recovery_->offerAtStart(argumentFile_, document_->fileName.isEmpty() && !document_->modified);
    });
}

// The document is restored first, so that setCode has the last word over a highlighter picked by
// file name on the way.
void MainWindow::restoreRecovered(const recovery::Record& r) {
    const recovery::DocumentMeta& m = r.header.meta;
    document_->restore(m.path, r.text, m.codePage, m.crlf, m.stamp);
    // The highlighter the user saw, not only the one the name suggests.
    highlighting_->setCode(m.highlighter, false);
    applyHighlighter();
    editorStatusChanged(platform::CodeEditor::scAll);
}

// ActivationChange comes both when the window gains and when it loses the focus; isActiveWindow
// leaves only the gain. The call is queued so that a question about reloading does not open inside
// the handling of the activation itself.
void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && shown_)
        QMetaObject::invokeMethod(this, &MainWindow::activated, Qt::QueuedConnection);
}

void MainWindow::activated() { guarded([this] { document_->reloadIfChangedOnDisk(); }); }

// The flag comes first, so that a close event arriving from now on is accepted without a question.
// Flushing the editor delivers an edit that is still queued to editorChanged, and so to recovery_,
// before flushNow writes the record; the other way round the last keystrokes would be missing from
// it.
void MainWindow::endSession() {
    ending_ = true;
    editor_->flushPendingChange();
    recovery_->flushNow();
    closing();
    // Every event loop ends, a box that is open included; nothing is asked.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // The session ends: the recovery record stays for the next start.
    if (ending_) return e->accept();
    // The settings key is gone and the document was dealt with: nothing more to ask or store.
    if (quitWithoutSettings_) {
        // closing() is left out on this path, because storing the window's place would write under
        // the settings key again.
        recovery_->documentSettled();
        return e->accept();
    }
    // A failed save, or a cancelled Save As after Yes, keeps the window open.
    bool mayClose = false;
    guarded([&] { mayClose = document_->mayGiveUp(); });
    if (!mayClose) return e->ignore();
    closing();
    // Saved or given up by the user: nothing is left to recover.
    recovery_->documentSettled();
    e->accept();
}

// Storing the place is guarded on its own, so a failing store does not keep executeCommands_ from
// hearing that the window closes. The height stored here is the one startUp hands to
// rememberOpenedHeight at the next start.
void MainWindow::closing() {
    guarded([&] { placer_->store(settingsAccess(), outputArea_->splitter->openSize()); });
    if (executeCommands_) executeCommands_->closing();
}

// ---- commands --------------------------------------------------------------------

void MainWindow::newDocument() { guarded([&] { document_->newCommand(); }); }
void MainWindow::openDocument() { guarded([&] { document_->openCommand(); }); }
void MainWindow::save() { guarded([&] { document_->saveCommand(); }); }
void MainWindow::saveAs() { guarded([&] { document_->saveAsCommand(); }); }
void MainWindow::print() { guarded([this] { printCommand_->print(); }); }
void MainWindow::find() { guarded([this] { search_->find(); }); }
void MainWindow::replace() { guarded([this] { search_->replace(); }); }
void MainWindow::findAgain() { guarded([this] { search_->findAgain(); }); }
void MainWindow::findAgainBackwards() { guarded([this] { search_->findAgainBackwards(); }); }
void MainWindow::goToLine() { guarded([this] { search_->goToLine(); }); }
void MainWindow::exportRtf() { guarded([this] { exportCommands_->exportRtf(); }); }
void MainWindow::exportHtml() { guarded([this] { exportCommands_->exportHtml(); }); }
void MainWindow::copyHtml() { guarded([this] { exportCommands_->copyHtml(); }); }
void MainWindow::copyRtf() { guarded([this] { exportCommands_->copyRtf(); }); }
// executeCommands_ and tools_ exist only after attachDialogs. The commands from here to
// removeMenuEntries use them without a test, so they must not be triggered earlier.
void MainWindow::run() { guarded([this] { executeCommands_->run(); }); }
void MainWindow::editRunSettings() { guarded([this] { executeCommands_->editRunSettings(); }); }
void MainWindow::showOutputSource() { guarded([this] { executeCommands_->showOutputSource(); }); }
void MainWindow::insertHtmlColor() { guarded([this] { tools_->insertHtmlColor(); }); }
void MainWindow::insertTimeDate() { guarded([this] { tools_->insertTimeDate(); }); }
void MainWindow::showAbout() { guarded([this] { tools_->showAbout(); }); }
void MainWindow::removeMenuEntries() { guarded([this] { tools_->removeMenuEntries(); }); }
void MainWindow::pluginButtonClicked(QObject* button) { guarded([&] { plugins_->pluginButtonClicked(button); }); }

void MainWindow::showSettings() {
    guarded([this] {
        if (settingsDialog_) settingsDialog_->exec();
    });
}

// The document decides what this window takes. Each path that openDropped returns is opened by a
// process of its own, started with the short form of the path.
void MainWindow::filesDropped(const QPoint&, const QStringList& files) {
    guarded([&] {
        for (const QString& other : document_->openDropped(files))
            services_.launcher->startDetached(programPath(), {core::ShortPathOf(other)}, QDir::currentPath());
    });
}

void MainWindow::editorChanged() {
    document_->markChanged();
    recovery_->textChanged();
    // The editor raises one change per event-loop turn however many edits it
    // held, so a burst of keystrokes renders once.
    if (preview_->isShown()) renderPreview();
}

// fromUtf8 converts into a string of its own, so the preview keeps no pointer into the editor's
// buffer, which the next edit may move.
void MainWindow::renderPreview() {
    // Decoded straight from the editor's buffer (UTF-8 in every code page), without a copy of the bytes.
    preview_->render(QString::fromUtf8(editor_->characterPointer(), editor_->textLength()));
}

void MainWindow::editorStatusChanged(platform::CodeEditor::StatusChanges changes) {
    document::showStatus(*outputArea_->statusBar, *editor_, *document_, changes, language_.current());
}

QString MainWindow::programPath() const {
    return services_.programPath.isEmpty() ? core::programFile() : services_.programPath;
}

// Two forms: with texts, a display name, " - " and the title suffix of the language; before that,
// the name and " - " alone. An unnamed document gets an empty fallback name in the second form,
// since the word for it depends on the language too.
void MainWindow::updateCaption() {
    // Until the window is first shown and speaks a language, the caption carries no words of one.
    const QString caption = textsShown_ ? document_->displayName() + QStringLiteral(" - ") +
                                              windowTexts(language_.current()).titleSuffix
                                        : core::displayNameOf(document_->fileName, QString()) + QStringLiteral(" - ");
    // The window's own title only: a display name of the application would be
    // appended to every dialog's title, and the task bar shows the window's.
    setWindowTitle(caption);
}

// ---- highlighter and recent files ---------------------------------------------------

void MainWindow::applyHighlighter() {
    highlighting_->show();
    if (preview_->setShown(highlighting_->isHtml(), height())) renderPreview();
    updateCaption();
    // Still null while the constructor opens the first file; attachDialogs creates it.
    if (executeCommands_) executeCommands_->documentChanged();
    // Last: settings that cannot be written keep neither highlighter nor caption from changing.
    highlighting_->rememberFor(document_->fileName);
}

// Runs after each load, save or clear and after a change of language, so the choice is made afresh
// from the current file name each time.
void MainWindow::pickHighlighterForFile() {
    highlighting_->pick(document_->fileName);
    applyHighlighter();
}

void MainWindow::highlighterChosen(const QString& code) {
    guarded([&] {
        highlighting_->setCode(code);
        applyHighlighter();
    });
}

void MainWindow::addToRecentFiles(const QString& fileName) { recentFilesMenu_->add(fileName); }
void MainWindow::showRecentFiles() { recentFilesMenu_->refresh(); }
void MainWindow::openRecentFile(const QString& path) { guarded([&] { document_->openCommand(path); }); }
void MainWindow::clearRecentFiles() { guarded([&] { recentFilesMenu_->clear(); }); }

// ---- settings, plug-ins, language ----------------------------------------------------

settings::SettingsAccess MainWindow::settingsAccess() {
    // A new accessor for each call, bound to the store and the key. Errors it passes to the
    // callback are shown by boundary_ and do not have to unwind through the caller.
    return settings::SettingsAccess(*services_.store, settingsKey(),
                                    [this](const std::exception& e) { boundary_.show(e); });
}

void MainWindow::readSettings() {
    const settings::GeneralSettings read =
        settingsAccess().readSettings(settingsDialog_, programPath(), services_.shell);
    // An unset value leaves the gutter as the editor has it. The language is only noted here:
    // texts and menus follow when setLanguage runs.
    if (read.showGutter) editor_->setGutterVisible(*read.showGutter);
    language_.set(core::languageOfCode(read.languageCode));
}

void MainWindow::writeSettings() {
    if (settingsDialog_) settingsAccess().writeSettings(settingsDialog_->printOptions());
}

void MainWindow::loadPlugins() { plugins_->loadPlugins(); }
void MainWindow::removePlugins() { plugins_->removePlugins(); }

// textsShown_ is set before the highlighter is picked, because that ends in updateCaption, which
// then may use words. The captions are replaced before the accelerators are assigned, or the new
// texts would come without them.
void MainWindow::setLanguage(core::Language language) {
    // Message-box buttons, file and print dialogs speak the language too.
    if (services_.translations) services_.translations->use(language);
    language_.set(language);
    textsShown_ = true;
    document::fitStatusPanels(*outputArea_->statusBar, language);
    updateGutterItemText();
    applyMenuCaptions(*this, language);
    assignMenuAccelerators(menuBar());
    // The caption takes the new texts even when choosing the highlighter fails on the settings.
    try {
        pickHighlighterForFile();
    } catch (...) {
        updateCaption();
        // Passed on so that the guarded call in firstShown or chooseLanguage still reports the
        // failure.
        throw;
    }
}

// The choice is stored before it is applied: if the write throws, the interface stays in the
// language it had.
void MainWindow::chooseLanguage(core::Language language) {
    guarded([&] {
        settingsAccess().writeLanguage(core::codeOf(language));
        setLanguage(language);
    });
}

// The text names what a click will do, not the present state: with the gutter visible it offers to
// hide the line numbers. The item is found by its object name and used without a test, so the menu
// must contain that name.
void MainWindow::updateGutterItemText() {
    const WindowTexts& t = windowTexts(language_.current());
    action(QStringLiteral("Zeilennummernanzeigen1"))
        ->setText(editor_->gutterVisible() ? t.hideLineNumbers : t.showLineNumbers);
}

// The write comes last, so a failure there leaves the gutter and the menu text already switched
// for this run.
void MainWindow::toggleLineNumbers() {
    guarded([&] {
        editor_->setGutterVisible(!editor_->gutterVisible());
        updateGutterItemText();
        assignMenuAccelerators(menuBar());
        settingsAccess().writeShowGutter(editor_->gutterVisible());
    });
}

}  // namespace app
