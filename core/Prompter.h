// The questions, message boxes and file dialogs of the document commands, replaceable in tests.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace core {

// An open dialog filter: a label and its patterns.
struct FileFilter {
    QString label;
    QStringList patterns;
};

// Every question, message box and file dialog of the program goes through
// this, so tests can answer in place of a user.
class Prompter {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompter() = default;

    // Warning box with Yes, No and Cancel; closing it answers Cancel.
    virtual Answer askYesNoCancel(const QString& text) = 0;
    // Warning box with Yes and No; closing it answers No.
    virtual Answer askYesNo(const QString& text) = 0;
    // The same with No as the button Return presses: for a question whose
    // Yes destroys what another program made.
    virtual Answer askYesNoDefaultNo(const QString& text) { return askYesNo(text); }
    // The general error box.
    virtual void showError(const QString& text) = 0;
    // A plain box: one OK button, no icon.
    virtual void showPlain(const QString& text) = 0;

    // nullopt when the user cancels.
    virtual std::optional<QString> chooseOpenFile(const QString& startDir, const QList<FileFilter>& filters) = 0;
    virtual std::optional<QString> chooseSaveFile(const QString& startDir, const QString& presetName) = 0;
};

}  // namespace core
