// Keeps the editor at least a third of the window high: the preview and the bottom panel give way.
#pragma once

#include <QObject>

class QWidget;

namespace app {

struct SideHeights {
    int preview = 0;
    int panel = 0;
    bool operator==(const SideHeights&) const = default;
};

// The heights preview and panel may have when room pixels of the central area
// are left for editor, preview and panel together and the editor needs
// editorMin of them. The side the user did not just change gives way first
// (the panel when the window itself changed), each down to its minimum; what
// still does not fit is the editor's loss.
SideHeights fitAroundEditor(int room, int editorMin, SideHeights wanted, SideHeights minimum, bool panelChanged);

// Watches the window's central area and the two sides. Fixed heights that no
// longer fit would make the layout grow the window; they shrink instead, so
// the window keeps the size the user gave it.
class EditorRoom : public QObject {
public:
    EditorRoom(QWidget& window, QWidget& editor, QWidget& preview, QWidget& panel, int panelMinimum);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fit(const QObject* changed);

    QWidget& window_;
    QWidget& central_;
    QWidget& editor_;
    QWidget& preview_;
    QWidget& panel_;
    int panelMinimum_;
    const QObject* changed_ = nullptr;  // the side that resized since the last fit
    bool fitting_ = false;
};

}  // namespace app
