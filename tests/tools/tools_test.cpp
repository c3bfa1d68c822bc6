// Colour value, time and date, the removal command and the about box.
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "platform/editor/CodeEditor.h"
#include "platform/registry/RegFileStore.h"
#include "shell/ShellIntegration.h"
#include "tools/AboutLinks.h"
#include "tools/AboutPicture.h"
#include "tools/CodeEditorAdapter.h"
#include "tools/ColorToHtml.h"
#include "tools/EditorAdapter.h"
#include "tools/AboutBox.h"
#include "tools/TimeDateText.h"
#include "tools/ToolCommands.h"
#include "core/InterfaceLanguage.h"
#include "tools/ToolDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <locale.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A TColor keeps red in its lowest byte, then green, then blue, the reverse of the HTML order:
// 0x563412 has red 0x12, green 0x34 and blue 0x56 and so gives "#123456". In the last case the top
// byte 0xFF is not part of the colour and must drop out, leaving plain green.
TEST(ColorToHtml, RedComesFromTheLowestByteAndLettersAreUpperCase) {
    const struct {
        tools::TColor color;
        const char* html;
    } cases[] = {{0x0000FF, "#FF0000"}, {0x000000, "#000000"}, {0xFFFFFF, "#FFFFFF"},
                 {0x563412, "#123456"}, {0xEFCDAB, "#ABCDEF"}, {tools::TColor(0xFF00FF00), "#00FF00"}};
    for (const auto& c : cases) EXPECT_EQ(tools::ColorToHtml(c.color), QLatin1String(c.html)) << c.html;
}

// ---- time and date ------------------------------------------------------------

namespace {

// The regional settings the tests need, made from the system's locale sources
// into a scratch folder when the system has not compiled them.
class Locales {
public:
    // Whether the C library can open the locale now. The static instance is made in the first
    // call, ahead of the lookup, so a locale that had to be built is already found by it. Tests
    // call this before they format with a locale; it also keeps the built files until the program
    // ends.
    static bool have(const char* name) {
        static Locales instance;
        locale_t l = newlocale(LC_TIME_MASK, name, locale_t(nullptr));
        if (l) freelocale(l);
        return l != nullptr;
    }

private:
    // One missing locale is enough to build them all. Once LOCPATH is set, glibc no longer reads
    // its locale archive, so a locale that was available only there would otherwise be lost.
    Locales() {
        bool missing = false;
        for (const char* name : kNames) {
            locale_t l = newlocale(LC_TIME_MASK, name, locale_t(nullptr));
            if (l) freelocale(l);
            else missing = true;
        }
        if (!missing) return;
        for (const char* name : kNames) {
            // For "de_DE.UTF-8" the source name is the part before the dot, "de_DE", while the
            // output folder keeps the full name, under which newlocale looks it up. The output is
            // a path with slashes, so localedef writes a folder there and leaves the system's
            // archive alone. A failed run shows up later as false from have().
            const QString n = QLatin1String(name);
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), n.section(QLatin1Char('.'), 0, 0), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), dir_.path(n)});
        }
        // Applies to the whole process from here on, so code under test that opens a locale by
        // name finds the built ones too.
        qputenv("LOCPATH", QFile::encodeName(dir_.path()));
    }
    static constexpr const char* kNames[] = {"de_DE.UTF-8", "en_US.UTF-8", "ar_IN.UTF-8"};
    TempDir dir_;
};

// An afternoon hour tells 24-hour from 12-hour formats (14 against 02 PM), a day above 12 cannot
// pass for a month, and the one-digit minute and second show whether zeros are filled in.
const QDateTime kWhen(QDate(2026, 12, 14), QTime(14, 5, 9));

}  // namespace

TEST(TimeDateText, TimeBlankDateInTheRegionalFormats) {
    ASSERT_TRUE(Locales::have("de_DE.UTF-8")) << "localedef could not make de_DE (package locales)";
    EXPECT_EQ(tools::TimeDateText(kWhen, "de_DE.UTF-8"), QStringLiteral("14:05:09 14.12.2026"));
    EXPECT_EQ(tools::TimeDateText(kWhen, "en_US.UTF-8"), QStringLiteral("02:05:09 PM 12/14/2026"));
}

TEST(TimeDateText, LeavesOutTheTimeZoneOfLocalesWhoseTimeFormatNamesIt) {
    ASSERT_TRUE(Locales::have("ar_IN.UTF-8"));
    // This locale's long time format is "%I:%M:%S %p %Z".
    qputenv("TZ", "UTC");
    // Makes the C library take up the changed TZ, so the zone name looked for below is known to be
    // "UTC" wherever the test runs.
    tzset();
    const QString text = tools::TimeDateText(kWhen, "ar_IN.UTF-8");
    EXPECT_TRUE(text.startsWith(QStringLiteral("02:05:09 "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("UTC"))) << text.toStdString();
    // Dropping the zone must also drop the blank before it; otherwise two blanks would stand
    // between time and date.
    EXPECT_FALSE(text.contains(QStringLiteral("  "))) << text.toStdString();
}

// ---- the commands ---------------------------------------------------------------

namespace {

// Stands in for the editor and keeps each inserted text in order, so a test sees both what was
// inserted and how often.
struct RecordingEditor : tools::EditorAdapter {
    QStringList inserted;
    void replaceSelection(const QString& text) override { inserted << text; }
};

// Answers the colour dialog from a queue, where nullopt means cancelled, and records the colour
// each dialog was opened with.
struct ScriptedToolDialogs : tools::ToolDialogs {
    std::deque<std::optional<tools::TColor>> colors;
    std::vector<tools::TColor> offered;
    int aboutShown = 0;
    std::optional<tools::TColor> chooseColor(tools::TColor current) override {
        offered.push_back(current);
        // A dialog the test did not plan fails it and counts as cancelled; front() on an empty
        // deque would be undefined.
        if (colors.empty()) {
            ADD_FAILURE() << "unexpected colour dialog";
            return std::nullopt;
        }
        auto c = colors.front();
        colors.pop_front();
        return c;
    }
    void showAboutBox() override { ++aboutShown; }
};

struct RecordingShell : shell::ShellIntegration {
    int registered = 0, removed = 0;
    void RegisterShellVerbs() override { ++registered; }
    void UnregisterShellVerbs() override { ++removed; }
};

// Everything the commands work with, replaced by recorders and scripts. The order of the members
// matters: store needs dir, and commands takes the addresses of the members above it and a copy of
// key, so it is built last and destroyed first.
struct Commands : ::testing::Test {
    TempDir dir;
    platform::RegFileStore store{dir.path(QStringLiteral("Quillmark/registry.reg"))};
    RecordingEditor editor;
    ScriptedToolDialogs dialogs;
    ScriptedPrompter prompter;
    RecordingShell shellIntegration;
    // Scripted answers to the save question: true lets the removal go on, false stops it. A test
    // queues one for each question it expects, since the callback takes the front without looking
    // whether there is one.
    std::deque<bool> giveUp;
    QStringList events;
    core::InterfaceLanguage language;
    const QString key = QStringLiteral("Software\\Quillmark");
    // The save question and the quitting write to the same list, so tests can check their order as
    // well. The clock always gives kWhen, which makes the inserted time and date predictable.
    tools::ToolCommands commands{tools::ToolServices{
        &editor, &dialogs, &prompter, &store, &shellIntegration,
        [this] {
            events << QStringLiteral("save?");
            const bool b = giveUp.front();
            giveUp.pop_front();
            return b;
        },
        [this] { events << QStringLiteral("quit"); },
        [] { return kWhen; }, "de_DE.UTF-8", &language, key}};

    // Gives the settings key a value so that it exists and its removal can be seen. The removal
    // test calls this again to bring the key back.
    void SetUp() override { store.setValue(key, platform::RegValue::string(QStringLiteral("Version"), QStringLiteral("2.21"))); }
};

}  // namespace

TEST_F(Commands, ColourDialogStartsBlackKeepsTheLastColourAndCancelInsertsNothing) {
    dialogs.colors = {std::nullopt, 0x0000FF, 0x563412, std::nullopt};
    for (int i = 0; i < 4; ++i) commands.insertHtmlColor();
    // The first dialog offers black and is cancelled, so the second offers black again. Its choice
    // 0x0000FF is offered by the third, whose choice 0x563412 is offered by the fourth. Four
    // dialogs, two of them cancelled, leave two insertions.
    EXPECT_THAT(dialogs.offered, ElementsAre(0u, 0u, 0x0000FFu, 0x563412u));
    EXPECT_EQ(editor.inserted, QStringList({QStringLiteral("#FF0000"), QStringLiteral("#123456")}));
}

TEST_F(Commands, F5InsertsTimeAndDateAndInfoShowsTheAboutBox) {
    // The fixture's commands format with de_DE, so that locale has to be there first.
    ASSERT_TRUE(Locales::have("de_DE.UTF-8"));
    commands.insertTimeDate();
    EXPECT_EQ(editor.inserted, QStringList{QStringLiteral("14:05:09 14.12.2026")});
    commands.showAbout();
    EXPECT_EQ(dialogs.aboutShown, 1);
}

TEST_F(Commands, RemovalAnsweredNoOrCancelledAtTheSaveQuestionChangesNothing) {
    language.set(core::Language::English);
    prompter.answers = {core::Prompter::Answer::No};
    commands.removeMenuEntries();
    // After No, not even the save question is asked.
    EXPECT_THAT(events, IsEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, QStringLiteral("yesno"));
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Really want to delete the program from Registry ?"));

    prompter.answers = {core::Prompter::Answer::Yes};
    // Confirmed this time, but stopped at the save question: the shell entries and the key stay,
    // and no quit follows.
    giveUp = {false};
    commands.removeMenuEntries();
    EXPECT_EQ(events, QStringList{QStringLiteral("save?")});
    EXPECT_EQ(shellIntegration.removed, 0);
    EXPECT_TRUE(store.keyExists(key));
}

TEST_F(Commands, RemovalTakesEverythingAwaySaysSoAndQuitsWithoutSettings) {
    for (const core::Language code : {core::Language::English, core::Language::German}) {
        language.set(code);
        // The first pass deleted the key, so each pass needs it anew; without this the check that
        // it is gone would prove nothing for the second language.
        SetUp();
        prompter.shown.clear();
        events.clear();
        prompter.answers = {core::Prompter::Answer::Yes};
        giveUp = {true};
        commands.removeMenuEntries();
        EXPECT_EQ(events, QStringList({QStringLiteral("save?"), QStringLiteral("quit")}));
        EXPECT_FALSE(store.keyExists(key));
        ASSERT_EQ(prompter.kinds(), QStringList({QStringLiteral("yesno"), QStringLiteral("plain")}));
        EXPECT_EQ(prompter.shown[1].text,
                  code == core::Language::English
                      ? QStringLiteral("The Registry ist now clean from the Quillmark. Program will be closed.")
                      : QStringLiteral("Programm von der Registry gel\u00f6scht. Das Programm wird beendet."));
    }
    // The counter is not reset between passes, so one removal for each language makes two.
    EXPECT_EQ(shellIntegration.removed, 2);
}

// The shell entries go before the settings key. When that step throws, the exception reaches the
// caller, the key is still there and the program is not told to quit.
TEST_F(Commands, AFailedRemovalEndsTheCommandBeforeTheKeyGoes) {
    struct FailingShell : shell::ShellIntegration {
        void RegisterShellVerbs() override {}
        void UnregisterShellVerbs() override { throw std::runtime_error("refused"); }
    } failing;
    // The fixture's commands are tied to the recording shell, so this test builds its own. Clock
    // and locale are left out, as the removal gets by without them; language and key are then set
    // by name.
    tools::ToolServices services{&editor, &dialogs, &prompter, &store, &failing, [] { return true; },
                                 [this] { events << QStringLiteral("quit"); }};
    services.language = &language;
    services.settingsKey = key;
    tools::ToolCommands c{services};
    prompter.answers = {core::Prompter::Answer::Yes};
    EXPECT_THROW(c.removeMenuEntries(), std::runtime_error);
    EXPECT_TRUE(store.keyExists(key));
    EXPECT_THAT(events, IsEmpty());
}

// ---- the editor adapter -------------------------------------------------------------

TEST(CodeEditorAdapter, ReplacesTheSelectionAsOneUndoStep) {
    platform::CodeEditor editor;
    int changes = 0;
    QObject::connect(&editor, &platform::CodeEditor::Change, [&] { ++changes; });
    tools::CodeEditorAdapter adapter(&editor);
    const QByteArray text = "color: red;";
    editor.loadText(text.constData(), text.size(), platform::CodePage::Windows1252);
    // From column 7 to column 10 of the first line, which is the word "red" after the seven
    // characters of "color: ".
    editor.setSelection(0, 7, 0, 10);
    adapter.replaceSelection(QStringLiteral("#FF0000 \u20ac"));
    // Change may still be pending after an edit; flushing delivers it before the count is checked.
    editor.flushPendingChange();
    // The editor holds UTF-8 in every code page; the save writes Windows-1252.
    EXPECT_EQ(QByteArray(editor.characterPointer(), editor.textLength()), QByteArray("color: #FF0000 \xe2\x82\xac;"));
    // The counter was connected before the text was loaded, so loading and replacing together may
    // report no more than one Change.
    EXPECT_EQ(changes, 1);
    editor.undo();
    EXPECT_EQ(QByteArray(editor.characterPointer(), editor.textLength()), text);
    // One undo brought the whole old text back and nothing is left to undo, so neither the
    // replacement's parts nor the loading form a step of their own.
    EXPECT_FALSE(editor.isUndoAvailable());

    // With an empty text there is no selection, and the replacement becomes a plain insertion.
    editor.loadText("", 0, platform::CodePage::Utf8);
    adapter.replaceSelection(QStringLiteral("14:05:09 14.12.2026 \u20ac"));
    EXPECT_EQ(QByteArray(editor.characterPointer(), editor.textLength()), QByteArray("14:05:09 14.12.2026 \xe2\x82\xac"));
}

// ---- the about box ----------------------------------------------------------------------

TEST(AboutLinks, AddressesUseHttpsAndCarryTheVersion) {
    EXPECT_EQ(tools::webAddress(), QStringLiteral("https://") + tools::makerHost() + QLatin1Char('/'));
    const QUrl update(tools::updateAddress());
    EXPECT_EQ(update.scheme(), QStringLiteral("https"));
    EXPECT_EQ(update.host(), tools::makerHost());
    EXPECT_EQ(update.path(), QStringLiteral("/version.php"));
    EXPECT_EQ(update.query(), QStringLiteral("program=Quillmark&version=2.21"));
    const QUrl mail(tools::mailAddress());
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), tools::makerMail());
    // The blanks of the subject are encoded in the address, so it is decoded fully before
    // comparing.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Quillmark V 2.21"));
    EXPECT_TRUE(tools::makerHost().endsWith(QStringLiteral("example.org")));
}

namespace {

// Drives the real box with simulated mouse events, while the launcher records addresses instead of
// opening them. Both helpers process pending events, so their effects are visible when they
// return.
struct AboutBox : ::testing::Test {
    RecordingLauncher launcher;
    tools::AboutBox box{&launcher};
    void move(QWidget* w) { QTest::mouseMove(w, QPoint(3, 3)); QApplication::processEvents(); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); QApplication::processEvents(); }
    bool marked(QLabel* l) const { return l->font().bold() && l->font().underline(); }
};

}  // namespace

TEST_F(AboutBox, FramelessBoxOfThePicturesSizeWithTheVersionOnEveryShowing) {
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(box.size(), QSize(400, 274));
    EXPECT_EQ(box.picture->geometry(), QRect(0, 0, 400, 274));
    EXPECT_EQ(box.siteCaption->text(), QStringLiteral("Check out our site:"));
    EXPECT_EQ(box.mailCaption->text(), QStringLiteral("and mail to:"));
    EXPECT_EQ(box.updateButton->text(), QStringLiteral("Updates ?"));
    EXPECT_EQ(box.updateButton->geometry(), QRect(9, 239, 89, 25));
    EXPECT_EQ(box.siteLink->pos(), QPoint(189, 173));
    for (int i = 0; i < 2; ++i) {
        // Overwritten before each showing, so the right text afterwards proves that showing the
        // box sets it, not just its construction.
        box.versionLabel->setText(QStringLiteral("stale"));
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(box.versionLabel->text(), QStringLiteral("V 2.21"));
        EXPECT_TRUE(box.versionLabel->font().bold());
        box.hide();
    }
}

// Leaving a link does not clear its mark, so both links can be marked at once; moving over the
// picture clears them together.
TEST_F(AboutBox, LinksAreMarkedUnderTheMouseUntilItMovesOverThePicture) {
    box.show();
    move(box.siteLink);
    EXPECT_TRUE(marked(box.siteLink));
    move(box.makersLabel);
    EXPECT_TRUE(marked(box.siteLink)) << "another label leaves the mark";
    move(box.mailLink);
    EXPECT_TRUE(marked(box.siteLink) && marked(box.mailLink));
    move(box.picture);
    EXPECT_FALSE(marked(box.siteLink) || marked(box.mailLink));
    EXPECT_EQ(box.siteLink->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutBox, LinksOpenTheirAddressesAndOnlyAClickOnThePictureCloses) {
    box.show();
    // Clicks on plain labels neither open anything nor close the box; the links clicked next would
    // not respond if it were hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{box.versionLabel, box.makersLabel, box.siteCaption, box.mailCaption}) click(w);
    EXPECT_THAT(launcher.opened, IsEmpty());
    click(box.siteLink);
    click(box.mailLink);
    click(box.updateButton);
    EXPECT_EQ(launcher.opened, QStringList({tools::webAddress(), tools::mailAddress(), tools::updateAddress()}));
    EXPECT_TRUE(box.isVisible());
    click(box.picture);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBox, GuideOpensTheBuildFoldersCopyElseTheInstalledOneAndIsHiddenWithoutEither) {
    // The program in <prefix>/bin, as installed or as the build folder's top.
    TempDir prefix;
    const QString built = QStringLiteral("bin/guide/README.html");
    const QString installed = QStringLiteral("share/doc/quillmark/README.html");
    box.setProgramFolder(prefix.path(QStringLiteral("bin")));
    // Files stay from one case to the next: first there is no guide, then the installed one, then
    // both. The last case therefore shows that the build folder's copy wins.
    const struct {
        QString adds;
        QString opens;
    } cases[] = {{{}, {}}, {installed, installed}, {built, built}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adds.toStdString());
        if (!c.adds.isEmpty()) {
            // Writing a file does not create its folders.
            QDir().mkpath(QFileInfo(prefix.path(c.adds)).path());
            prefix.write(c.adds, "<html></html>");
        }
        launcher.opened.clear();
        // The guide is looked for again at this showing, after the case's file was added; hiding
        // the box at the end of each pass makes the next show() a real one.
        box.show();
        QApplication::processEvents();
        ASSERT_EQ(box.guideButton->isVisible(), !c.opens.isEmpty());
        if (!c.opens.isEmpty()) {
            click(box.guideButton);
            EXPECT_EQ(launcher.opened, QStringList{prefix.path(c.opens)});
        }
        box.hide();
    }
}

TEST(AboutPicture, IsOurOwnDrawingOfTheDesignedSize) {
    const QImage image = tools::aboutPicture().toImage();
    ASSERT_EQ(image.size(), QSize(400, 274));
    QSet<QRgb> colours;
    // Every seventh pixel in both directions gives 58 by 40 samples, enough to tell a drawing from
    // a plain fill without reading each pixel.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << "a picture, not a plain fill";
    // Light where the labels lie, so navy text stays readable.
    EXPECT_GT(qGray(image.pixel(250, 180)), 200);
    EXPECT_GT(qGray(image.pixel(40, 185)), 200);
}
