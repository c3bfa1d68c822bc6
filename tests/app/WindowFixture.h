// A main window with scripted answers and its own settings file, for window tests.
#pragma once

#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/MainWindow.h"
#include "document/Document.h"
#include "execute/ExecuteSettingsDialog.h"
#include "settings/SettingsDialog.h"
#include "shell/ShellIntegration.h"
#include "tools/AboutBox.h"
#include "platform/registry/RegFileStore.h"
#include "platform/registry/Registry.h"
#include "platform/widgets/Splitter.h"
#include "platform/widgets/StatusPanels.h"
#include "preview/HtmlView.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A main window with scripted answers, a recording launcher and its own
// settings file in a scratch folder.
struct WindowFixture : ::testing::Test {
    TempDir dir;
    platform::RegFileStore store{dir.path("cfg/Quillmark/registry.reg")};
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    struct CountingShell : shell::ShellIntegration {
        int registrations = 0;
        void RegisterShellVerbs() override { ++registrations; }
    } shellIntegration;
    // Recovery's questions and folder; none: the real boxes and the state folder.
    recovery::RecoveryAnswerer* recoveryAnswerer = nullptr;
    // The search dialogs and questions; none: the real ones.
    search::SearchAnswerer* searchAnswerer = nullptr;
    QString recoveryFolder;
    std::unique_ptr<app::MainWindow> form;
    settings::SettingsDialog* settingsDialog = nullptr;
    execute::ExecuteSettingsDialog* executeSettingsDialog = nullptr;

    void start(const QStringList& args = {}) {
        app::AppServices services{&store, &prompter, &launcher, &shellIntegration};
        services.recoveryAnswerer = recoveryAnswerer;
        services.searchAnswerer = searchAnswerer;
        services.recoveryFolder = recoveryFolder;
        form = std::make_unique<app::MainWindow>(services, args);
        // As at start-up: the dialogs come after the window, before it is shown.
        settingsDialog = new settings::SettingsDialog(form.get());
        executeSettingsDialog = new execute::ExecuteSettingsDialog(form.get());
        form->attachDialogs(settingsDialog, executeSettingsDialog, new tools::AboutBox(form.get()));
        form->show();
        QApplication::processEvents();
    }
    void type(const QString& text) {
        for (QChar c : text) QTest::keyClick(form->editor(), c.toLatin1());
        QApplication::processEvents();
    }
    QByteArray editorText() const {
        return QByteArray(form->editor()->characterPointer(), form->editor()->textLength());
    }
    // True when the window closed.
    bool closeWindow() {
        const bool closed = form->close();
        QApplication::processEvents();
        return closed;
    }
    QString setting(const QString& name) {
        platform::Registry reg(store);
        return reg.openKey("Software\\Quillmark", false) ? reg.readString(name) : QStringLiteral("<no key>");
    }
    void setSetting(const QString& name, const QString& value) {
        platform::Registry reg(store);
        reg.openKey("Software\\Quillmark", true);
        reg.writeString(name, value);
    }
    void TearDown() override {
        EXPECT_TRUE(prompter.done()) << "scripted answers left over";
        if (form) {
            form->editor()->flushPendingChange();
            form->document().modified = false;  // no questions while tearing down
            form->close();
        }
    }
};
