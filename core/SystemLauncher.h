// The launcher that really starts programs and opens documents with the desktop's handler.
#pragma once

#include "Launcher.h"

namespace core {

class SystemLauncher : public Launcher {
public:
    void startDetached(const QString& program, const QStringList& args, const QString& workDir) override;
    void openWithDefaultHandler(const QString& file) override;
};

}  // namespace core
