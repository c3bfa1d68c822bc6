// The main window: it lays out the parts, hands them the services and delegates each command in one line.
#pragma once

#include "core/ErrorBoundary.h"
#include "core/InterfaceLanguage.h"
#include "highlight/HighlighterSelection.h"
#include "platform/editor/CodeEditor.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

namespace core {
class Launcher;
class Prompter;
class QtTranslations;
}  // namespace core
namespace platform {
class PrintServer;
class SettingsStore;
class StatusPanels;
}  // namespace platform
namespace document {
class CodeEditorText;
class Document;
class RecentFilesMenu;
}  // namespace document
namespace highlight {
class CodeEditorDocument;
}  // namespace highlight
namespace preview {
class PreviewArea;
}
namespace search {
class SearchAnswerer;
class SearchCommands;
}  // namespace search
namespace exporter {
class ClipboardService;
class ExportAnswerer;
class ExportCommands;
}  // namespace exporter
namespace printing {
class PrintAnswerer;
class PrintCommand;
}  // namespace printing
namespace recovery {
class RecoveryAnswerer;
class RecoveryCommands;
class TextSource;
struct Record;
}  // namespace recovery
namespace execute {
class ExecuteCommands;
class ExecuteDocument;
class ExecuteSettingsDialog;
class OutputArea;
class QtOutputPane;
}  // namespace execute
namespace plugins {
class PluginCommands;
}
namespace shell {
class ShellIntegration;
}
namespace tools {
class AboutBox;
class CodeEditorAdapter;
class ToolCommands;
class ToolDialogs;
}  // namespace tools
namespace settings {
class SettingsAccess;
class SettingsDialog;
class WindowPlacer;
}  // namespace settings

namespace app {

// What the main window needs from outside; tests pass their own.
struct AppServices {
    platform::SettingsStore* store = nullptr;
    core::Prompter* prompter = nullptr;
    core::Launcher* launcher = nullptr;
    shell::ShellIntegration* shell = nullptr;
    // The search dialogs, confirmation, beep and progress; none: the real ones.
    search::SearchAnswerer* searchAnswerer = nullptr;
    // SaveDialog2; none: the real one.
    exporter::ExportAnswerer* exportAnswerer = nullptr;
    // The clipboard the copy commands fill; none: the desktop's.
    exporter::ClipboardService* clipboard = nullptr;
    // The colour dialog and the about box; none: the real ones.
    tools::ToolDialogs* toolDialogs = nullptr;
    // Qt's own dialog texts, switched with the interface language; none: left as they are.
    core::QtTranslations* translations = nullptr;
    // The recovery question and notices; none: the real boxes.
    recovery::RecoveryAnswerer* recoveryAnswerer = nullptr;
    // Where recovery records live; empty: the user's state folder.
    QString recoveryFolder;
    // A recovery record to show without asking (an instance started for it).
    QString recoverRecord;
    // The program file the settings and the file-manager entries name; empty:
    // the running executable.
    QString programPath;
    // The print dialog and print progress; none: the real ones.
    printing::PrintAnswerer* printAnswerer = nullptr;
    // The print server asked about queues and jobs; none: the desktop's.
    platform::PrintServer* printServer = nullptr;
};

// One document in the editor, the menus, the preview and output panes and
// the status bar. Each part keeps its own logic; the window builds the
// layout, hands the parts their services and runs every command through
// one error boundary.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and opens the file named first in args (the program
    // name not included).
    MainWindow(const AppServices& services, const QStringList& args, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The dialogs that live for the whole run; created after the main window.
    void attachDialogs(settings::SettingsDialog* settingsDialog, execute::ExecuteSettingsDialog* executeDialog,
                       tools::AboutBox* aboutBox);

    // What start-up and tests look at.
    document::Document& document() { return *document_; }
    platform::CodeEditor* editor() const { return editor_; }
    const QString& highlighterCode() const { return highlighting_->code(); }
    bool remembersHighlighter() const { return highlighting_->remembers(); }
    const highlight::HighlighterCatalogue& highlighters() const { return highlighting_->catalogue(); }
    core::Language language() const { return language_.current(); }
    recovery::RecoveryCommands& recovery() { return *recovery_; }
    bool isEnding() const { return ending_; }

    // The commands of the menus and keys.
    void newDocument();
    void openDocument();
    void save();
    void saveAs();
    void print();
    void quit() { close(); }
    void undo() { editor_->executeCommand(platform::EditorCommand::ecUndo); }
    void redo() { editor_->executeCommand(platform::EditorCommand::ecRedo); }
    void cut() { editor_->executeCommand(platform::EditorCommand::ecCut); }
    void copy() { editor_->executeCommand(platform::EditorCommand::ecCopy); }
    void paste() { editor_->executeCommand(platform::EditorCommand::ecPaste); }
    void deleteSelection() {
        if (editor_->hasSelectedText()) editor_->removeSelectedText();
    }
    void selectAll() { editor_->executeCommand(platform::EditorCommand::ecSelectAll); }
    void find();
    void replace();
    void findAgain();
    void findAgainBackwards();
    void goToLine();
    void insertTimeDate();
    void exportRtf();
    void exportHtml();
    void copyHtml();
    void copyRtf();
    void insertHtmlColor();
    void useGerman() { chooseLanguage(core::Language::German); }
    void useEnglish() { chooseLanguage(core::Language::English); }
    void showSettings();
    void toggleLineNumbers();
    void run();
    void editRunSettings();
    void showOutputSource();
    void removeMenuEntries();
    void showAbout();
    void clearRecentFiles();
    void openRecentFile(const QString& path);
    void highlighterChosen(const QString& code);

    // The editor's events.
    void editorChanged();
    void editorStatusChanged(platform::CodeEditor::StatusChanges changes);
    void filesDropped(const QPoint& pos, const QStringList& files);
    void dragOver(bool& accept) { accept = true; }

    // The recent-files list, the settings and the plug-in strip, as start-up,
    // the document and the settings dialog use them.
    void addToRecentFiles(const QString& fileName);
    void showRecentFiles();
    void readSettings();
    void writeSettings();
    void loadPlugins();
    void removePlugins();
    void setLanguage(core::Language language);

    // The window came to the front: another program's change to the file is offered for reloading.
    void activated();
    // The session ends (a signal, the session manager): the recovery record
    // is brought up to date on disk, the settings a close writes are
    // written, and the program ends without asking anything.
    void endSession();
    // Offers the records of work that a program which is gone left unsaved.
    void offerRecovery();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildLayout();
    void buildParts();
    void startUp(const QStringList& args);
    void firstShown();
    void closing();
    void guarded(const std::function<void()>& command) { boundary_.run(command); }
    void chooseLanguage(core::Language language);
    void applyHighlighter();
    void pickHighlighterForFile();
    void renderPreview();
    void updateCaption();
    void updateGutterItemText();
    void pluginButtonClicked(QObject* button);
    void restoreRecovered(const recovery::Record& record);
    QString settingsKey() const { return QStringLiteral("Software\\Quillmark"); }
    QString programPath() const;
    settings::SettingsAccess settingsAccess();
    QAction* action(const QString& name) const { return findChild<QAction*>(name); }

    AppServices services_;
    core::InterfaceLanguage language_;
    core::ErrorBoundary boundary_;

    platform::CodeEditor* editor_ = nullptr;
    preview::PreviewArea* preview_ = nullptr;
    execute::OutputArea* outputArea_ = nullptr;
    std::unique_ptr<highlight::HighlighterSelection> highlighting_;
    document::RecentFilesMenu* recentFilesMenu_ = nullptr;

    std::unique_ptr<document::CodeEditorText> editorText_;
    std::unique_ptr<document::Document> document_;
    std::unique_ptr<highlight::CodeEditorDocument> highlightedDocument_;
    std::unique_ptr<search::SearchAnswerer> ownSearchAnswerer_;
    search::SearchCommands* search_ = nullptr;
    std::unique_ptr<exporter::ExportAnswerer> ownExportAnswerer_;
    std::unique_ptr<exporter::ClipboardService> ownClipboard_;
    std::unique_ptr<exporter::ExportCommands> exportCommands_;
    std::unique_ptr<printing::PrintAnswerer> ownPrintAnswerer_;
    std::unique_ptr<platform::PrintServer> ownPrintServer_;
    std::unique_ptr<printing::PrintCommand> printCommand_;
    std::unique_ptr<plugins::PluginCommands> plugins_;
    std::unique_ptr<recovery::TextSource> recoverySource_;
    std::unique_ptr<recovery::RecoveryAnswerer> ownRecoveryAnswerer_;
    std::unique_ptr<recovery::RecoveryCommands> recovery_;
    std::unique_ptr<execute::ExecuteDocument> executeDocument_;
    std::unique_ptr<execute::QtOutputPane> outputPane_;
    std::unique_ptr<execute::ExecuteCommands> executeCommands_;
    std::unique_ptr<tools::CodeEditorAdapter> toolEditor_;
    std::unique_ptr<tools::ToolDialogs> ownToolDialogs_;
    std::unique_ptr<tools::ToolCommands> tools_;
    settings::SettingsDialog* settingsDialog_ = nullptr;
    settings::WindowPlacer* placer_ = nullptr;

    // The file named on the command line, as the document names it.
    QString argumentFile_;
    bool ending_ = false;
    // After removing the program's entries: end without writing any setting.
    bool quitWithoutSettings_ = false;
    bool shown_ = false;
    bool textsShown_ = false;
};

}  // namespace app
