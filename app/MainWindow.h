// The main window: layout, menu table, error guard and the handlers that delegate to the parts.
#pragma once

#include "document/Document.h"
#include "core/Prompter.h"
#include "core/Texts.h"
#include "highlight/HighlighterCatalogue.h"
#include "platform/editor/CodeEditor.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QMenu;

namespace preview {
class HtmlView;
}
namespace platform {
class SettingsStore;
class StatusPanels;
class Splitter;
}

namespace core {
class Launcher;
class QtTranslations;
}
namespace settings {
class SettingsAccess;
class SettingsDialog;
}
namespace execute {
class ExecuteCommands;
class QtOutputPane;
class ExecuteSettingsDialog;
}
namespace tools {
class CodeEditorAdapter;
class AboutBox;
class ToolCommands;
class ToolDialogs;
}
namespace shell {
class ShellIntegration;
}
namespace search {
class SearchAnswerer;
class SearchCommands;
}
namespace plugins {
class PluginCommands;
}
namespace recovery {
class RecoveryAnswerer;
class RecoveryCommands;
class TextSource;
class Record;
}
namespace printing {
class PrintAnswerer;
class PrintCommand;
}
namespace exporter {
class ClipboardService;
class ExportAnswerer;
class ExportCommands;
}
namespace highlight {
class CodeEditorDocument;
}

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
    // The print dialog and print progress; none: the real ones.
    printing::PrintAnswerer* printAnswerer = nullptr;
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
};

// One document in the editor Memo1, the menus, the preview and output panes
// and the status bar. The parts' logic lives in their own classes; the window
// wires them and keeps the published names as short delegations.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate with the command-line arguments
    // (the program name not included).
    MainWindow(const AppServices& services, const QStringList& args, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The dialogs that live for the whole run; created after the main window.
    void attachDialogs(settings::SettingsDialog* form2, execute::ExecuteSettingsDialog* form4, tools::AboutBox* info);

    // The document: CurrentFileName, DocumentChanged and the file commands.
    ::document::Document& document() { return *document_; }

    // Document operations.
    void openfile() { document_->openfile(); }
    void newfile() { document_->newfile(); }
    void updatecaption();
    void savefile() { document_->savefile(); }

    // Highlighter selection.
    void DeselectAll();
    void SetHighlighter();
    void Autofilter();
    // The items of the "Typ" submenu: code "" is "(Kein)".
    void HighlighterItemClick(const QString& code);

    // Recent files.
    void ToHistrory(const QString& fileName);
    void ShowHistory();
    void FileHistoryClick(QAction* Sender);
    void DelHistory();
    void Lschen2Click();

    // Settings.
    void ReadReg();
    void WriteReg();
    void ReadWindowPos();
    void WriteWindowPos();

    // The plug-in strip: built when the window is shown and on OK in the settings dialog.
    void LoadPlugins();
    void KillPlugins();
    // The click handler of every plug-in button.
    void Klick(QObject* Sender);
    void SetLanguage(const QString& code);

    // Window lifecycle.
    void FormCreate(const QStringList& args);
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void FormClose();
    // The window came to the front: another program's change to the file is offered for reloading.
    void FormActivate();
    // The session ends (a signal, the session manager): the recovery record
    // is brought up to date on disk, the settings a close writes are
    // written, and the program ends without asking anything.
    void endSession();
    bool isEnding() const { return ending_; }
    // Offers the records of work that a program which is gone left unsaved.
    void offerRecovery();
    recovery::RecoveryCommands& recovery() { return *recovery_; }

    // Menu and editor event handlers.
    void New1Click();
    void open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Close1Click() { close(); }
    void Rckgngig1Click() { Memo1->executeCommand(platform::EditorCommand::ecUndo); }
    void Wiederherstellen1Click() { Memo1->executeCommand(platform::EditorCommand::ecRedo); }
    void Ausschneiden1Click() { Memo1->executeCommand(platform::EditorCommand::ecCut); }
    void Kopieren1Click() { Memo1->executeCommand(platform::EditorCommand::ecCopy); }
    void Einfgen1Click() { Memo1->executeCommand(platform::EditorCommand::ecPaste); }
    void Lschen1Click();
    void Allesmarkieren1Click() { Memo1->executeCommand(platform::EditorCommand::ecSelectAll); }
    void Zeilennummernanzeigen1Click();
    // The line-number item offers what a click would do, in the current language.
    void updateGutterItemText();
    void Deutsch1Click() { chooseLanguage(QStringLiteral("DE")); }
    void English1Click() { chooseLanguage(QStringLiteral("US")); }
    void Memo1Change();
    void Memo1StatusChange(platform::CodeEditor::StatusChanges Changes);
    void Memo1DropFiles(const QPoint& pos, const QStringList& files);
    void Memo1DragOver(bool& accept) { accept = true; }
    void Suchen();
    void Ersetzen1Click();
    void Weitersuchen1Click();
    void ExportierennachRTF1Click();
    void ExportierennachHTML1Click();
    void AlsHTMLindieZwischenablagekopieren1Click();
    void AlsRTFindieZwischenablagekopieren1Click();
    void Print1Click();
    void Aussfhren1Click();
    void EinstellungenfrAusfhren1Click();
    void Quelltextanzeigen1Click();
    // Opening the Extras menu: the execute entries only with a highlighter code.
    void Extras1Click();
    void Optionen1Click();
    void HTMLFarbwerteinfgen1Click();
    void UhrzeitDatumeinfgen1Click();
    void Hife1Click();
    void Menueintrgedeinstallieren1Click();

    core::Prompter::Answer AskSaveChanges() { return document_->AskSaveChanges(); }

    // Unit-level state of the interface.
    QString HighlighterCode;
    bool RememberHighlighter = false;
    core::MessageTexts Texts;
    highlight::HighlighterCatalogue Highlighters;

    // The search commands and the search state of the run (ContinueFromCaret).
    search::SearchCommands* Search = nullptr;

    // Fields of the form.
    QString RegistryName;
    QString LanguageCode;

    platform::CodeEditor* Memo1 = nullptr;
    platform::StatusPanels* StatusBar1 = nullptr;
    preview::HtmlView* viewer = nullptr;
    preview::HtmlView* Viewer2 = nullptr;
    QFrame* Panel2 = nullptr;
    QWidget* Panel1 = nullptr;
    platform::Splitter* dfsSplitter1 = nullptr;
    platform::Splitter* Splitter = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    class EditorDocument;

    void buildLayout();
    void buildMenus();
    QAction* action(const QString& name) const;
    // Every menu item reachable by a letter of its caption, in the current language.
    void assignMenuAccelerators();

    // Runs a command; an error ends it and is shown, as the platform would.
    void guarded(const std::function<void()>& command);
    void showError(const std::exception& e);
    void chooseLanguage(const QString& code);
    QString settingsKey() const;
    QString programPath() const;
    settings::SettingsAccess settingsAccess();
    void markItem(QAction* item);
    void renderPreview();

    AppServices services_;
    std::unique_ptr<EditorDocument> editorDocument_;
    std::unique_ptr<document::Document> document_;
    std::unique_ptr<search::SearchAnswerer> ownSearchAnswerer_;
    std::unique_ptr<exporter::ExportAnswerer> ownExportAnswerer_;
    std::unique_ptr<exporter::ClipboardService> ownClipboard_;
    std::unique_ptr<highlight::CodeEditorDocument> exportDocument_;
    std::unique_ptr<exporter::ExportCommands> exportCommands_;
    std::unique_ptr<printing::PrintAnswerer> ownPrintAnswerer_;
    std::unique_ptr<printing::PrintCommand> printCommand_;
    class ExecuteDocument;
    std::unique_ptr<ExecuteDocument> executeDocument_;
    std::unique_ptr<execute::QtOutputPane> outputPane_;
    std::unique_ptr<execute::ExecuteCommands> executeCommands_;
    std::unique_ptr<tools::CodeEditorAdapter> toolEditor_;
    std::unique_ptr<tools::ToolDialogs> ownToolDialogs_;
    std::unique_ptr<tools::ToolCommands> tools_;
    std::unique_ptr<plugins::PluginCommands> plugins_;
    std::unique_ptr<recovery::TextSource> recoverySource_;
    std::unique_ptr<recovery::RecoveryAnswerer> ownRecoveryAnswerer_;
    std::unique_ptr<recovery::RecoveryCommands> recovery_;
    void restoreRecovered(const recovery::Record& record);
    // The file named on the command line, as the document names it.
    QString argumentFile_;
    bool ending_ = false;
    // After removing the program's entries: end without writing any setting.
    bool quitWithoutSettings_ = false;
    bool shown_ = false;
    bool settingsFailureShown_ = false;
    settings::SettingsDialog* form2_ = nullptr;
    execute::ExecuteSettingsDialog* form4_ = nullptr;
    tools::AboutBox* info_ = nullptr;
};

}  // namespace app
