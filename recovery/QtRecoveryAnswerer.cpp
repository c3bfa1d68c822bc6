// Message boxes for recovery.
#include "QtRecoveryAnswerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace recovery {

namespace {
QString title() { return QApplication::applicationName(); }
}  // namespace

RecoveryAnswerer::Choice QtRecoveryAnswerer::askRecover(const QString& text, const QString& laterButton) {
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::Yes | QMessageBox::No, parent_);
    QPushButton* later = box.addButton(laterButton, QMessageBox::RejectRole);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Yes)) return Choice::Recover;
    if (box.clickedButton() == box.button(QMessageBox::No)) return Choice::Discard;
    return Choice::Later;
}

bool QtRecoveryAnswerer::confirmDiscard(const QString& text) {
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtRecoveryAnswerer::notice(const QString& text) {
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace recovery
