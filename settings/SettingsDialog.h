// The settings dialog: print options and the list of plug-in files.
#pragma once

#include "print/PrintOptions.h"

#include <QDialog>

#include <exception>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWidget;

namespace core {
class Prompter;
class LanguageTexts;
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
    QString settingsKey;  // "Software\" + the registry name
    std::function<void()> WriteReg;
    std::function<void()> KillPlugins;
    std::function<void()> LoadPlugins;
};

// The settings dialog (print options and plug-ins); created at start-up and
// kept for the whole run, since its controls hold the print options.
class SettingsDialog : public QDialog, public printing::PrintOptionHolder {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // Before the dialog is first shown.
    void attach(SettingsDialogHost host);

    // The captions of the interface language.
    void applyTexts(const core::LanguageTexts& t);

    // Showing: opens (creating) the plug-ins key and fills the list.
    void FormShow();
    // Refills ListBox1 with the registered paths, in the store's order.
    void GetPlugins();
    // Add: the open dialog, then the picked file under the next free name "Plugin" n.
    void BitBtn4Click();
    // Remove: the selected entry goes, the rest are renumbered Plugin0, Plugin1, ...
    // With nothing selected the user is told and nothing changes.
    void BitBtn3Click();
    // OK: stores the print options, rebuilds the strip, closes; an error is
    // shown and keeps the dialog open.
    void BitBtn1Click();
    // Cancel: closes; nothing is written or undone.
    void BitBtn2Click();
    // Every way of closing. The settings store keeps nothing open between
    // operations, so there is no key to let go.
    void FormClose();
    // Tab 0 shows the print page, any other the plug-in page.
    void FlatTabControl1TabChanged();

    // The controls hold the print options for the run.
    printing::PrintOptions printOptions() const override;
    void setPrintOptions(const printing::PrintOptions& options) override;

    // The header and footer as lines.
    QStringList headerLines() const;
    QStringList footerLines() const;
    void setHeaderLines(const QStringList& lines);
    void setFooterLines(const QStringList& lines);

    QTabBar* FlatTabControl1;
    QWidget* Panel1;
    QLabel* Label2;
    QPlainTextEdit* memoHeader;
    QLabel* Label3;
    QPlainTextEdit* memoFooter;
    QCheckBox* cbPrintBlackAndWhite;
    QCheckBox* cbPrintLineNumbers;
    QCheckBox* cbUseHighlighter;
    QCheckBox* cbWordWrap;
    QPushButton* btnHeaderFooterFont;
    QWidget* Panel2;
    QListWidget* ListBox1;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;

    // Every way of closing passes here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Runs a handler; an error is shown in the interface language.
    void guarded(const std::function<void()>& handler);
    void showError(const std::exception& e);

    SettingsDialogHost host_;
    QString languageCode_ = QStringLiteral("DE");
    // Where the open dialog starts: the folder of the file added last.
    QString openFolder_;
};

}  // namespace settings
