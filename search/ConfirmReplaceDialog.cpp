// The replace confirmation: question, four answers, placement beside the found line.
#include "ConfirmReplaceDialog.h"

#include "platform/widgets/FitCaptions.h"

#include "SearchTexts.h"
#include "core/Format.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWindow>

namespace search {

// Builds a fixed-size question box with four buttons and refits it for each prompt of a replace
// run. The constructor lays out the controls with the design texts and ties each button to a
// dialog result. Before each prompt PrepareConfirmation sets the captions and the question, then
// computes the position from the outer size, frame included. The question's format is shared by
// all instances.
QString ConfirmReplaceDialog::questionFormat_;

ConfirmReplaceDialog::ConfirmReplaceDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(328, 98);
    const ConfirmTexts& t = designConfirmTexts();
    setWindowTitle(t.title);

    questionIcon = new QLabel(this);
    questionIcon->setObjectName(QStringLiteral("Image1"));
    questionIcon->setGeometry(16, 12, 32, 32);
    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
    lblConfirmation->setGeometry(60, 12, 261, 44);
    lblConfirmation->setWordWrap(true);
    // The question contains the user's search text; as plain text, a search for "<b>" is shown
    // literally instead of being taken as markup.
    lblConfirmation->setTextFormat(Qt::PlainText);
    lblConfirmation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const struct {
        QPushButton*& button;
        const char* name;
        const QString& caption;
        int result;
    } buttons[] = {{btnReplace, "btnReplace", t.yes, mrYes},
                   {btnSkip, "btnSkip", t.no, mrNo},
                   {btnCancel, "btnCancel", t.cancel, mrCancel},
                   {btnReplaceAll, "btnReplaceAll", t.yesToAll, mrYesToAll}};
    int x = 8;
    for (const auto& b : buttons) {
        b.button = new QPushButton(b.caption, this);
        b.button->setObjectName(QLatin1String(b.name));
        // With autoDefault off, Enter goes to the default button, Replace, even when another
        // button has the focus.
        b.button->setAutoDefault(false);
        b.button->setGeometry(x, 66, 75, 23);
        // Buttons are 75 wide with gaps of 4: they start at 8, 87, 166 and 245, and the last ends
        // at 320, leaving 8 of the 328 pixels.
        x += 79;
        // Copied because the lambda outlives the local table that b refers to.
        const int result = b.result;
        connect(b.button, &QPushButton::clicked, this, [this, result] { done(result); });
    }
    btnReplace->setDefault(true);
    btnReplace->setFocus();
    applyLanguage();
}

void ConfirmReplaceDialog::applyLanguage() {
    questionIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(32, 32));
}

void ConfirmReplaceDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    activateWindow();
}

void ConfirmReplaceDialog::PrepareConfirmation(const ConfirmRequest& r) {
    const ConfirmTexts& t = confirmTexts(r.language);
    setWindowTitle(t.title);
    btnReplace->setText(t.yes);
    btnSkip->setText(t.no);
    btnCancel->setText(t.cancel);
    btnReplaceAll->setText(t.yesToAll);
    questionFormat_ = t.questionFormat;
    platform::fitCaptions(this);
    lblConfirmation->setText(core::formatS(questionFormat_, r.searchText));
    // move() places the frame's top left. Until the window system has framed
    // this window, the main window's frame stands in for its own.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Null margins mean no frame is known yet, so the request's frame is used; without it the box
    // would be placed as if it had no title bar.
    if (frame.isNull()) frame = r.frame;
    const QSize size = this->size().grownBy(frame);
    move(confirmDialogPosition(size.width(), size.height(), r.bounds, r.x, r.y1, r.y2, r.screen));
}

}  // namespace search
