// The print server of the desktop, asked through libcups (CUPS_SERVER and the user's client.conf apply).
#pragma once

#include "PrintServer.h"

namespace platform {

class CupsPrintServer : public PrintServer {
public:
    QueueState queue(const QString& name) override;
    int newestJob(const QString& queue) override;
    JobState job(int id) override;
};

}  // namespace platform
