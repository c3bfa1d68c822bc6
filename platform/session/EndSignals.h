// SIGTERM, SIGHUP and SIGINT delivered into the event loop instead of ending the process on the spot.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// While one exists, the three signals that end a session (logout,
// shutdown, a closed terminal, Ctrl+C) only write their number into a pipe;
// the event loop reads it and raises requested(). Nothing else happens in
// the handler, so it is safe whatever the program was doing. One at a time.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

    // Whether a signal came, also one no event loop has read yet (it is
    // read now, and raised): a program still starting has no loop that an
    // end request could leave.
    bool wasRequested();

signals:
    void requested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
};

}  // namespace platform
