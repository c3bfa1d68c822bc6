// The settings dialog: print options and the list of plug-in files.
#pragma once

#include "core/InterfaceLanguage.h"
#include "print/PrintOptions.h"

#include <QDialog>

#include <exception>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWidget;

namespace core {
class ErrorBoundary;
class Prompter;
}
namespace platform {
class SettingsStore;
}

namespace settings {

// What the settings dialog needs from the program: the settings store, the
// settings key, the prompter for its open dialog and boxes, and the window's
// operations that OK runs.
struct SettingsDialogHost {
    platform::SettingsStore* store = nullptr;
    core::Prompter* prompter = nullptr;
    // The captions and messages speak it.
    const core::InterfaceLanguage* language = nullptr;
    QString settingsKey;  // "Software\" + the registry name
    std::function<void()> writeSettings;
    std::function<void()> removePlugins;
    std::function<void()> loadPlugins;
};

// The settings dialog (print options and plug-ins); created at start-up and
// kept for the whole run, since its controls hold the print options.
class SettingsDialog : public QDialog, public printing::PrintOptionHolder {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // Before the dialog is first shown.
    void attach(SettingsDialogHost host);

    // The captions of the language.
    void applyLanguage(core::Language language);

    // Showing: opens (creating) the plug-ins key and fills the list.
    void aboutToShow();
    // Refills pluginList with the registered paths, in the store's order.
    void refillPluginList();
    // Add: the open dialog, then the picked file under the next free name "Plugin" n.
    void addPlugin();
    // Remove: the selected entry goes, the rest are renumbered Plugin0, Plugin1, ...
    // With nothing selected the user is told and nothing changes.
    void removePlugin();
    // OK: stores the print options, rebuilds the strip, closes; an error is
    // shown and keeps the dialog open.
    void confirm();
    // Cancel: closes; nothing is written or undone.
    void cancel();
    // Every way of closing. The settings store keeps nothing open between
    // operations, so there is no key to let go.
    void closing();
    // Tab 0 shows the print page, any other the plug-in page.
    void tabChanged();

    // The controls hold the print options for the run.
    printing::PrintOptions printOptions() const override;
    void setPrintOptions(const printing::PrintOptions& options) override;

    // The header and footer as lines.
    QStringList headerLines() const;
    QStringList footerLines() const;
    void setHeaderLines(const QStringList& lines);
    void setFooterLines(const QStringList& lines);

    QTabBar* tabs;
    QWidget* printPage;
    QLabel* headerLabel;
    QPlainTextEdit* memoHeader;
    QLabel* footerLabel;
    QPlainTextEdit* memoFooter;
    QCheckBox* cbPrintBlackAndWhite;
    QCheckBox* cbPrintLineNumbers;
    QCheckBox* cbUseHighlighter;
    QCheckBox* cbWordWrap;
    QPushButton* btnHeaderFooterFont;
    QWidget* pluginPage;
    QListWidget* pluginList;
    QPushButton* removePluginButton;
    QPushButton* addPluginButton;
    QPushButton* cancelButton;
    QPushButton* okButton;

    // Every way of closing passes here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Runs a handler; an error is shown and the dialog stays.
    void guarded(const std::function<void()>& handler);

    SettingsDialogHost host_;
    std::unique_ptr<core::ErrorBoundary> boundary_;
    // Where the open dialog starts: the folder of the file added last.
    QString openFolder_;
};

}  // namespace settings
