// The questions and notices of recovery, replaceable in tests.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

    // Several records at once: one question, then perhaps the list.
    struct ManyCaptions {
        QString recoverAll, choose, later, recoverChecked, discardChecked;
    };
    enum class ManyChoice { RecoverAll, Choose, Later };
    // recoverAll (the default), choose and later; closing the box is Later.
    virtual ManyChoice askRecoverMany(const QString& text, const ManyCaptions& captions) = 0;
    // A list of items with check boxes, all checked at first; what to do
    // with the checked ones (their indexes in items). Closing it is Later.
    struct Picked {
        enum class Action { Recover, Discard, Later } action = Action::Later;
        QList<int> checked;
    };
    virtual Picked chooseRecords(const QString& text, const QStringList& items, const ManyCaptions& captions) = 0;
};

}  // namespace recovery
