// Scripted answers in place of the user, and a launcher that records instead of starting.
#pragma once

#include "core/Launcher.h"
#include "core/Prompter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

// Answers in place of the user, in the order scripted, and records every
// box and dialog shown. A box that nobody scripted fails the test.
class ScriptedPrompter : public core::Prompter {
public:
    struct Shown {
        QString kind;  // "yesnocancel", "yesno", "error", "plain", "open", "save"
        QString text;  // message, or the dialog's start folder
        QString preset;
        bool defaultNo = false;  // Return would answer No
    };

    std::deque<Answer> answers;
    std::deque<std::optional<QString>> files;
    std::vector<Shown> shown;

    Answer askYesNoCancel(const QString& text) override { return answer("yesnocancel", text); }
    Answer askYesNo(const QString& text) override { return answer("yesno", text); }
    Answer askYesNoDefaultNo(const QString& text) override {
        const Answer a = answer("yesno", text);
        shown.back().defaultNo = true;
        return a;
    }
    void showError(const QString& text) override { shown.push_back({"error", text, {}}); }
    void showPlain(const QString& text) override { shown.push_back({"plain", text, {}}); }
    // The filters the last open dialog offered.
    QList<core::FileFilter> openFilters;
    std::optional<QString> chooseOpenFile(const QString& startDir, const QList<core::FileFilter>& filters) override {
        openFilters = filters;
        return file("open", startDir, {});
    }
    std::optional<QString> chooseSaveFile(const QString& startDir, const QString& preset) override {
        return file("save", startDir, preset);
    }

    QStringList kinds() const {
        QStringList out;
        for (const auto& s : shown) out << s.kind;
        return out;
    }
    bool done() const { return answers.empty() && files.empty(); }

private:
    Answer answer(const char* kind, const QString& text) {
        shown.push_back({kind, text, {}});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return Answer::Cancel;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> file(const char* kind, const QString& startDir, const QString& preset) {
        shown.push_back({kind, startDir, preset});
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        auto f = files.front();
        files.pop_front();
        return f;
    }
};

// Records the programs the window would start.
class RecordingLauncher : public core::Launcher {
public:
    struct Start {
        QString program;
        QStringList args;
        QString workDir;
    };
    std::vector<Start> started;
    QStringList opened;

    void startDetached(const QString& program, const QStringList& args, const QString& workDir) override {
        started.push_back({program, args, workDir});
    }
    void openWithDefaultHandler(const QString& file) override { opened << file; }
};
