// The self-pipe behind EndSignals.
#include "EndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The handler gets no context argument, so the pipe has to be reachable from file scope.
int pipeFds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void onSignal(int signalNumber) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request; losing this byte changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    // Non-blocking, so a full pipe cannot stall the handler, nor an empty one wasRequested(). On
    // failure notifier_ stays null and the signals keep their dispositions.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readPipe);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals) ::sigaction(s, &sa, nullptr);
}

EndSignals::~EndSignals() {
    if (!notifier_) return;
    // Reset before the pipe closes, or a signal could write to a closed descriptor.
    for (int s : kSignals) ::signal(s, SIG_DFL);
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

bool EndSignals::wasRequested() {
    if (notifier_) readPipe();
    return requested_;
}

void EndSignals::readPipe() {
    unsigned char bytes[16];
    const ssize_t n = ::read(pipeFds[0], bytes, sizeof bytes);
    if (n <= 0) return;
    requested_ = true;
    // Signals read together raise requested() once, with the latest number: SIGHUP then SIGTERM
    // gives 15.
    emit requested(bytes[n - 1]);
}

}  // namespace platform
