// Plays the user for the search commands: fills and closes the real dialogs
// as scripted, answers prompts, and records every box, beep and prompt.
#pragma once

#include "search/SearchAnswerer.h"
#include "search/ReplaceDialog.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

class ScriptedSearchAnswerer : public search::SearchAnswerer {
public:
    // What the user does in the search or replace dialog; unset fields stay as loaded.
    struct DialogScript {
        std::optional<QString> searchText, replaceText;
        std::optional<bool> caseSensitive, wholeWords, fromCursor, selectedOnly, backwards;
        bool ok = true;
    };
    // What the dialog showed when it opened.
    struct DialogSeen {
        QString title;
        bool replacing = false;
        QString searchText, replaceText, searchHistory, replaceHistory;
        bool backwards = false, caseSensitive = false, wholeWords = false, fromCursor = false, selectedOnly = false;
    };

    std::deque<DialogScript> dialogs;
    std::vector<DialogSeen> seen;
    std::deque<search::ConfirmAnswer> confirms;
    std::vector<search::ConfirmRequest> requests;
    // In order: "dialog", "confirm", "beep", "notfound:<text>", "progress", "end".
    QStringList events;
    bool confirmDialogLive = false;  // from the first prompt of a run to its end
    int confirmDialogsCreated = 0;
    bool cancelProgress = false;
    // The real prompt and progress box run the event loop while they wait:
    // the editor's queued work runs in the middle of a run.
    bool spinEventLoop = false;

    int execSearchDialog(search::SearchDialog& d) override {
        events << "dialog";
        auto* r = qobject_cast<search::ReplaceDialog*>(&d);
        seen.push_back({d.windowTitle(), r != nullptr, d.SearchText(), r ? r->ReplaceText() : QString(),
                        d.SearchTextHistory(), r ? r->ReplaceTextHistory() : QString(), d.SearchBackwards(),
                        d.SearchCaseSensitive(), d.SearchWholeWords(), d.SearchFromCursor(), d.SearchSelectedOnly()});
        if (dialogs.empty()) {
            ADD_FAILURE() << "unexpected dialog";
            d.reject();
            return d.result();
        }
        const DialogScript s = dialogs.front();
        dialogs.pop_front();
        if (s.searchText) d.setSearchText(*s.searchText);
        if (s.replaceText && r) r->setReplaceText(*s.replaceText);
        if (s.caseSensitive) d.setSearchCaseSensitive(*s.caseSensitive);
        if (s.wholeWords) d.setSearchWholeWords(*s.wholeWords);
        if (s.fromCursor) d.setSearchFromCursor(*s.fromCursor);
        if (s.selectedOnly) d.setSearchSelectedOnly(*s.selectedOnly);
        if (s.backwards) d.setSearchBackwards(*s.backwards);
        // Pressed as the user would: the close query runs.
        d.findChild<QPushButton*>(s.ok ? "btnOK" : "btnCancel")->click();
        return d.result();
    }
    search::ConfirmAnswer confirmReplace(const search::ConfirmRequest& request) override {
        events << "confirm";
        if (!confirmDialogLive) ++confirmDialogsCreated;
        confirmDialogLive = true;
        requests.push_back(request);
        if (spinEventLoop) QApplication::processEvents();
        if (confirms.empty()) {
            ADD_FAILURE() << "unexpected prompt";
            return search::ConfirmAnswer::Cancel;
        }
        const auto a = confirms.front();
        confirms.pop_front();
        return a;
    }
    void endRun() override {
        events << "end";
        confirmDialogLive = false;
    }
    void showNotFound(const QString& text) override { events << "notfound:" + text; }
    void beep() override { events << "beep"; }
    bool progress(const QString&, const QString&, qint64, qint64) override {
        events << "progress";
        if (spinEventLoop) QApplication::processEvents();
        return !cancelProgress;
    }
    // Go to line: the answers in order; none left cancels. The questions as asked.
    std::deque<std::optional<int>> lines;
    QStringList lineQuestions;
    std::optional<int> askLineNumber(const QString& title, const QString& label, int current, int last) override {
        lineQuestions << QStringLiteral("%1|%2|%3|%4").arg(title, label).arg(current).arg(last);
        if (lines.empty()) return std::nullopt;
        const std::optional<int> a = lines.front();
        lines.pop_front();
        return a;
    }
    bool done() const { return dialogs.empty() && confirms.empty() && lines.empty(); }
};
