// Look, context menu and splitter moves of the output pane.
#include "QtOutputPane.h"

#include "preview/HtmlView.h"
#include "platform/widgets/Splitter.h"

#include <QCoreApplication>
#include <QMenu>

namespace execute {

QtOutputPane::QtOutputPane(preview::HtmlView* viewer, platform::Splitter* splitter, QObject* parent)
    : QObject(parent), Viewer2(viewer), Splitter(splitter) {
    QPalette page = Viewer2->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    Viewer2->setPalette(page);
    QFont serif(QStringLiteral("Times New Roman"));
    serif.setStyleHint(QFont::Serif);
    serif.setPointSize(12);
    Viewer2->setFont(serif);
    Viewer2->document()->setDefaultFont(serif);
    Viewer2->setTextInteractionFlags(Qt::TextBrowserInteraction);

    PopupMenu1 = new QMenu(Viewer2);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Quelltextanzeigen1 = PopupMenu1->addAction(QStringLiteral("Quelltext anzeigen"));
    Quelltextanzeigen1->setObjectName(QStringLiteral("Quelltextanzeigen1"));
    Programmbeenden1 = PopupMenu1->addAction(QStringLiteral("Programm beenden"));
    Programmbeenden1->setObjectName(QStringLiteral("Programmbeenden1"));
    Viewer2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Viewer2, &QWidget::customContextMenuRequested, PopupMenu1,
            [this](const QPoint& at) { PopupMenu1->popup(Viewer2->viewport()->mapToGlobal(at)); });
}

void QtOutputPane::setMinimized(bool minimized) {
    if (minimized == Splitter->isMinimized()) return;
    if (minimized) Splitter->minimize();
    else Splitter->restore();
}

void QtOutputPane::processEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void QtOutputPane::showPage(const QString& html) { Viewer2->showPage(html); }

void QtOutputPane::setStopCaption(const QString& caption) { Programmbeenden1->setText(caption); }

}  // namespace execute
