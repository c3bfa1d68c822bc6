// The search dialog's controls, captions by language and history keeping.
#include "SearchDialog.h"

#include "platform/widgets/FitCaptions.h"

#include "SearchHistory.h"
#include "SearchTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace search {

namespace {
// Builds the search dialog at fixed pixel positions and gives its options, text and history out
// through getters and setters. The constructor places the controls with the design texts, then
// applyLanguage replaces the captions; a derived dialog asks for extraHeight, adds its row and
// calls applyLanguage again. OK and Cancel both reach done, which asks mayClose. An accepted text
// enters the box's list there, so the history read after closing already holds it.
constexpr int kClientWidth = 332;
constexpr int kClientHeight = 180;

// Returns the widget with its own type, so creating, naming and assigning fit in one expression.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
}  // namespace

SearchDialog::SearchDialog(QWidget* owner, core::Language language)
    : SearchDialog(owner, language, 0) {}

SearchDialog::SearchDialog(QWidget* owner, core::Language language, int extraHeight) : QDialog(owner) {
    setObjectName(QStringLiteral("TextSearchDialog"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(kClientWidth, kClientHeight + extraHeight);
    const SearchDialogTexts& t = designSearchDialogTexts();
    setWindowTitle(t.searchTitle);

    searchLabel = named(new QLabel(t.label1, this), "Label1");
    searchLabel->setGeometry(8, 10, 86, 17);
    cbSearchText = makeHistoryBox(this, "cbSearchText");
    cbSearchText->setGeometry(96, 8, 228, 21);
    searchLabel->setBuddy(cbSearchText);

    // Moves both groups down by the extra row: they start at 40 in the search dialog and at 70
    // when a derived dialog asks for 30.
    const int y = 40 + extraHeight;
    gbSearchOptions = named(new QGroupBox(t.options, this), "gbSearchOptions");
    gbSearchOptions->setGeometry(8, y, 154, 109);
    cbSearchCaseSensitive = named(new QCheckBox(t.caseSensitive, gbSearchOptions), "cbSearchCaseSensitive");
    cbSearchWholeWords = named(new QCheckBox(t.wholeWords, gbSearchOptions), "cbSearchWholeWords");
    cbSearchFromCursor = named(new QCheckBox(t.fromCursor, gbSearchOptions), "cbSearchFromCursor");
    cbSearchSelectedOnly = named(new QCheckBox(t.selectedOnly, gbSearchOptions), "cbSearchSelectedOnly");
    int row = 0;
    // One box every 21 pixels, at 20, 41, 62 and 83; the last ends at 100, inside the group's
    // height of 109.
    for (QCheckBox* box : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly})
        box->setGeometry(8, 20 + 21 * row++, 142, 17);

    rgSearchDirection = named(new QGroupBox(t.direction, this), "rgSearchDirection");
    rgSearchDirection->setGeometry(170, y, 154, 65);
    rbForward = named(new QRadioButton(t.forward, rgSearchDirection), "rgSearchDirectionForward");
    rbBackward = named(new QRadioButton(t.backward, rgSearchDirection), "rgSearchDirectionBackward");
    rbForward->setGeometry(8, 18, 138, 17);
    rbBackward->setGeometry(8, 40, 138, 17);
    rbForward->setChecked(true);

    btnOK = named(new QPushButton(t.ok, this), "btnOK");
    btnCancel = named(new QPushButton(t.cancel, this), "btnCancel");
    // Counted from the right edge: a margin of 8, two buttons of 75 and a gap of 6 put OK at 168
    // and Cancel at 249. height() already includes extraHeight, as the size was fixed above, so
    // the buttons stand at 149, or at 179 with 30 more.
    btnOK->setGeometry(kClientWidth - 8 - 75 - 6 - 75, height() - 8 - 23, 75, 23);
    btnCancel->setGeometry(kClientWidth - 8 - 75, height() - 8 - 23, 75, 23);
    // Enter in the dialog then presses OK.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The replace dialog's second box takes its place after the first.
    setTabOrder(cbSearchText, cbSearchCaseSensitive);
    setTabOrder(cbSearchCaseSensitive, cbSearchWholeWords);
    setTabOrder(cbSearchWholeWords, cbSearchFromCursor);
    setTabOrder(cbSearchFromCursor, cbSearchSelectedOnly);
    setTabOrder(cbSearchSelectedOnly, rbForward);
    setTabOrder(rbForward, rbBackward);
    setTabOrder(rbBackward, btnOK);
    setTabOrder(btnOK, btnCancel);
    cbSearchText->setFocus();

    applyLanguage(language);
}

QComboBox* SearchDialog::makeHistoryBox(QWidget* parent, const char* name) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    // The history is kept by the close query; completion would change the
    // letter case of what is typed.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(kHistoryLength + 1);
    return box;
}

void SearchDialog::applyLanguage(core::Language language) {
    const SearchDialogTexts* t = &searchDialogTexts(language);
    searchLabel->setText(t->label1);
    // Only the replace dialog has a second label.
    if (auto* label2 = findChild<QLabel*>(QStringLiteral("Label2"))) label2->setText(t->label2);
    gbSearchOptions->setTitle(t->options);
    cbSearchCaseSensitive->setText(t->caseSensitive);
    cbSearchWholeWords->setText(t->wholeWords);
    cbSearchFromCursor->setText(t->fromCursor);
    cbSearchSelectedOnly->setText(t->selectedOnly);
    rgSearchDirection->setTitle(t->direction);
    rbForward->setText(t->forward);
    rbBackward->setText(t->backward);
    btnOK->setText(t->ok);
    btnCancel->setText(t->cancel);
    platform::fitCaptions(this);
}

// QDialog's accept and reject both call done, so one check covers the buttons and Escape. If an
// override of mayClose sets canClose to false, the dialog stays open.
void SearchDialog::done(int result) {
    bool canClose = true;
    mayClose(result, canClose);
    if (canClose) QDialog::done(result);
}

// Leaves the flag untouched, so this class lets every close through. An override has to call it,
// or the search text is not kept.
void SearchDialog::mayClose(int result, bool&) {
    if (result == QDialog::Accepted) keepInHistory(cbSearchText, SearchText());
}

// Copies the entries out of the box, lets rememberInHistory work the text in and fills the box
// again. An empty text is left out.
void SearchDialog::keepInHistory(QComboBox* box, const QString& text) {
    if (text.isEmpty()) return;
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    rememberInHistory(entries, text);
    box->clear();
    box->addItems(entries);
    // Rebuilding disturbs the edit text: clear empties it, and the first entry added to an empty
    // box becomes current. Without this line SearchText could return another entry after closing.
    box->setEditText(text);
}

// Reads the list alone, not the edit field, so a text typed and then cancelled does not get into
// the history.
QString SearchDialog::historyOf(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    return historyText(entries);
}

void SearchDialog::setHistoryOf(QComboBox* box, const QString& text) {
    // Filling the list must not change the edit text.
    const QString edit = box->currentText();
    box->clear();
    // Takes the form that historyOf returns, so a stored history can be loaded again.
    box->addItems(historyEntries(text));
    box->setEditText(edit);
}

bool SearchDialog::SearchBackwards() const { return rbBackward->isChecked(); }
// Checks one button of the pair; as both have the same parent, Qt unchecks the other.
void SearchDialog::setSearchBackwards(bool value) { (value ? rbBackward : rbForward)->setChecked(true); }
bool SearchDialog::SearchCaseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void SearchDialog::setSearchCaseSensitive(bool value) { cbSearchCaseSensitive->setChecked(value); }
bool SearchDialog::SearchWholeWords() const { return cbSearchWholeWords->isChecked(); }
void SearchDialog::setSearchWholeWords(bool value) { cbSearchWholeWords->setChecked(value); }
bool SearchDialog::SearchFromCursor() const { return cbSearchFromCursor->isChecked(); }
void SearchDialog::setSearchFromCursor(bool value) { cbSearchFromCursor->setChecked(value); }
bool SearchDialog::SearchSelectedOnly() const { return cbSearchSelectedOnly->isChecked(); }
void SearchDialog::setSearchSelectedOnly(bool value) { cbSearchSelectedOnly->setChecked(value); }
QString SearchDialog::SearchText() const { return cbSearchText->currentText(); }
// The box is editable, so the text need not be an entry of its list.
void SearchDialog::setSearchText(const QString& value) { cbSearchText->setEditText(value); }
QString SearchDialog::SearchTextHistory() const { return historyOf(cbSearchText); }
void SearchDialog::setSearchTextHistory(const QString& value) { setHistoryOf(cbSearchText, value); }

}  // namespace search
