// Scripted stand-ins for what the execute commands need of the window.
#pragma once

#include "execute/ExecuteDocument.h"
#include "execute/ExecuteMenu.h"
#include "execute/OutputPane.h"
#include "execute/ExecuteSettingsOpener.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <vector>

// The document: code and name as set; save() runs the scripted step.
class ScriptedDocument : public execute::ExecuteDocument {
public:
    QString code;
    QString fileName;
    // What Save does: by default writes nothing and reports a cancelled Save As.
    std::function<bool()> onSave = [] { return false; };
    int saves = 0;

    QString highlighterCode() const override { return code; }
    QString currentFileName() const override { return fileName; }
    bool save() override {
        ++saves;
        return onSave();
    }
};

// Records every call as one word, and keeps the last page.
class RecordingPane : public execute::OutputPane {
public:
    QStringList calls;
    QString page;
    int pages = 0;

    void setMinimized(bool minimized) override { calls << (minimized ? "minimize" : "restore"); }
    void processEvents() override { calls << "events"; }
    void showPage(const QString& html) override {
        if (calls.isEmpty() || calls.last() != "page") calls << "page";
        page = html;
        ++pages;
    }
    void setStopCaption(const QString& caption) override { stopCaption = caption; }
    QString stopCaption;
};

// Records the openings of the settings dialog.
class RecordingSettingsDialog : public execute::ExecuteSettingsOpener {
public:
    struct Opening {
        QString caption, iniPath, code;
    };
    std::vector<Opening> openings;
    void showModal(const QString& caption, const QString& iniPath, const QString& code) override {
        openings.push_back({caption, iniPath, code});
    }
};

// Execute's items as enabled, the handler of their key while disabled, and the status notes.
class RecordingMenu : public execute::ExecuteMenu {
public:
    bool enabled = true;
    std::function<void()> keyWhileDisabled;
    QStringList notes;

    void setCommandsEnabled(bool on) override { enabled = on; }
    void setKeyWhileDisabled(std::function<void()> handler) override { keyWhileDisabled = std::move(handler); }
    void showStatusNote(const QString& text) override { notes << text; }
    // The key as the window routes it: to the item while enabled, else to the handler.
    void pressKey(const std::function<void()>& item) {
        if (enabled) item();
        else if (keyWhileDisabled) keyWhileDisabled();
    }
};
