// Scripted answers to recovery's questions, and the notices it showed.
#pragma once

#include "recovery/RecoveryAnswerer.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>

class ScriptedRecoveryAnswerer : public recovery::RecoveryAnswerer {
public:
    std::deque<Choice> choices;
    std::deque<bool> confirmations;
    QStringList questions;
    QStringList notices;

    Choice askRecover(const QString& text, const QString&) override {
        questions << text;
        if (choices.empty()) {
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
            return false;
        }
        const bool c = confirmations.front();
        confirmations.pop_front();
        return c;
    }
    void notice(const QString& text) override { notices << text; }
};
