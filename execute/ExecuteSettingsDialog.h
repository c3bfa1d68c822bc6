// The execute-settings dialog: the command, "save" and "dos" of one highlighter code.
#pragma once

#include "ExecuteSettingsOpener.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace core {
class Prompter;
class LanguageTexts;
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

    void setPrompter(core::Prompter* prompter) { prompter_ = prompter; }
    // The three captions of the language, and its texts for the write error.
    void applyTexts(const core::LanguageTexts& texts);

    void showModal(const QString& caption, const QString& iniPath, const QString& code) override;

    // Loads the section into the controls (on every show).
    void FormShow();
    // Stores the controls into the section and closes; on a write error the
    // error is shown and the dialog stays open.
    void BitBtn1Click();

    // The help text: the eight placeholders with an example each.
    static QString helpText();

    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QFrame* Bevel1;
    QFrame* Bevel2;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    core::Prompter* prompter_;
    QString languageCode_;
    QString iniPath_;
    QString code_;
};

}  // namespace execute
