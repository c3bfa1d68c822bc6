// The questions and notices of recovery, replaceable in tests.
#pragma once

#include <QString>

namespace recovery {

class RecoveryAnswerer {
public:
    enum class Choice { Recover, Discard, Later };
    virtual ~RecoveryAnswerer() = default;
    // Yes (the default), No and a third button with laterButton; closing the box is Later.
    virtual Choice askRecover(const QString& text, const QString& laterButton) = 0;
    // Yes and No, No the default.
    virtual bool confirmDiscard(const QString& text) = 0;
    virtual void notice(const QString& text) = 0;
};

}  // namespace recovery
