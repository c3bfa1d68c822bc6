// The preview above the editor: a black rule, the HTML view and the splitter that sizes it.
#pragma once

#include <QObject>
#include <QString>

class QFrame;
class QVBoxLayout;
class QWidget;

namespace platform {
class Splitter;
}

namespace preview {

class HtmlView;

class PreviewArea : public QObject {
    Q_OBJECT
public:
    // Adds rule, view and splitter to layout, hidden.
    PreviewArea(QWidget* parent, QVBoxLayout* layout);

    bool isShown() const;
    // Shows or hides the three; the first showing gives the view a third of
    // windowHeight. True when the view has just come into sight and needs a page.
    bool setShown(bool shown, int windowHeight);
    // Parsed on the view's own thread: the keystroke does not wait for it.
    void render(const QString& page);

    QFrame* rule;                // "Panel2"
    HtmlView* view;              // "viewer"
    platform::Splitter* splitter;  // "dfsSplitter1"
};

}  // namespace preview
