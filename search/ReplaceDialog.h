// The replace dialog: the search dialog with a replacement text and its history.
#pragma once

#include "SearchDialog.h"
#include "core/Language.h"

namespace search {

class ReplaceDialog : public SearchDialog {
    Q_OBJECT
public:
    ReplaceDialog(QWidget* owner, core::Language language);

    QString ReplaceText() const;
    void setReplaceText(const QString& value);
    QString ReplaceTextHistory() const;
    void setReplaceTextHistory(const QString& value);

protected:
    void mayClose(int result, bool& CanClose) override;

private:
    QLabel* replaceLabel;
    QComboBox* cbReplaceText;
};

}  // namespace search
