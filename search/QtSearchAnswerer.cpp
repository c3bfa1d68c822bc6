// Modal dialogs, the plain box (the prompter's), QApplication::beep and a progress dialog.
#include "QtSearchAnswerer.h"

#include "SearchDialog.h"
#include "core/QtPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QProgressDialog>

namespace search {

// Puts each question of the search commands on the screen and turns the user's reaction into a
// return value. The confirmation dialog and the progress dialog are created at first need and held
// in QPointers, which read null once their dialog is deleted, so the next call builds a new one. A
// prompt takes the progress dialog down first; endRun, which the destructor calls too, removes
// both.
QtSearchAnswerer::QtSearchAnswerer(QWidget* window) : window_(window) {}

QtSearchAnswerer::~QtSearchAnswerer() { endRun(); }

int QtSearchAnswerer::execSearchDialog(SearchDialog& dialog) { return dialog.exec(); }

ConfirmAnswer QtSearchAnswerer::confirmReplace(const ConfirmRequest& r) {
    closeProgress();
    // Owned by the application, as a top-level window of its own.
    if (!confirmDialog_) confirmDialog_ = new ConfirmReplaceDialog();
    confirmDialog_->PrepareConfirmation(r);
    switch (confirmDialog_->exec()) {
    case ConfirmReplaceDialog::mrYes: return ConfirmAnswer::Yes;
    case ConfirmReplaceDialog::mrNo: return ConfirmAnswer::No;
    case ConfirmReplaceDialog::mrYesToAll: return ConfirmAnswer::YesToAll;
    // Any other result of exec counts as Cancel, so closing the dialog without a choice replaces
    // nothing.
    default: return ConfirmAnswer::Cancel;
    }
}

void QtSearchAnswerer::endRun() {
    closeProgress();
    // Deleting null does nothing, so this also holds for a run without prompts and for a second
    // call.
    delete confirmDialog_.data();
}

void QtSearchAnswerer::showNotFound(const QString& text) { core::QtPrompter(window_).showPlain(text); }

void QtSearchAnswerer::beep() { QApplication::beep(); }

bool QtSearchAnswerer::progress(const QString& label, const QString& cancelText, qint64 done, qint64 total) {
    if (!progress_) {
        progress_ = new QProgressDialog(label, cancelText, 0, 1000, window_);
        progress_->setObjectName(QStringLiteral("SearchProgress"));
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(0);
        // With these two off, a value of 1000 neither resets nor hides the dialog while the run
        // may still go on.
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
        progress_->show();
    }
    // The bar has 1000 steps: 512 of 2048 bytes gives 250. A total of 0 would divide by zero and
    // shows 0 instead.
    progress_->setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
    // The window repaints and the Cancel button works; the modal dialog keeps
    // every other input away from the window.
    QApplication::processEvents();
    return !progress_->wasCanceled();
}

void QtSearchAnswerer::closeProgress() { delete progress_.data(); }

std::optional<int> QtSearchAnswerer::askLineNumber(const QString& title, const QString& label, int current,
                                                   int last) {
    bool ok = false;
    const int line = QInputDialog::getInt(window_, title, label, current, 1, last, 1, &ok);
    // On Cancel getInt returns the proposed number, so only ok tells it from a line the user
    // confirmed.
    if (!ok) return std::nullopt;
    return line;
}

}  // namespace search
