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

signals:
    void requested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform
