// The three dialogs: captions by language, histories kept on OK, keys,
// tab order, confirmation texts, results and placement.
#include "search/ConfirmReplaceDialog.h"
#include "search/ReplaceDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace search;

namespace {
// The lookup goes by object name and type through the whole widget tree, so renaming a control, or
// changing it to a class that is not a W, fails here. The failure is recorded with the name, and
// null is returned.
template <typename W = QWidget>
W* child(QWidget& w, const char* name) {
    W* c = w.findChild<W*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}
// QAbstractButton covers push buttons, check boxes and radio buttons alike. A control of another
// kind, or one that was not found, yields an empty string, which then fails the caller's
// comparison.
QString text(QWidget& w, const char* name) {
    QWidget* c = child(w, name);
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    return {};
}
}  // namespace

TEST(SearchDialogs, CaptionsByLanguage) {
    SearchDialog de(nullptr, core::Language::German);
    // Asked of the dialog directly, because child() would count the expected null as a failure.
    EXPECT_EQ(de.findChild<QLabel*>("Label2"), nullptr);
    EXPECT_EQ(text(de, "Label1"), "Suchen nach:");
    EXPECT_EQ(text(de, "gbSearchOptions"), "Optionen");
    EXPECT_EQ(text(de, "cbSearchCaseSensitive"), QString::fromUtf8("Groß- / Kleinschreibung"));
    EXPECT_EQ(text(de, "cbSearchWholeWords"), QString::fromUtf8("Nur ganze Wörter"));
    EXPECT_EQ(text(de, "cbSearchFromCursor"), "Ab Cursor suchen");
    EXPECT_EQ(text(de, "cbSearchSelectedOnly"), "Nur markierten Text");
    EXPECT_EQ(text(de, "rgSearchDirection"), "Richtung");
    EXPECT_EQ(text(de, "rgSearchDirectionForward"), QString::fromUtf8("Vorwärts"));
    EXPECT_EQ(text(de, "rgSearchDirectionBackward"), QString::fromUtf8("Rückwärts"));
    EXPECT_EQ(text(de, "btnCancel"), "Abbrechen");

    ReplaceDialog us(nullptr, core::Language::English);
    EXPECT_EQ(text(us, "Label1"), "Search for:");
    EXPECT_EQ(text(us, "Label2"), "Replace with:");
    EXPECT_EQ(text(us, "cbSearchFromCursor"), "Search from caret");
    // The replacement row makes the dialog 30 pixels taller. Comparing a German with an English
    // dialog also requires that the language does not change the height.
    EXPECT_EQ(us.height() - de.height(), 30);
    EXPECT_EQ(us.windowTitle(), "Replace text") << "the title is the command's";
}

TEST(SearchDialogs, HistoriesAreKeptOnOkOnly) {
    ReplaceDialog d(nullptr, core::Language::German);
    d.setSearchText("Foo");
    d.setSearchTextHistory("a\r\nb\r\nfoo\r\nc");
    EXPECT_EQ(d.SearchText(), "Foo");  // filling the list keeps the text
    d.setReplaceTextHistory("r1");
    d.setReplaceText("");
    child<QPushButton>(d, "btnOK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // OK puts the searched text in front and drops the older entry that differs from it only in
    // letter case: "Foo" replaces "foo", while a, b and c keep their order.
    EXPECT_EQ(d.SearchTextHistory(), "Foo\r\na\r\nb\r\nc");
    EXPECT_EQ(d.SearchText(), "Foo");
    EXPECT_EQ(d.ReplaceTextHistory(), "r1");  // an empty replacement is not kept

    ReplaceDialog c(nullptr, core::Language::German);
    c.setSearchTextHistory("x");
    c.setSearchText("new");
    c.setReplaceText("also new");
    child<QPushButton>(c, "btnCancel")->click();
    EXPECT_EQ(c.result(), QDialog::Rejected);
    // Both boxes held new text when Cancel was clicked, yet the histories read back just as they
    // were loaded.
    EXPECT_EQ(c.SearchTextHistory(), "x");
    EXPECT_EQ(c.ReplaceTextHistory(), "");
}

TEST(SearchDialogs, ElevenEntriesReadBackAsTen) {
    SearchDialog d(nullptr, core::Language::English);
    d.setSearchTextHistory("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
    d.setSearchText("11");
    child<QPushButton>(d, "btnOK")->click();
    // The list itself grows to eleven entries on OK; the limit applies on reading back, where the
    // oldest entry, "10", falls off.
    EXPECT_EQ(child<QComboBox>(d, "cbSearchText")->count(), 11);
    EXPECT_EQ(d.SearchTextHistory(), "11\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
}

TEST(SearchDialogs, AccessorsAndKeys) {
    ReplaceDialog d(nullptr, core::Language::English);
    EXPECT_FALSE(d.SearchBackwards());
    d.setSearchBackwards(true);
    EXPECT_TRUE(child<QRadioButton>(d, "rgSearchDirectionBackward")->isChecked());
    d.setSearchWholeWords(true);
    EXPECT_TRUE(child<QCheckBox>(d, "cbSearchWholeWords")->isChecked());
    // Tab order: search text, replacement, the options, direction, OK, Cancel.
    QWidget* w = child(d, "cbSearchText");
    QStringList order;
    // The start widget is recorded first, then each step moves on before the inner loop skips
    // widgets that take no Tab focus or have no object name.
    for (int i = 0; i < 9; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->objectName().size()) w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order, QStringList({"cbSearchText", "cbReplaceText", "cbSearchCaseSensitive", "cbSearchWholeWords",
                                  "cbSearchFromCursor", "cbSearchSelectedOnly", "rgSearchDirectionForward",
                                  "rgSearchDirectionBackward", "btnOK"}));
    EXPECT_TRUE(child<QPushButton>(d, "btnOK")->isDefault());

    // Enter in the text box is OK, Esc is Cancel.
    d.show();
    // A widget gets the keyboard focus only while its window is the active one, so this comes
    // before setFocus.
    QApplication::setActiveWindow(&d);
    QLineEdit* edit = child<QComboBox>(d, "cbSearchText")->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, "abc");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.SearchTextHistory(), "abc");
    // OK has closed the dialog, so it is opened again for the Esc key.
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(ConfirmDialog, TextsAnswersAndPlacement) {
    ConfirmReplaceDialog d;
    const ScreenRect screen{0, 0, 1280, 1024};
    d.PrepareConfirmation({{0, 0, 800, 600}, 100, 100, 116, "int", core::Language::German, screen});
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Ersetzen bestätigen"));
    EXPECT_EQ(text(d, "lblConfirmation"), "\"int\" esetzen ?");
    EXPECT_EQ(text(d, "btnReplaceAll"), "Ja &zu allen");
    // The line spans 100 to 116, and the box goes 4 pixels under its lower edge: 116 + 4 = 120.
    EXPECT_EQ(d.pos(), QPoint(100, 120));
    // Not yet framed: the main window's frame counts, title bar included.
    const QMargins frame(1, 20, 1, 1);
    d.PrepareConfirmation({{0, 0, 800, 600}, 100, 500, 516, "a%sb", core::Language::English, screen, frame});
    // A percent sign in the searched text must appear as it stands and not act as a format
    // placeholder.
    EXPECT_EQ(text(d, "lblConfirmation"), "Replace this occurence of \"a%sb\"?");
    EXPECT_EQ(text(d, "btnCancel"), "&Cancel");
    // Above the line, the box's own height, the frame's 20 + 1 pixels and the gap of 4 are taken
    // off the line's top.
    EXPECT_EQ(d.pos().y(), 500 - 21 - d.height() - 4);
    // Under it would leave the screen: above it.
    d.PrepareConfirmation({{0, 500, 800, 1100}, 100, 600, 616, "x", core::Language::English, {0, 0, 1280, 700}, frame});
    // The line is near the top of its window, but the screen ends at 700, which leaves only 80
    // pixels below 620.
    EXPECT_EQ(d.pos().y(), 600 - 21 - d.height() - 4);
    EXPECT_TRUE(child<QPushButton>(d, "btnReplace")->isDefault());

    // One dialog object serves all rows, so each click must replace the result left by the
    // previous one.
    const struct { const char* button; int result; } answers[] = {{"btnReplace", ConfirmReplaceDialog::mrYes},
        {"btnSkip", ConfirmReplaceDialog::mrNo}, {"btnCancel", ConfirmReplaceDialog::mrCancel},
        {"btnReplaceAll", ConfirmReplaceDialog::mrYesToAll}};
    for (const auto& a : answers) {
        d.show();
        child<QPushButton>(d, a.button)->click();
        EXPECT_EQ(d.result(), a.result) << a.button;
    }
    // The last row left mrYesToAll behind, so mrCancel can only come from the Esc key.
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), ConfirmReplaceDialog::mrCancel);
    d.show();
    d.close();
    EXPECT_EQ(d.result(), ConfirmReplaceDialog::mrCancel);
}
