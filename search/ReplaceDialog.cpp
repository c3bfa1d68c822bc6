// The replace dialog's second row and its history.
#include "ReplaceDialog.h"

#include "SearchTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace search {

namespace {
constexpr int kExtraHeight = 30;
}

ReplaceDialog::ReplaceDialog(QWidget* owner, const QString& languageCode)
    : SearchDialog(owner, QString(), kExtraHeight) {
    setObjectName(QStringLiteral("TextReplaceDialog"));
    setWindowTitle(designSearchDialogTexts().replaceTitle);
    Label2 = new QLabel(designSearchDialogTexts().label2, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 40, 86, 17);
    cbReplaceText = makeHistoryBox(this, "cbReplaceText");
    cbReplaceText->setGeometry(96, 38, 228, 21);
    Label2->setBuddy(cbReplaceText);
    setTabOrder(cbSearchText, cbReplaceText);
    setTabOrder(cbReplaceText, cbSearchCaseSensitive);
    // The captions are set once every control is there, as at creation.
    FormCreate(languageCode);
}

void ReplaceDialog::FormCloseQuery(int result, bool& CanClose) {
    SearchDialog::FormCloseQuery(result, CanClose);
    if (result == QDialog::Accepted) keepInHistory(cbReplaceText, ReplaceText());
}

QString ReplaceDialog::ReplaceText() const { return cbReplaceText->currentText(); }
void ReplaceDialog::setReplaceText(const QString& value) { cbReplaceText->setEditText(value); }
QString ReplaceDialog::ReplaceTextHistory() const { return historyOf(cbReplaceText); }
void ReplaceDialog::setReplaceTextHistory(const QString& value) { setHistoryOf(cbReplaceText, value); }

}  // namespace search
