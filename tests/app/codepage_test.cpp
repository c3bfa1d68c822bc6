// Windows-1252 documents in the window: every byte round-trips, 0x80..0x9F show as their
// characters in the editor, the status bar and the preview, and a character the code page
// cannot hold is never saved as "?".
#include "WindowFixture.h"
#include "platform/widgets/StatusPanels.h"
#include "highlight/CodeEditorDocument.h"
#include "preview/HtmlView.h"
#include "platform/textfile/CodePage.h"

#include <QKeyEvent>

namespace {

using platform::CodePage;

// The 27 characters Windows-1252 keeps at 0x80..0x9F, and the five bytes
// without one as the C1 controls of the same number.
const char* const kHighRow = "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ";

struct CodePageWindow : WindowFixture {
    void typeText(const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(form->editor(), &press);
        QApplication::processEvents();
    }
};

TEST_F(CodePageWindow, EveryByteRoundTripsThroughLoadEditAndSave) {
    // Every byte, the CR moved before the LF so that the file's one line break style is CR LF.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r') all.append(b == '\n' ? QByteArray("\r\n") : QByteArray(1, char(b)));
    all.append("\r\n");
    const QString file = dir.write("all.txt", all);
    start({file});
    EXPECT_EQ(form->document().codePage(), CodePage::Windows1252);
    // Typed and taken back again, then saved: the same bytes.
    form->editor()->executeCommand(platform::EditorCommand::ecEditorBottom);
    typeText(QString::fromUtf8("€x"));
    form->editor()->executeCommand(platform::EditorCommand::ecDeleteLastChar);
    form->editor()->executeCommand(platform::EditorCommand::ecDeleteLastChar);
    form->save();
    EXPECT_EQ(dir.read("all.txt"), all);
    // Typed characters of the high row are saved as their bytes.
    typeText(QString::fromUtf8(kHighRow));
    form->save();
    QByteArray high;
    for (int b = 0x80; b < 0xA0; ++b) high.append(char(b));
    EXPECT_EQ(dir.read("all.txt"), all + high + "\r\n");
    EXPECT_EQ(form->document().codePage(), CodePage::Windows1252);
}

TEST_F(CodePageWindow, HighRowShowsAsItsCharactersInEditorStatusBarAndPreview) {
    QByteArray page = "<html><body><p>";
    for (int b = 0x80; b < 0xA0; ++b) page.append(char(b));
    page.append("</p></body></html>\r\n");
    const QString file = dir.write("high.html", page);
    start({file});
    // The editor holds the characters, so it draws them as such.
    EXPECT_EQ(QString::fromUtf8(editorText()),
              QStringLiteral("<html><body><p>") + QString::fromUtf8(kHighRow) + QStringLiteral("</p></body></html>\r\n"));
    ASSERT_TRUE(form->findChild<preview::HtmlView*>("viewer")->waitForPage());
    EXPECT_TRUE(form->findChild<preview::HtmlView*>("viewer")->toPlainText().contains(QString::fromUtf8(kHighRow)))
        << form->findChild<preview::HtmlView*>("viewer")->toPlainText().toStdString();
    // The status bar shows the caret's column by characters.
    form->editor()->setCaret(1, 16 + 32);
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<platform::StatusPanels*>("StatusBar1")->panelText(0), QStringLiteral("     1: 48"));
    // Exports and prints get the Windows-1252 bytes, as before.
    highlight::CodeEditorDocument doc(*form->editor(), [] { return QString(); });
    EXPECT_EQ(doc.codePage(), CodePage::Windows1252);
    EXPECT_EQ(QByteArray(doc.text().data(), qsizetype(doc.text().size())), page);
}

TEST_F(CodePageWindow, CharacterTheCodePageCannotHoldAsksToBecomeUtf8) {
    const QString file = dir.write("latin.txt", "caf\xe9\r\n");
    start({file});
    typeText(QString::fromUtf8("ł"));  // Polish l with stroke: not in Windows-1252
    // Exports hand over the UTF-8 it is rather than a "?".
    highlight::CodeEditorDocument doc(*form->editor(), [] { return QString(); });
    EXPECT_EQ(doc.codePage(), CodePage::Utf8);

    // No: nothing is written, the document stays changed and Windows-1252.
    prompter.answers = {core::Prompter::Answer::No};
    form->save();
    EXPECT_EQ(dir.read("latin.txt"), QByteArray("caf\xe9\r\n"));
    EXPECT_TRUE(form->document().modified);
    EXPECT_EQ(form->document().codePage(), CodePage::Windows1252);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_TRUE(prompter.shown.back().text.contains(QString::fromUtf8("ł"))) << "the question names the character";
    EXPECT_TRUE(prompter.shown.back().text.contains(file));

    // Yes: saved as UTF-8, and the document is UTF-8 from then on.
    prompter.answers = {core::Prompter::Answer::Yes};
    form->save();
    EXPECT_EQ(dir.read("latin.txt"), QByteArray("\xc5\x82" "caf\xc3\xa9\r\n"));
    EXPECT_FALSE(form->document().modified);
    EXPECT_EQ(form->document().codePage(), CodePage::Utf8);
    typeText("x");
    form->save();  // no second question
    EXPECT_EQ(dir.read("latin.txt"), QByteArray("\xc5\x82x" "caf\xc3\xa9\r\n"));
}

}  // namespace
