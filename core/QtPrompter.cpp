// Message boxes and file dialogs shown for real.
#include "QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/widgets/FitFileDialog.h"
#include "platform/widgets/WholeTitle.h"


namespace core {

namespace {

// Windows matches file patterns without regard to case; offer both spellings.
QString patternsFor(const QStringList& patterns) {
    // Example: "*.txt" and "*.TXT" together give "*.txt *.TXT", and "*.*" gives "*", because here
    // "*.*" would miss names without a dot.
    QStringList out;
    for (const QString& p : patterns) {
        if (p == QLatin1String("*.*")) {
            out << QStringLiteral("*");
            continue;
        }
        // Only the all-lower and all-upper spellings are offered, so "Notes.Txt" does not match. A
        // pattern without letters comes out the same twice and is added once.
        for (const QString& v : {p.toLower(), p.toUpper()})
            if (!out.contains(v)) out << v;
    }
    return out.join(QLatin1Char(' '));
}

// The message boxes of this class all run through here; the title is seen to before exec, which
// blocks until the box is closed.
int execBox(QMessageBox& box) {
    platform::showWholeTitle(box);
    return box.exec();
}

}  // namespace

// Worked out anew for each box, so a parent changed by setParent counts from the next box on.
QString QtPrompter::title() const { return platform::boxTitle(parent_); }

Prompter::Answer QtPrompter::askYesNoCancel(const QString& text) {
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    parent_);
    // Escape and the window's close button then report Cancel, which the default branch below
    // returns.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (execBox(box)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

Prompter::Answer QtPrompter::askYesNo(const QString& text) {
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::Yes | QMessageBox::No, parent_);
    box.setEscapeButton(QMessageBox::No);
    return execBox(box) == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Prompter::Answer QtPrompter::askYesNoDefaultNo(const QString& text) {
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::Yes | QMessageBox::No, parent_);
    box.setEscapeButton(QMessageBox::No);
    // Return now presses No, so agreeing takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    return execBox(box) == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtPrompter::showError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok, parent_);
    execBox(box);
}

void QtPrompter::showPlain(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, parent_);
    execBox(box);
}

std::optional<QString> QtPrompter::chooseOpenFile(const QString& startDir, const QList<FileFilter>& filters) {
    QStringList nameFilters;
    // A label "Text" with the pattern "*.txt" becomes "Text (*.txt *.TXT)", the form Qt takes its
    // patterns from.
    for (const FileFilter& f : filters) nameFilters << f.label + QStringLiteral(" (") + patternsFor(f.patterns) + QLatin1Char(')');
    QFileDialog dialog(parent_, QString(), startDir);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The list shows the labels alone; the doubled spellings in the parentheses stay out of sight.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(nameFilters);
    platform::fitFileDialog(dialog);
    // Cancelling gives nullopt; the test for an empty list keeps first() below from being called
    // without an element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtPrompter::chooseSaveFile(const QString& startDir, const QString& presetName) {
    QFileDialog dialog(parent_, QString(), startDir);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, as saving a new document needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks about overwriting itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!presetName.isEmpty()) dialog.selectFile(presetName);
    platform::fitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace core
