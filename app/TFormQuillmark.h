#pragma once

#include "export/HighlighterCatalogue.h"
#include "Prompter.h"
#include "Texts.h"
#include "platform/editor/CodeEditor.h"
#include "platform/registry/Registry.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

class QAction;
class QFrame;
class QMenu;

namespace platform {
class HtmlView;
class SettingsStore;
class Splitter;
}  // namespace platform

namespace settings {
class TForm2;
}
namespace execute {
class TForm4;
}
namespace tools {
class TEditor_Info;
}
namespace shell {
class ShellIntegration;
}

namespace app {

class Launcher;
class Prompter;
class StatusPanels;

// What the main window needs from outside; tests pass their own.
struct AppServices {
    platform::SettingsStore* store = nullptr;
    Prompter* prompter = nullptr;
    Launcher* launcher = nullptr;
    shell::ShellIntegration* shell = nullptr;
};

// The main window: one document in the editor Memo1, the menus, the preview
// and output panes and the status bar.
class TFormQuillmark : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate with the command-line arguments
    // (the program name not included).
    TFormQuillmark(const AppServices& services, const QStringList& args, QWidget* parent = nullptr);
    ~TFormQuillmark() override;

    // The dialogs that live for the whole run; created after the main window.
    void attachDialogs(settings::TForm2* form2, execute::TForm4* form4, tools::TEditor_Info* info);

    // Document operations.
    void openfile();
    void newfile();
    void updatecaption();
    void savefile();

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

    void LoadPlugins();
    void SetLanguage(const QString& code);

    // Window lifecycle.
    void FormCreate(const QStringList& args);
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void FormClose();

    // Menu and editor event handlers.
    void New1Click();
    void open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Close1Click();
    void Rckgngig1Click();
    void Wiederherstellen1Click();
    void Ausschneiden1Click();
    void Kopieren1Click();
    void Einfgen1Click();
    void Lschen1Click();
    void Allesmarkieren1Click();
    void Zeilennummernanzeigen1Click();
    // The line-number item offers what a click would do, in the current language.
    void updateGutterItemText();
    void Deutsch1Click();
    void English1Click();
    void Memo1Change();
    void Memo1StatusChange(platform::CodeEditor::StatusChanges Changes);
    void Memo1DropFiles(const QPoint& pos, const QStringList& files);
    void Memo1DragOver(bool& accept);

    Prompter::Answer AskSaveChanges();

    // Unit-level state of the document and the interface.
    QString CurrentFileName;
    bool DocumentChanged = false;
    QString HighlighterCode;
    bool RememberHighlighter = false;
    MessageTexts Texts;
    exporter::HighlighterCatalogue Highlighters;

    // Fields of the form.
    bool ContinueFromCaret = false;
    QString RegistryName;
    QString LanguageCode;

    platform::CodeEditor* Memo1 = nullptr;
    StatusPanels* StatusBar1 = nullptr;
    platform::HtmlView* viewer = nullptr;
    platform::HtmlView* Viewer2 = nullptr;
    QFrame* Panel2 = nullptr;
    QWidget* Panel1 = nullptr;
    platform::Splitter* dfsSplitter1 = nullptr;
    platform::Splitter* Splitter = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildLayout();
    void buildMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    QMenu* addMenu(QMenu* parent, const char* name, const QString& caption);

    // The Save command; false when nothing was written (dialog cancelled, No
    // to overwriting). A failed write throws.
    bool saveCommand();
    bool saveAsCommand();
    // Asks before the modified document is given up; false stops the command.
    bool mayGiveUpDocument();
    // Runs a command; an error ends it and is shown, as the platform would.
    void guarded(const std::function<void()>& command);
    QString errorText(const std::exception& e) const;
    const LanguageTexts& errorLanguage() const;
    // A typed read that shows its error and falls back to the designed value.
    template <typename T>
    T readOr(const std::function<T()>& read, T fallback);
    void chooseLanguage(const QString& code);
    QString lastWorkDir();
    void writeLastWorkDir();
    QString settingsKey() const;
    // The settings key, opened and created when missing.
    platform::Registry openSettings();
    QAction* highlighterItem(const QString& menuItem) const;
    void markItem(QAction* item);
    void renderPreview();

    AppServices services_;
    // Line breaks a save writes: those of the last file loaded.
    bool crlf_ = true;
    bool shown_ = false;
    settings::TForm2* form2_ = nullptr;
    execute::TForm4* form4_ = nullptr;
    tools::TEditor_Info* info_ = nullptr;
};

}  // namespace app
