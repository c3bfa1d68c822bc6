// The execute-settings dialog: the command, "save" and "dos" of one highlighter code.
#pragma once

#include "ExecuteSettingsOpener.h"
#include "core/Language.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace core {
class Prompter;
class InterfaceLanguage;
}

namespace execute {

// Created at start-up and kept for the run; it holds nothing between
// openings and loads the section each time it is shown. OK writes the three
// keys; the close box writes nothing.
class ExecuteSettingsDialog : public QDialog, public ExecuteSettingsOpener {
    Q_OBJECT
public:
    explicit ExecuteSettingsDialog(QWidget* parent = nullptr) : ExecuteSettingsDialog(nullptr, parent) {}
    // prompter shows the error when execute.ini cannot be written.
    ExecuteSettingsDialog(core::Prompter* prompter, QWidget* parent);

    // prompter shows the write error; the captions follow language.
    void attach(core::Prompter* prompter, const core::InterfaceLanguage* language);
    // The three captions of the language.
    void applyLanguage(core::Language language);

    void showModal(const QString& caption, const QString& iniPath, const QString& code) override;

    // Loads the section into the controls (on every show).
    void loadSection();
    // Stores the controls into the section and closes; on a write error the
    // error is shown and the dialog stays open.
    void storeAndClose();

    // The help text: the eight placeholders with an example each.
    static QString helpText();

    QLabel* commandLabel;
    QLabel* constantsLabel;
    QPlainTextEdit* placeholderHelp;
    QFrame* upperRule;
    QFrame* lowerRule;
    QLineEdit* commandEdit;
    QCheckBox* saveFirstBox;
    QCheckBox* showOutputBox;
    QPushButton* okButton;

protected:
    void showEvent(QShowEvent* e) override;

private:
    core::Prompter* prompter_;
    core::Language language_ = core::Language::German;
    QString iniPath_;
    QString code_;
};

}  // namespace execute
