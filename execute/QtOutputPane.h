// The output pane as widgets: Viewer2 under the Splitter, with its context menu.
#pragma once

#include "OutputPane.h"

#include <QObject>

class QAction;
class QMenu;

namespace preview {
class HtmlView;
}
namespace platform {
class Splitter;
}

namespace execute {

// Gives Viewer2 the pane's look (white page, serif text) and the context menu
// PopupMenu1 with its items Quelltextanzeigen1 and Programmbeenden1, which the
// window connects to the show-source and stop commands.
class QtOutputPane : public QObject, public OutputPane {
    Q_OBJECT
public:
    QtOutputPane(preview::HtmlView* viewer, platform::Splitter* splitter, QObject* parent = nullptr);

    void setMinimized(bool minimized) override;
    void processEvents() override;
    void showPage(const QString& html) override;
    void setStopCaption(const QString& caption) override;

    QMenu* PopupMenu1;
    QAction* Quelltextanzeigen1;
    QAction* Programmbeenden1;

private:
    preview::HtmlView* Viewer2;
    platform::Splitter* Splitter;
};

}  // namespace execute
