// Recovery's questions and notices as message boxes.
#pragma once

#include "RecoveryAnswerer.h"

// Declares the answerer that shows recovery's questions as Qt dialogs; its one piece of state is
// the parent widget given at construction.
class QWidget;

namespace recovery {

class QtRecoveryAnswerer : public RecoveryAnswerer {
public:
    explicit QtRecoveryAnswerer(QWidget* parent) : parent_(parent) {}
    Choice askRecover(const QString& text, const QString& laterButton) override;
    bool confirmDiscard(const QString& text) override;
    void notice(const QString& text) override;
    ManyChoice askRecoverMany(const QString& text, const ManyCaptions& captions) override;
    Picked chooseRecords(const QString& text, const QStringList& items, const ManyCaptions& captions) override;

private:
    QString title() const;

    // Not owned; it must still exist whenever a box is opened.
    QWidget* parent_;
};

}  // namespace recovery
