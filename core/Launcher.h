// Starts programs and documents; tests record instead of starting.
#pragma once

#include <QString>
#include <QStringList>

namespace core {

// Starts programs and documents without a shell in between.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts program with these arguments and does not wait for it.
    virtual void startDetached(const QString& program, const QStringList& args, const QString& workDir) = 0;
    // Opens a document with the desktop's default handler.
    virtual void openWithDefaultHandler(const QString& file) = 0;
};

}  // namespace core
