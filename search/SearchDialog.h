// The search dialog: the text to find, its history and the search options.
#pragma once

#include "core/Language.h"

#include <QDialog>

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace search {

// Created for one use, loaded by the command, shown modally, read back.
// Closing with OK keeps the texts used in the histories (mayClose).
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    // Captions in the language.
    SearchDialog(QWidget* owner, core::Language language);

    bool SearchBackwards() const;
    void setSearchBackwards(bool value);
    bool SearchCaseSensitive() const;
    void setSearchCaseSensitive(bool value);
    bool SearchWholeWords() const;
    void setSearchWholeWords(bool value);
    bool SearchFromCursor() const;
    void setSearchFromCursor(bool value);
    bool SearchSelectedOnly() const;
    void setSearchSelectedOnly(bool value);
    QString SearchText() const;
    void setSearchText(const QString& value);
    // Entries joined with CR LF, newest first, at most ten.
    QString SearchTextHistory() const;
    void setSearchTextHistory(const QString& value);

    // Runs the close query before closing, whatever closes the dialog.
    void done(int result) override;

protected:
    // The replace dialog's constructor: one more row before the options.
    SearchDialog(QWidget* owner, core::Language language, int extraHeight);
    void applyLanguage(core::Language language);
    virtual void mayClose(int result, bool& CanClose);

    static QString historyOf(const QComboBox* box);
    static void setHistoryOf(QComboBox* box, const QString& text);
    // Keeps text first in box's list (result OK and a text only).
    static void keepInHistory(QComboBox* box, const QString& text);
    static QComboBox* makeHistoryBox(QWidget* parent, const char* name);

    QLabel* searchLabel;
    QComboBox* cbSearchText;
    QGroupBox* gbSearchOptions;
    QCheckBox* cbSearchCaseSensitive;
    QCheckBox* cbSearchWholeWords;
    QCheckBox* cbSearchFromCursor;
    QCheckBox* cbSearchSelectedOnly;
    QGroupBox* rgSearchDirection;
    QRadioButton* rbForward;
    QRadioButton* rbBackward;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

}  // namespace search
