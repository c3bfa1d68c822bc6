// Look, context menu and splitter moves of the output pane.
#include "QtOutputPane.h"

#include "preview/HtmlView.h"
#include "platform/widgets/Splitter.h"

#include <QCoreApplication>
#include <QMenu>

namespace execute {

// Dresses the given view as the output pane and passes the pane's calls on to the view, the
// splitter and the stop item. The view and splitter pointers are used unchecked, so both must
// exist before construction and outlast the calls.
QtOutputPane::QtOutputPane(preview::HtmlView* viewer, platform::Splitter* splitter, QObject* parent)
    : QObject(parent), view_(viewer), splitter_(splitter) {
    // Fixed black on white, so a page without colours of its own stays readable under a dark
    // application palette.
    QPalette page = view_->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    view_->setPalette(page);
    QFont serif(QStringLiteral("Times New Roman"));
    serif.setStyleHint(QFont::Serif);
    serif.setPointSize(12);
    view_->setFont(serif);
    view_->document()->setDefaultFont(serif);
    view_->setTextInteractionFlags(Qt::TextBrowserInteraction);

    contextMenu = new QMenu(view_);
    contextMenu->setObjectName(QStringLiteral("PopupMenu1"));
    showSourceAction = contextMenu->addAction(QStringLiteral("Quelltext anzeigen"));
    showSourceAction->setObjectName(QStringLiteral("Quelltextanzeigen1"));
    stopProgramAction = contextMenu->addAction(QStringLiteral("Programm beenden"));
    stopProgramAction->setObjectName(QStringLiteral("Programmbeenden1"));
    // With this policy the view emits the signal connected below instead of opening its built-in
    // menu.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, while popup needs global ones.
    connect(view_, &QWidget::customContextMenuRequested, contextMenu,
            [this](const QPoint& at) { contextMenu->popup(view_->viewport()->mapToGlobal(at)); });
}

void QtOutputPane::setMinimized(bool minimized) {
    if (minimized == splitter_->isMinimized()) return;
    if (minimized) splitter_->minimize();
    else splitter_->restore();
}

// Repaints and timers run, but clicks and keys stay queued, so the user cannot start another
// command from inside this call.
void QtOutputPane::processEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void QtOutputPane::showPage(const QString& html) { view_->showPage(html); }

void QtOutputPane::setStopCaption(const QString& caption) { stopProgramAction->setText(caption); }

}  // namespace execute
