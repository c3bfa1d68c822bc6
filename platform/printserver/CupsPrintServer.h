// The print server of the desktop, asked through libcups (CUPS_SERVER and the user's client.conf apply).
#pragma once

#include "PrintServer.h"

namespace platform {

// Each question opens its own connection with short time limits, so a server
// that stops answering costs a question at most kAnswerSeconds (and the
// connection kConnectMs), and questions may be asked from any thread.
class CupsPrintServer : public PrintServer {
public:
    static constexpr int kConnectMs = 3000;
    static constexpr double kAnswerSeconds = 5.0;

    explicit CupsPrintServer(double answerSeconds = kAnswerSeconds) : answerSeconds_(answerSeconds) {}

    QueueState queue(const QString& name) override;
    std::optional<int> newestJob(const QString& queue) override;
    JobState job(int id) override;

private:
    double answerSeconds_;
};

}  // namespace platform
