// The settings dialog: print options and the list of plug-in files.
#pragma once

#include "PrintOptions.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWidget;

namespace app {
struct LanguageTexts;
}

namespace settings {

// The settings dialog (print options and plug-ins); created at start-up and
// kept for the whole run, since its controls hold the print options.
class TForm2 : public QDialog, public PrintOptionHolder {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // The captions of the interface language.
    void applyTexts(const app::LanguageTexts& t);

    // The controls hold the print options for the run.
    PrintOptions printOptions() const override;
    void setPrintOptions(const PrintOptions& options) override;

    // The header and footer as lines.
    QStringList headerLines() const;
    QStringList footerLines() const;
    void setHeaderLines(const QStringList& lines);
    void setFooterLines(const QStringList& lines);

    QTabBar* FlatTabControl1;
    QWidget* Panel1;
    QLabel* Label2;
    QPlainTextEdit* memoHeader;
    QLabel* Label3;
    QPlainTextEdit* memoFooter;
    QCheckBox* cbPrintBlackAndWhite;
    QCheckBox* cbPrintLineNumbers;
    QCheckBox* cbUseHighlighter;
    QCheckBox* cbWordWrap;
    QPushButton* btnHeaderFooterFont;
    QWidget* Panel2;
    QListWidget* ListBox1;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;
};

}  // namespace settings
