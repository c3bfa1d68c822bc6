// The question asked for each occurrence of a replace run.
#pragma once

#include "SearchAnswerer.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace search {

// Created at the first prompt of a run, prepared and shown for every prompt,
// destroyed when the run ends. Its result is one of the Result values;
// Esc and the title bar's close give Cancel.
class ConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum Result { mrCancel = QDialog::Rejected, mrYes = 6, mrNo = 7, mrYesToAll = 10 };

    explicit ConfirmReplaceDialog(QWidget* owner = nullptr);

    // Captions and question in the request's language, then the window is
    // moved next to the found text (confirmDialogPosition).
    void PrepareConfirmation(const ConfirmRequest& request);

protected:
    // Each prompt is a new top-level window: it asks for the keyboard focus,
    // which a busy window manager may otherwise leave with the main window.
    void showEvent(QShowEvent* e) override;

private:
    void applyLanguage();

    QLabel* lblConfirmation;
    QLabel* questionIcon;
    QPushButton* btnReplace;
    QPushButton* btnSkip;
    QPushButton* btnCancel;
    QPushButton* btnReplaceAll;
    // The question, kept from one preparation to the next (and from one
    // dialog to the next) as long as no known language replaces it.
    static QString questionFormat_;
};

}  // namespace search
