// Scripted answers to recovery's questions, and the notices it showed.
#pragma once

#include "recovery/RecoveryAnswerer.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>

// A test queues its answers beforehand and each call takes the next one of its kind from the
// front. All four asking methods log to questions in the order asked, whichever queue answers. A
// question nobody scripted fails the test but still gets an answer, so the code under test runs
// on.
class ScriptedRecoveryAnswerer : public recovery::RecoveryAnswerer {
public:
    std::deque<Choice> choices;
    std::deque<bool> confirmations;
    QStringList questions;
    QStringList notices;

    Choice askRecover(const QString& text, const QString&) override {
        questions << text;
        if (choices.empty()) {
            // Checked first because front() on an empty deque is undefined. ADD_FAILURE rather
            // than FAIL, which would return without a value.
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return Choice::Later;
        }
        const Choice c = choices.front();
        choices.pop_front();
        return c;
    }
    bool confirmDiscard(const QString& text) override {
        questions << text;
        if (confirmations.empty()) {
            ADD_FAILURE() << "unexpected confirmation: " << text.toStdString();
            // An unscripted confirmation is answered no, so nothing is discarded by default.
            return false;
        }
        const bool c = confirmations.front();
        confirmations.pop_front();
        return c;
    }
    void notice(const QString& text) override { notices << text; }

    std::deque<ManyChoice> manyChoices;
    std::deque<Picked> picks;
    QStringList listed;  // the items of the last list to choose from
    ManyChoice askRecoverMany(const QString& text, const ManyCaptions&) override {
        questions << text;
        if (manyChoices.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return ManyChoice::Later;
        }
        const ManyChoice c = manyChoices.front();
        manyChoices.pop_front();
        return c;
    }
    Picked chooseRecords(const QString& text, const QStringList& items, const ManyCaptions&) override {
        questions << text;
        // Replaced by each list, and kept even when no pick was scripted.
        listed = items;
        if (picks.empty()) {
            ADD_FAILURE() << "unexpected list: " << text.toStdString();
            return {};
        }
        const Picked p = picks.front();
        picks.pop_front();
        return p;
    }
};
