// The output pane as widgets: outputView under the Splitter, with its context menu.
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

// Gives outputView the pane's look (white page, serif text) and the context menu
// contextMenu with its items showSourceAction and stopProgramAction, which the
// window connects to the show-source and stop commands.
class QtOutputPane : public QObject, public OutputPane {
    Q_OBJECT
public:
    QtOutputPane(preview::HtmlView* viewer, platform::Splitter* splitter, QObject* parent = nullptr);

    void setMinimized(bool minimized) override;
    void processEvents() override;
    void showPage(const QString& html) override;
    void setStopCaption(const QString& caption) override;

    QMenu* contextMenu;
    QAction* showSourceAction;
    QAction* stopProgramAction;

private:
    preview::HtmlView* view_;
    platform::Splitter* splitter_;
};

}  // namespace execute
