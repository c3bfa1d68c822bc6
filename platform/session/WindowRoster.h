// Where this user's other running windows stand: one small file per process in the runtime folder.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>

namespace platform {

// The window system does not tell one program where another's windows are,
// so each instance says where its own stands. A file named by its process id
// names its process by ProcessIdentity; files of processes that are gone are
// ignored and removed. The folder is used only when it is a folder (not a
// link) of the effective user's that no one else may write to; only regular
// files named by a process id are read or removed, none through a link, and
// nothing that could wait (a FIFO) is opened for good.
class WindowRoster {
public:
    // folder empty: "quillmark-windows" in the user's runtime folder.
    explicit WindowRoster(QString folder = {});
    ~WindowRoster();
    WindowRoster(const WindowRoster&) = delete;
    WindowRoster& operator=(const WindowRoster&) = delete;

    // The top-left corners of the other live instances' windows.
    QList<QPoint> others() const;
    // Where this process's window stands now. Failing to write costs only the
    // offset of a later instance, so it is not reported.
    void publish(QPoint topLeft);
    // This process's window is gone.
    void withdraw();

private:
    QString folder_;
    QByteArray ownName_;  // this process's entry; empty without a folder
};

}  // namespace platform
