// The settings dialog's plug-in page, OK and Cancel, and its pages, in the main window with scripted answers.
#include "WindowFixture.h"
#include "plugins/PluginStrip.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace {

// Drives the settings dialog in the main window, with a prompter that plays back scripted file
// choices and records what was shown. Tests register plug-ins directly in the store or through the
// add button, then compare the stored values with the visible list. Adding and removing write to
// the store at once, whereas print options are stored and the plug-in strip is rebuilt on OK. In
// each test start() comes before openDialog().
const QString kPlugins = QStringLiteral("Software\\Quillmark\\plugins");

struct ExecuteSettingsOpener : WindowFixture {
    void registerPlugin(const QString& name, const QString& path) {
        store.setValue(kPlugins, platform::RegValue::string(name, path));
    }
    // The plug-ins key as name=data lines, in the store's order.
    QStringList values() {
        QStringList out;
        for (const auto& v : store.values(kPlugins)) out << v.name + "=" + v.text;
        return out;
    }
    // Reads the visible list, so that a test can compare it with what values() finds in the store.
    QStringList listed() {
        QStringList out;
        for (int i = 0; i < settingsDialog->pluginList->count(); ++i) out << settingsDialog->pluginList->item(i)->text();
        return out;
    }
    // Shown without a modal loop, on the plug-in page.
    void openDialog() {
        // Index 1 is the plug-in page and 0 the print page. show() returns at once, unlike a modal
        // call, and the events are processed so that visibility is settled before a test looks.
        settingsDialog->tabs->setCurrentIndex(1);
        settingsDialog->show();
        QApplication::processEvents();
    }
    // The answer is queued before the click, because click() runs the handler to its end, file
    // question included. An empty optional stands for a cancelled file dialog.
    void add(const std::optional<QString>& file) {
        prompter.files.push_back(file);
        settingsDialog->addPluginButton->click();
    }
    void select(int row) { settingsDialog->pluginList->setCurrentRow(row); }
    // Null while no strip exists, which the tests use as the sign that it was not built or has
    // been removed.
    plugins::PluginStrip* strip() { return form->findChild<plugins::PluginStrip*>("PluginpagCtrl"); }
    std::optional<platform::RegValue> setting(const QString& name) { return store.value("Software\\Quillmark", name); }
};

TEST_F(ExecuteSettingsOpener, ShowingListsThePathsInTheStoresOrder) {
    // zeta is written first and has to stay first, so a store that sorts names would fail here.
    registerPlugin("zeta", "/z.ini");
    registerPlugin("Plugin0", "/a.ini");
    start();
    openDialog();
    EXPECT_EQ(listed(), (QStringList{"/z.ini", "/a.ini"}));
    EXPECT_FALSE(settingsDialog->btnHeaderFooterFont->isEnabled());
    EXPECT_TRUE(settingsDialog->pluginPage->isVisible());
    EXPECT_FALSE(settingsDialog->printPage->isVisible());
}

TEST_F(ExecuteSettingsOpener, AddingNumbersFromTheListAndRemovingRenumbers) {
    start();
    openDialog();
    const QString a = dir.write("a.ini", "[a]\n"), b = dir.write("b.ini", "[b]\n"), c = dir.write("c.ini", "[c]\n");
    add(a);
    EXPECT_EQ(prompter.shown.back().text, QDir::homePath()) << "the open dialog starts at home";
    add(b);
    EXPECT_EQ(prompter.shown.back().text, dir.path()) << "then where the last file was";
    add(c);
    EXPECT_EQ(values(), (QStringList{"Plugin0=" + a, "Plugin1=" + b, "Plugin2=" + c}));
    EXPECT_EQ(listed(), (QStringList{a, b, c}));

    add(std::nullopt);  // cancelled: nothing changes
    EXPECT_EQ(values().size(), 3);

    // Removing the first row moves the others up and renames them, Plugin1 to Plugin0 and Plugin2
    // to Plugin1, so the numbers stay without gaps.
    select(0);
    settingsDialog->removePluginButton->click();
    EXPECT_EQ(values(), (QStringList{"Plugin0=" + b, "Plugin1=" + c}));
    EXPECT_EQ(listed(), (QStringList{b, c}));
    EXPECT_TRUE(prompter.kinds().filter("error").isEmpty());
}

TEST_F(ExecuteSettingsOpener, RemovingWithNothingSelectedTellsTheUserAndChangesNothing) {
    const QString a = dir.write("a.ini", "[a]\n");
    // The name does not follow the PluginN pattern, so a renumbering that ran by mistake would
    // show as a changed name.
    registerPlugin("mine", a);
    start();
    openDialog();
    settingsDialog->pluginList->clearSelection();
    settingsDialog->removePluginButton->click();
    ASSERT_EQ(prompter.kinds(), QStringList{"plain"});
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Bitte zuerst ein Plugin in der Liste auswählen."));
    EXPECT_EQ(values(), QStringList{"mine=" + a}) << "not renamed either";

    form->useEnglish();
    settingsDialog->removePluginButton->click();
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("Please select a plugin in the list first."));
}

TEST_F(ExecuteSettingsOpener, AddingNeverOverwritesAValueNamedByHand) {
    // Two entries are listed, so counting them suggests Plugin2, which is taken. The next number,
    // 3, is used and the gap at Plugin1 stays.
    registerPlugin("Plugin0", "/first.ini");
    registerPlugin("Plugin2", "/second.ini");
    start();
    openDialog();
    add(dir.write("new.ini", "[n]\n"));
    EXPECT_EQ(values(), (QStringList{"Plugin0=/first.ini", "Plugin2=/second.ini", "Plugin3=" + dir.path("new.ini")}));
}

TEST_F(ExecuteSettingsOpener, OkStoresThePrintOptionsAndRebuildsTheStrip) {
    start();
    EXPECT_FALSE(strip());
    openDialog();
    add(dir.write("a.ini", "[Plugin]\nCaption=A\n[x]\nText=x\n"));
    // Cancel cannot take back the registration, since adding has already written it.
    settingsDialog->cancelButton->click();
    EXPECT_FALSE(strip()) << "Cancel: the strip follows at the next OK";
    EXPECT_EQ(values().size(), 1) << "the registration is kept";

    openDialog();
    settingsDialog->cbWordWrap->setChecked(false);
    settingsDialog->okButton->click();
    EXPECT_FALSE(settingsDialog->isVisible());
    EXPECT_EQ(setting("Print_Wordwrap")->dword, 0u);
    ASSERT_TRUE(strip());
    // The tab is named by Caption in the file's [Plugin] section, not by the file name.
    EXPECT_EQ(strip()->tabText(0), QStringLiteral("A"));

    // Removing the last one and OK removes the strip.
    openDialog();
    select(0);
    settingsDialog->removePluginButton->click();
    settingsDialog->okButton->click();
    EXPECT_FALSE(strip());
    EXPECT_TRUE(prompter.kinds().filter("error").isEmpty());
}

TEST_F(ExecuteSettingsOpener, AFailingRebuildIsShownAndKeepsTheDialogOpen) {
    start();
    openDialog();
    add(dir.write("good.ini", "[Plugin]\nCaption=Good\n[g]\n"));
    // [ok] comes before the faulty section on purpose: it shows that buttons made before the error
    // stay.
    const QString bad = dir.write("bad.ini", "[Plugin]\nCaption=Bad\n[ok]\n[bad]\nWidth=wide\n");
    add(bad);
    settingsDialog->cbPrintLineNumbers->setChecked(true);
    settingsDialog->okButton->click();
    EXPECT_TRUE(settingsDialog->isVisible());
    // The two "open" entries are the file questions of the two add() calls, so the rebuild
    // reported exactly one error.
    ASSERT_EQ(prompter.kinds(), (QStringList{"open", "open", "error"}));
    EXPECT_EQ(prompter.shown.back().text,
              "Plug-in-Datei '" + bad + "', Abschnitt [bad], Schlüssel Width: 'wide' ist kein gültiger Integerwert");
    EXPECT_EQ(setting("Print_Print_Linenumbers")->dword, 1u) << "stored before the rebuild";
    ASSERT_TRUE(strip());
    EXPECT_EQ(strip()->count(), 2);
    // Buttons are numbered across files: [g] is the first, [ok] the second, and [bad] would have
    // been the third.
    EXPECT_TRUE(form->findChild<QWidget*>("plugin2")) << "the button before the error";
    EXPECT_FALSE(form->findChild<QWidget*>("plugin3"));
}

TEST_F(ExecuteSettingsOpener, CancelWritesNothingAndUndoesNothing) {
    start();
    // Taken before the edit, to show afterwards that the store still holds the same header.
    const auto header = setting("print_header")->text;
    openDialog();
    settingsDialog->tabs->setCurrentIndex(0);
    settingsDialog->memoHeader->setPlainText("mine");
    settingsDialog->cbWordWrap->setChecked(false);
    settingsDialog->cancelButton->click();
    EXPECT_FALSE(settingsDialog->isVisible());
    EXPECT_EQ(setting("print_header")->text, header);
    EXPECT_EQ(setting("Print_Wordwrap")->dword, 1u);
    EXPECT_EQ(settingsDialog->headerLines(), QStringList{"mine"}) << "the next print uses the edit";
    EXPECT_FALSE(settingsDialog->cbWordWrap->isChecked());
}

TEST_F(ExecuteSettingsOpener, OptionsShowsTheDialogModallyOnThePageLastUsed) {
    start();
    bool shown = false;
    const auto closeWhenShown = [&](int tab) {
        // trigger() does not return until the modal dialog is closed, so the checks are queued
        // beforehand and run inside the dialog's own event loop. tab is captured by value because
        // this function has returned by then.
        QTimer::singleShot(0, settingsDialog, [&, tab] {
            shown = settingsDialog->isVisible() && settingsDialog->isModal();
            EXPECT_EQ(settingsDialog->pluginPage->isVisible(), tab == 1);
            EXPECT_EQ(settingsDialog->printPage->isVisible(), tab == 0);
            EXPECT_EQ(settingsDialog->focusWidget(), settingsDialog->tabs);
            // Leaves the plug-in page in front, which is what the second opening expects to find.
            settingsDialog->tabs->setCurrentIndex(1);
            settingsDialog->close();  // the close box
        });
    };
    closeWhenShown(0);
    form->findChild<QAction*>("Optionen1")->trigger();
    EXPECT_TRUE(shown);
    closeWhenShown(1);
    form->findChild<QAction*>("Optionen1")->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace
