// Execute in the window: its items follow the document, its key, and a cancelled Save As before a run.
#include "WindowFixture.h"
#include "core/Paths.h"

#include <QAction>
#include <QFile>

namespace {

// Puts an execute.ini where the window reads it and takes it away again.
struct ExecuteIniScope {
    QString path = core::executeIniPath();
    QByteArray before;
    bool existed = QFile::exists(path);
    explicit ExecuteIniScope(const QByteArray& text) {
        if (existed) {
            QFile old(path);
            old.open(QIODevice::ReadOnly);
            before = old.readAll();
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }
    ~ExecuteIniScope() {
        if (!existed) {
            QFile::remove(path);
            return;
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(before);
    }
};

struct ExecuteWindow : WindowFixture {
    QAction* item(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    bool itemsEnabled() const {
        const bool run = item("Aussfhren1")->isEnabled();
        EXPECT_EQ(item("EinstellungenfrAusfhren1")->isEnabled(), run) << "the two items go together";
        return run;
    }
    QString statusNote() const { return form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(3); }
    void pressRunKey() {
        QTest::keyClick(form->editor(), Qt::Key_F9, Qt::ControlModifier);
        QApplication::processEvents();
    }
};

TEST_F(ExecuteWindow, TheItemsFollowTheDocumentWhicheverMenuWasOpenedLast) {
    const QString plain = dir.write("notes.txt", "plain\n");
    const QString code = dir.write("boot.asm", "nop\n");
    start({plain});
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->editor()->setFocus();
    EXPECT_EQ(form->highlighterCode(), QString());
    EXPECT_FALSE(itemsEnabled()) << "no highlighter: disabled without opening Extras";
    // The key says why nothing runs, in the status bar.
    pressRunKey();
    EXPECT_EQ(statusNote(), QStringLiteral("Ohne Highlighter ist kein Befehl zum Ausführen eingestellt."));
    EXPECT_TRUE(prompter.shown.empty());

    // Loading a file with a highlighter enables them, no menu opened.
    form->openRecentFile(code);
    EXPECT_EQ(form->highlighterCode(), QStringLiteral("ASM"));
    EXPECT_TRUE(itemsEnabled());
    form->newDocument();
    EXPECT_FALSE(itemsEnabled());
    form->highlighterChosen(QStringLiteral("ASM"));
    EXPECT_TRUE(itemsEnabled());
    form->highlighterChosen(QString());
    EXPECT_FALSE(itemsEnabled());
}

TEST_F(ExecuteWindow, ACancelledSaveAsOfANewDocumentRunsNothing) {
    const ExecuteIniScope ini("[ASM]\ncommand=assemble %FULLFILENAME_W%\nsave=true\ndos=false\n");
    start();
    form->highlighterChosen(QStringLiteral("ASM"));
    type("nop");
    prompter.files.push_back(std::nullopt);  // Save As: Cancel
    form->run();
    EXPECT_EQ(prompter.kinds(), QStringList{"save"});
    EXPECT_TRUE(launcher.started.empty()) << "started " << launcher.started.front().program.toStdString();
    // Saved, it runs on the file.
    const QString named = dir.path("boot.asm");
    prompter.files.push_back(named);
    form->run();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].args, QStringList{named});
}

}  // namespace
