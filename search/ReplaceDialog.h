// The replace dialog: the search dialog with a replacement text and its history.
#pragma once

#include "SearchDialog.h"

namespace search {

class ReplaceDialog : public SearchDialog {
    Q_OBJECT
public:
    ReplaceDialog(QWidget* owner, const QString& languageCode);

    QString ReplaceText() const;
    void setReplaceText(const QString& value);
    QString ReplaceTextHistory() const;
    void setReplaceTextHistory(const QString& value);

protected:
    void FormCloseQuery(int result, bool& CanClose) override;

private:
    QLabel* Label2;
    QComboBox* cbReplaceText;
};

}  // namespace search
