// The window with recovery: offers at start, the record while editing, cleanup after save, No, New and open.
#include "ScriptedRecoveryAnswerer.h"
#include "WindowFixture.h"
#include "platform/textfile/FileName.h"
#include "recovery/QtRecoveryAnswerer.h"
#include "recovery/RecoveryCommands.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <QDir>

#include <sys/stat.h>

using recovery::RecoveryAnswerer;

namespace {

// A process that is gone: a child that ran and was reaped.
platform::ProcessIdentity deadProcess() {
    const pid_t pid = fork();
    // The child just waits, so that it is still alive while the parent reads its identity below.
    if (pid == 0) {
        ::pause();
        // _exit rather than exit: the forked child must not run the exit handlers or flush the
        // buffers it copied from the test process.
        _exit(0);
    }
    platform::ProcessIdentity who;
    // Read before the kill, because a reaped process has no identity left to look up. A pid of 0
    // means not read yet; after 200 attempts without success the result keeps pid 0.
    for (int i = 0; i < 200 && who.pid == 0; ++i) who = platform::ProcessIdentity::ofPid(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return who;
}

// Runs the window with scripted recovery answers. `records` is the test's own store on the folder
// the window uses, so a test can plant records before start() and read what the window wrote
// afterwards.
struct RecoveryWindow : WindowFixture {
    // Fill the queues before the action that asks; TearDown fails the test if an answer was not
    // used.
    ScriptedRecoveryAnswerer answers;
    recovery::RecoveryStore records{dir.path("state/recovery")};

    // Set here, ahead of the start() that each test calls itself, so a test can still put another
    // folder in place first.
    void SetUp() override {
        recoveryAnswerer = &answers;
        recoveryFolder = records.folder();
    }
    // Matches the *.qmr name that leftBehind gives its files; a folder that does not exist gives
    // an empty list.
    QStringList recordFiles() const { return QDir(records.folder()).entryList({"*.qmr"}, QDir::Files); }
    // A record a crashed instance left.
    QString leftBehind(const QString& path, const QByteArray& utf8, platform::CodePage cp = platform::CodePage::Utf8,
                       int serial = 1) {
        // The file as the crashed instance had loaded it.
        recovery::RecordHeader h{deadProcess(), {path, cp, false, QStringLiteral("HTML"), platform::fileStamp(path)},
                                 1700000000000};
        // With a boot id beginning 1a2b3c4d, pid 4242, start time 99 and serial 2 the name is
        // 1a2b3c4d-4242-99-2.qmr. The serial keeps several records of one test apart.
        const QString file = records.folder() + QStringLiteral("/%1-%2-%3-%4.qmr")
                                                    .arg(QString::fromLatin1(h.owner.bootId.left(8)))
                                                    .arg(h.owner.pid)
                                                    .arg(h.owner.startTime)
                                                    .arg(serial);
        records.writeSnapshot(file, h, utf8);
        return file;
    }
    // Brings the record up to date now instead of waiting for the keeper, then lets queued events
    // run. The tests with an unusable folder expect true from flushNow as well, so true does not
    // prove that a record was written. A failed assertion leaves this helper, not the calling
    // test.
    void settle() {
        ASSERT_TRUE(form->recovery().keeper().flushNow());
        QApplication::processEvents();
    }
    void TearDown() override {
        // A leftover answer means that an expected question was never asked.
        EXPECT_TRUE(answers.choices.empty() && answers.confirmations.empty() && answers.manyChoices.empty() && answers.picks.empty()) << "scripted answers left over";
        WindowFixture::TearDown();
    }
};

TEST_F(RecoveryWindow, TypedTextIsKeptUntilSavedAndGoesWithTheSave) {
    const QString file = dir.write("a.txt", "one\r\n");
    start({file});
    type("x");
    settle();
    ASSERT_EQ(recordFiles().size(), 1);
    const auto kept = records.read(records.folder() + "/" + recordFiles().first());
    ASSERT_TRUE(kept);
    // The caret is at the start after loading, so the x goes in front, and the record keeps the
    // file's CR LF.
    EXPECT_EQ(kept->text, "xone\r\n");
    EXPECT_EQ(kept->header.meta.path, file);
    EXPECT_EQ(dir.read("a.txt"), "one\r\n") << "the real file is never touched";

    form->save();
    settle();
    EXPECT_EQ(dir.read("a.txt"), "xone\r\n");
    EXPECT_TRUE(recordFiles().isEmpty());
}

// The real editor's changes, burst by burst: a first change, an append at
// the very end, an insert at the top, deletions at the top and the end.
TEST_F(RecoveryWindow, TheRecordIsTheEditorsTextAfterEveryBurst) {
    // The file holds é as the single byte E9, while editor and record hold UTF-8 (C3 A9), so
    // offsets in the file and in the text differ after it.
    const QString file = dir.write("a.txt", "caf\xe9\r\nline two\r\n");
    start({file});
    const auto record = [&] {
        settle();
        const QStringList files = recordFiles();
        // The placeholder turns a missing record into a readable mismatch instead of calling
        // first() on an empty list.
        return files.isEmpty() ? QByteArray("<none>") : records.read(records.folder() + "/" + files.first())->text;
    };
    QsciScintilla* e = form->editor();
    type("Gr");
    // Inserts "üße " at the caret, giving "Grüße café". The literal is split because the e would
    // otherwise be read as another hex digit of \x9f.
    e->SendScintilla(QsciScintilla::SCI_REPLACESEL, "\xc3\xbc\xc3\x9f" "e ");
    EXPECT_EQ(record(), editorText());
    e->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    type("!");
    EXPECT_EQ(record(), editorText());
    EXPECT_TRUE(editorText().endsWith("!"));
    e->SendScintilla(QsciScintilla::SCI_DOCUMENTSTART);
    type("null ");
    EXPECT_EQ(record(), editorText());
    // The caret stands after "null ", so the two Delete presses remove G and r and leave "null üße
    // café".
    QTest::keyClick(e, Qt::Key_Delete);  // behind what was just typed: "Gr"
    QTest::keyClick(e, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(record(), editorText());
    e->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    // Takes away the "!" appended earlier, so the end of the text is again its last line break.
    QTest::keyClick(e, Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_EQ(record(), editorText());
    EXPECT_EQ(editorText(), "null \xc3\xbc\xc3\x9f" "e caf\xc3\xa9\r\nline two\r\n");
}

TEST_F(RecoveryWindow, GivingUpTheTextRemovesItsRecord) {
    // After No to saving: at close, at New and when opening another file.
    const QString other = dir.write("b.txt", "b\n");
    // Round 0 closes the window, round 1 asks for a new document, round 2 opens another file; each
    // begins with a fresh window and must end without a record.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        start();
        type("lost");
        settle();
        ASSERT_EQ(recordFiles().size(), 1);
        // Queued before the action, since the question about saving comes up during it.
        prompter.answers.push_back(core::Prompter::Answer::No);
        if (how == 0) {
            EXPECT_TRUE(closeWindow());
        } else if (how == 1) {
            form->newDocument();
        } else {
            prompter.files.push_back(other);
            form->openDocument();
        }
        settle();
        EXPECT_TRUE(recordFiles().isEmpty());
        form.reset();
    }
}

TEST_F(RecoveryWindow, AQuestionShowsANameThatIsNotUtf8Readably) {
    // A lone E9 byte is not valid UTF-8. The name goes through fileNameOf as raw bytes, and the
    // question must still show it as é.
    const QString latin1 = platform::fileNameOf(QFile::encodeName(dir.path()) + "/caf\xe9.txt");
    leftBehind(latin1, "x");
    answers.choices = {RecoveryAnswerer::Choice::Later};
    start();
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_TRUE(answers.questions[0].contains(dir.path() + QStringLiteral("/café.txt"))) << answers.questions[0].toStdString();
}

TEST_F(RecoveryWindow, YesShowsTheRecoveredTextAsChangedAndTakesTheRecordOver) {
    const QString file = dir.write("page.txt", "caf\xe9\n");
    // The recovered text has a euro sign that the file on disk lacks, so the two can be told
    // apart; the record is UTF-8 although it names Windows-1252 as the file's code page.
    const QString old = leftBehind(file, "caf\xc3\xa9 \xe2\x82\xac\n", platform::CodePage::Windows1252);
    answers.choices = {RecoveryAnswerer::Choice::Recover};
    start();
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_TRUE(answers.questions[0].contains(file));
    EXPECT_EQ(editorText(), "caf\xc3\xa9 \xe2\x82\xac\n");
    EXPECT_TRUE(form->document().modified);
    EXPECT_EQ(form->document().fileName, file);
    // HTML comes from the record's header as leftBehind fills it; the file itself is called
    // page.txt.
    EXPECT_EQ(form->highlighterCode(), "HTML");
    EXPECT_EQ(dir.read("page.txt"), "caf\xe9\n") << "untouched until saved";
    settle();
    // The old record goes once this window has its own, so the text is held by one record, not
    // two.
    EXPECT_FALSE(QFile::exists(old));
    ASSERT_EQ(recordFiles().size(), 1) << "this instance's own record";

    form->save();
    // In Windows-1252 é is E9 and the euro sign is 80; the bare LF stays as it was.
    EXPECT_EQ(dir.read("page.txt"), "caf\xe9 \x80\n") << "saved in the file's code page and line breaks";
    settle();
    EXPECT_TRUE(recordFiles().isEmpty());
}

TEST_F(RecoveryWindow, SeveralTextsAreOneQuestionTheArgumentsFileFirstAndFurtherTextsGetInstancesOfTheirOwn) {
    const QString file = dir.write("a.txt", "a\n");
    // The unnamed text gets the lower serial, yet the file given as argument must come first in
    // the question and land in this window.
    const QString unnamed = leftBehind(QString(), "new text", platform::CodePage::Utf8, 1);
    leftBehind(file, "a recovered\n", platform::CodePage::Utf8, 2);
    answers.manyChoices = {RecoveryAnswerer::ManyChoice::RecoverAll};
    start({file});
    ASSERT_EQ(answers.questions.size(), 1);
    const QString q = answers.questions[0];
    EXPECT_TRUE(q.startsWith("Quillmark wurde beendet, bevor Änderungen an 2 Texten")) << q.toStdString();
    EXPECT_LT(q.indexOf(file), q.indexOf("neues Dokument"));
    EXPECT_EQ(editorText(), "a recovered\n");
    ASSERT_EQ(launcher.started.size(), 1u);
    // The other text is handed on as the path of its record, joined to the recover argument.
    EXPECT_EQ(launcher.started[0].args, QStringList{QString(recovery::kRecoverArgument) + unnamed});
}

TEST_F(RecoveryWindow, NoDiscardsOnlyAfterConfirmationAndLaterKeeps) {
    const QString old = leftBehind(QString(), "text");
    answers.choices = {RecoveryAnswerer::Choice::Discard};
    // Discarding takes two answers: the choice and its confirmation. Refusing the second must
    // leave the record for the next start.
    answers.confirmations = {false};
    start();
    EXPECT_TRUE(QFile::exists(old)) << "No, then No to discarding, keeps it";
    form.reset();
    answers.choices = {RecoveryAnswerer::Choice::Later};
    start();
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_TRUE(editorText().isEmpty());
    form.reset();
    answers.choices = {RecoveryAnswerer::Choice::Discard};
    answers.confirmations = {true};
    start();
    EXPECT_FALSE(QFile::exists(old));
}

// Hundreds of records left behind are one question, not one box each; the
// list to choose from recovers or discards the checked ones and keeps the rest.
TEST_F(RecoveryWindow, ManyRecordsAreOneQuestionAndAListToChooseFrom) {
    constexpr int kRecords = 300;
    QStringList files;
    for (int i = 0; i < kRecords; ++i) files << leftBehind(QString(), "text " + QByteArray::number(i), platform::CodePage::Utf8, i + 1);
    answers.manyChoices = {RecoveryAnswerer::ManyChoice::Later};
    start();
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_TRUE(answers.questions[0].startsWith("Quillmark wurde beendet, bevor Änderungen an 300 Texten"));
    // 300 records less the 288 summed up leaves 12 listed one by one.
    EXPECT_TRUE(answers.questions[0].contains("… und 288 weitere")) << "a screenful listed";
    EXPECT_EQ(recordFiles().size(), kRecords) << "Later keeps them all";
    form.reset();

    // Choose: the first two discarded (after confirmation).
    answers.questions.clear();
    answers.manyChoices = {RecoveryAnswerer::ManyChoice::Choose};
    // The numbers are positions in the list offered, counted from 0.
    answers.picks = {{RecoveryAnswerer::Picked::Action::Discard, {0, 1}}};
    answers.confirmations = {true};
    start();
    EXPECT_EQ(answers.listed.size(), kRecords) << "the list holds them all";
    EXPECT_EQ(answers.questions.last(), "Die ungespeicherten Änderungen an 2 Texten endgültig verwerfen?");
    EXPECT_EQ(recordFiles().size(), kRecords - 2);
    form.reset();

    // Choose: one recovered into this window, one into an instance of its own, the rest kept.
    answers.manyChoices = {RecoveryAnswerer::ManyChoice::Choose};
    answers.picks = {{RecoveryAnswerer::Picked::Action::Recover, {3, 5}}};
    start();
    // Which record stands at a position is left open, so just the common beginning is checked.
    EXPECT_TRUE(editorText().startsWith("text ")) << editorText().toStdString();
    EXPECT_TRUE(form->document().modified);
    EXPECT_EQ(launcher.started.size(), 1u);
    settle();
    // 298 records were left; the one recovered here is removed and this window writes its own,
    // which gives 298 again. The one passed to the other instance still counts.
    EXPECT_EQ(recordFiles().size(), kRecords - 2 - 1 + 1) << "one taken over by this window as its own";
}

// The recovery boxes look as every other box: the window's title, shown whole.
TEST_F(RecoveryWindow, TheBoxesCarryTheWindowsTitleShownWhole) {
    QWidget window;
    const QString title = QStringLiteral("ein-recht-langer-dateiname.h - Quillmark");
    window.setWindowTitle(title);
    recovery::QtRecoveryAnswerer answerer(&window);
    struct Seen {
        QString title;
        int width = 0;
        int wanted = 0;
    };
    std::vector<Seen> seen;
    // Each box is read and closed (Escape: Later, No, OK) as soon as it is up.
    const auto closeNextBox = [&] {
        // Must be armed before the box is opened: the call blocks in the box's own event loop, and
        // the timer fires inside it.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&seen, timer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // No box is up yet, so the next tick 10 ms later tries again.
            if (!box || !box->isVisible()) return;
            QFont bold = box->font();
            bold.setBold(true);
            seen.push_back({box->windowTitle(), box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100});
            // Stopped before the key press, so that this timer cannot also close the box that
            // follows.
            timer->stop();
            timer->deleteLater();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        timer->start();
    };
    closeNextBox();
    EXPECT_EQ(answerer.askRecover("?", "Später"), RecoveryAnswerer::Choice::Later);
    closeNextBox();
    EXPECT_FALSE(answerer.confirmDiscard("?"));
    closeNextBox();
    answerer.notice("!");
    closeNextBox();
    EXPECT_EQ(answerer.askRecoverMany("?", {"Alle", "Auswählen", "Später", "Ja", "Nein"}),
              RecoveryAnswerer::ManyChoice::Later);
    ASSERT_EQ(seen.size(), 4u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.title, title);
        EXPECT_GE(s.width, s.wanted) << "the whole title has room";
    }
}

// A recovery folder of another user or open to others: one notice at start,
// nothing written there, editing goes on.
TEST_F(RecoveryWindow, AFolderOpenToOthersIsToldOnceAndNothingIsWrittenThere) {
    // The folder must exist before start() so that its mode can be opened up; chmod sets 0777
    // exactly, whatever the umask.
    QDir().mkpath(records.folder());
    ::chmod(QFile::encodeName(records.folder()).constData(), 0777);
    start();
    type("abc");
    settle();
    // The second burst would bring a second notice if each failed write were reported.
    type("def");
    settle();
    QApplication::processEvents();
    ASSERT_EQ(answers.notices.size(), 1) << answers.notices.join("\n").toStdString();
    EXPECT_TRUE(answers.notices[0].startsWith("Der Wiederherstellungsordner " + records.folder() + " wird nicht benutzt"))
        << answers.notices[0].toStdString();
    EXPECT_TRUE(answers.notices[0].contains("(Rechte 0777)"));
    // Hidden entries count too, so a leftover dot file would also fail the test.
    EXPECT_TRUE(QDir(records.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(editorText(), "abcdef");
}

TEST_F(RecoveryWindow, AStateFolderThatCannotBeWrittenIsToldOnceAndEditingGoesOn) {
    // An ordinary file stands where the parent folder should be, so the recovery folder cannot be
    // created whatever rights the user has.
    dir.write("state-file", "");
    recoveryFolder = dir.path("state-file/recovery");
    start();
    for (int i = 0; i < 3; ++i) {
        type("abc");
        settle();
    }
    QApplication::processEvents();
    ASSERT_EQ(answers.notices.size(), 1);
    EXPECT_TRUE(answers.notices[0].startsWith("Die Wiederherstellungsdaten können nicht nach " + recoveryFolder));
    EXPECT_EQ(editorText(), "abcabcabc");
}

TEST_F(RecoveryWindow, TheEndOfASessionWritesRecordAndPlacementWithoutAsking) {
    start();
    type("abc");
    form->resize(640, 480);
    // No settle() before the checks: endSession itself has to have written record and placement
    // when it returns.
    form->endSession();
    ASSERT_EQ(recordFiles().size(), 1);
    EXPECT_EQ(records.read(records.folder() + "/" + recordFiles().first())->text, "abc");
    platform::Registry reg(store);
    ASSERT_TRUE(reg.openKey("Software\\Quillmark", false));
    EXPECT_EQ(reg.readInteger("Window_Width"), 640);
    EXPECT_TRUE(prompter.shown.empty());
    // The text is still unsaved, so an ordinary close would ask; here the record stays, to be
    // offered at the next start.
    EXPECT_TRUE(closeWindow()) << "a close after the session ended asks nothing";
    EXPECT_EQ(recordFiles().size(), 1) << "and keeps the record";
    form.reset();
}

}  // namespace
