// Message boxes for recovery, titled as every other box of the program, and the list to choose records from.
#include "QtRecoveryAnswerer.h"

#include "platform/widgets/WholeTitle.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace recovery {

// Puts recovery's questions to the user in modal boxes and turns the button clicked into the enum
// value or bool the caller acts on. The methods build their dialog on the stack with parent_ as
// its parent, run it with exec() and return once it is closed, so nothing is kept from one call to
// the next. Closing a question without an answer gives the reply that discards nothing: Later, or
// false for a discard.
QString QtRecoveryAnswerer::title() const { return platform::boxTitle(parent_); }

RecoveryAnswerer::Choice QtRecoveryAnswerer::askRecover(const QString& text, const QString& laterButton) {
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::Yes | QMessageBox::No, parent_);
    // A button added by caption has no StandardButton value, so the answers are told apart by
    // clickedButton() and not by the result of exec().
    QPushButton* later = box.addButton(laterButton, QMessageBox::RejectRole);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(later);
    platform::showWholeTitle(box);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Yes)) return Choice::Recover;
    if (box.clickedButton() == box.button(QMessageBox::No)) return Choice::Discard;
    return Choice::Later;
}

bool QtRecoveryAnswerer::confirmDiscard(const QString& text) {
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::Yes | QMessageBox::No, parent_);
    // No is both default and escape button, so a hasty Enter or closing the box returns false.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    platform::showWholeTitle(box);
    return box.exec() == QMessageBox::Yes;
}

void QtRecoveryAnswerer::notice(const QString& text) {
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::Ok, parent_);
    platform::showWholeTitle(box);
    box.exec();
}

RecoveryAnswerer::ManyChoice QtRecoveryAnswerer::askRecoverMany(const QString& text, const ManyCaptions& captions) {
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::NoButton, parent_);
    QPushButton* all = box.addButton(captions.recoverAll, QMessageBox::AcceptRole);
    QPushButton* choose = box.addButton(captions.choose, QMessageBox::ActionRole);
    QPushButton* later = box.addButton(captions.later, QMessageBox::RejectRole);
    box.setDefaultButton(all);
    box.setEscapeButton(later);
    platform::showWholeTitle(box);
    box.exec();
    if (box.clickedButton() == all) return ManyChoice::RecoverAll;
    if (box.clickedButton() == choose) return ManyChoice::Choose;
    return ManyChoice::Later;
}

RecoveryAnswerer::Picked QtRecoveryAnswerer::chooseRecords(const QString& text, const QStringList& items,
                                                           const ManyCaptions& captions) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(title());
    // The layout and widgets get dialog as parent and are deleted with it when it leaves scope.
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* list = new QListWidget(&dialog);
    for (const QString& item : items) {
        // The list's constructor argument appends the row, and nothing sorts the list, so a row
        // number is also the position in items.
        auto* row = new QListWidgetItem(item, list);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* recover = buttons->addButton(captions.recoverChecked, QDialogButtonBox::AcceptRole);
    QPushButton* discard = buttons->addButton(captions.discardChecked, QDialogButtonBox::DestructiveRole);
    buttons->addButton(captions.later, QDialogButtonBox::RejectRole);
    recover->setDefault(true);
    layout->addWidget(buttons);
    Picked picked;
    // A DestructiveRole button emits neither accepted() nor rejected(), so clicked() serves all
    // three buttons and done() closes the dialog. picked starts as Later and stays so for the
    // later button and for closing the window. Capturing locals by reference works because exec()
    // returns before they go.
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton* b) {
        if (b == recover) picked.action = Picked::Action::Recover;
        else if (b == discard) picked.action = Picked::Action::Discard;
        dialog.done(0);
    });
    // Wide enough for the lines and the whole title.
    dialog.resize(std::max(640, list->sizeHintForColumn(0) + 60), 420);
    dialog.exec();
    // For Later the check marks are not read and checked stays empty.
    if (picked.action != Picked::Action::Later)
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) picked.checked << i;
    return picked;
}

}  // namespace recovery
