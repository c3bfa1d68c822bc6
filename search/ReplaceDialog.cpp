// The replace dialog's second row and its history.
#include "ReplaceDialog.h"

#include "SearchTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace search {

namespace {
// Extends the search dialog by a second row, a label and an editable box for the replacement text,
// in the 30 pixels the base constructor leaves free above its option groups. The base class builds
// the box and converts its history; mayClose adds the replacement text after the base has kept the
// search text.
constexpr int kExtraHeight = 30;
}

ReplaceDialog::ReplaceDialog(QWidget* owner, core::Language language)
    : SearchDialog(owner, language, kExtraHeight) {
    setObjectName(QStringLiteral("TextReplaceDialog"));
    setWindowTitle(designSearchDialogTexts().replaceTitle);
    replaceLabel = new QLabel(designSearchDialogTexts().label2, this);
    // The base's applyLanguage finds this label by its object name, so both strings must stay
    // equal.
    replaceLabel->setObjectName(QStringLiteral("Label2"));
    replaceLabel->setGeometry(8, 40, 86, 17);
    cbReplaceText = makeHistoryBox(this, "cbReplaceText");
    cbReplaceText->setGeometry(96, 38, 228, 21);
    replaceLabel->setBuddy(cbReplaceText);
    setTabOrder(cbSearchText, cbReplaceText);
    // Splits the base's step from the first box to the case option, so Tab visits the replacement
    // box between them.
    setTabOrder(cbReplaceText, cbSearchCaseSensitive);
    // The captions are set once every control is there, as at creation.
    applyLanguage(language);
}

void ReplaceDialog::mayClose(int result, bool& CanClose) {
    SearchDialog::mayClose(result, CanClose);
    // Cancel leaves the list as it was, and keepInHistory passes over an empty replacement.
    if (result == QDialog::Accepted) keepInHistory(cbReplaceText, ReplaceText());
}

QString ReplaceDialog::ReplaceText() const { return cbReplaceText->currentText(); }
void ReplaceDialog::setReplaceText(const QString& value) { cbReplaceText->setEditText(value); }
QString ReplaceDialog::ReplaceTextHistory() const { return historyOf(cbReplaceText); }
void ReplaceDialog::setReplaceTextHistory(const QString& value) { setHistoryOf(cbReplaceText, value); }

}  // namespace search
