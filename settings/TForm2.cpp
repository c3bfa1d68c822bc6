// The settings dialog's controls, their texts and the print options they hold.
#include "TForm2.h"

#include "app/Texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

namespace settings {

namespace {
// Lays out the dialog at fixed coordinates and lets its text boxes and check boxes hold the print
// options for as long as it exists. The constructor creates the controls, connects Cancel and the
// tab bar, and fills in the default options; setPrintOptions replaces them later and printOptions
// reads them back. The captions arrive separately through applyTexts, which can be called again
// for another language.
template <typename W>
W* place(W* w, const char* name, int x, int y, int width = -1, int height = -1) {
    w->setObjectName(QLatin1String(name));
    // Without a width only the position is set and the widget keeps its own size; a width needs a
    // height with it, as height is not tested.
    if (width < 0) w->move(x, y);
    else w->setGeometry(x, y, width, height);
    return w;
}

QStringList linesOf(const QPlainTextEdit* edit) {
    // An empty text splits into one empty string, so last() is valid. "a\nb\n" splits into a, b
    // and an empty string, and gives a and b.
    QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
    // An empty box holds no lines; a final line break adds none.
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}
}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFixedSize(473, 382);

    FlatTabControl1 = place(new QTabBar(this), "FlatTabControl1", 9, 11, 445, 24);
    FlatTabControl1->addTab(QStringLiteral("Drucken"));
    FlatTabControl1->addTab(QStringLiteral("Plugins"));

    Panel1 = place(new QWidget(this), "Panel1", 21, 41, 421, 274);
    Label2 = place(new QLabel(Panel1), "Label2", 4, 16);
    memoHeader = place(new QPlainTextEdit(Panel1), "memoHeader", 55, 15, 353, 73);
    Label3 = place(new QLabel(Panel1), "Label3", 4, 100);
    memoFooter = place(new QPlainTextEdit(Panel1), "memoFooter", 55, 99, 352, 73);
    cbPrintBlackAndWhite = place(new QCheckBox(Panel1), "cbPrintBlackAndWhite", 57, 180, 172, 17);
    cbPrintLineNumbers = place(new QCheckBox(Panel1), "cbPrintLineNumbers", 57, 197, 121, 17);
    cbUseHighlighter = place(new QCheckBox(Panel1), "cbUseHighlighter", 261, 181, 160, 17);
    cbWordWrap = place(new QCheckBox(Panel1), "cbWordWrap", 262, 198, 121, 17);
    btnHeaderFooterFont = place(new QPushButton(Panel1), "btnHeaderFooterFont", 59, 232, 175, 25);
    btnHeaderFooterFont->setEnabled(false);

    Panel2 = place(new QWidget(this), "Panel2", 17, 40, 422, 276);
    // Matches the first tab, which is current from the start; the handler below runs only when the
    // tab changes.
    Panel2->hide();
    ListBox1 = place(new QListWidget(Panel2), "ListBox1", 14, 21, 264, 233);
    BitBtn3 = place(new QPushButton(Panel2), "BitBtn3", 286, 22, 116, 25);
    BitBtn4 = place(new QPushButton(Panel2), "BitBtn4", 287, 58, 116, 25);

    BitBtn2 = place(new QPushButton(this), "BitBtn2", 242, 340, 92, 25);
    BitBtn1 = place(new QPushButton(QStringLiteral("OK"), this), "BitBtn1", 342, 340, 92, 25);
    // Closes without resetting the controls, so edits made before Cancel stay in them.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after both panels exist, because adding the first tab emits currentChanged too.
    connect(FlatTabControl1, &QTabBar::currentChanged, this, [this](int tab) {
        Panel1->setVisible(tab == 0);
        Panel2->setVisible(tab != 0);
    });

    // The designed print options, in force until the settings hold all six.
    setPrintOptions(PrintOptions{});
}

// Replaces captions only, so it leaves the print options and the current tab alone.
void TForm2::applyTexts(const app::LanguageTexts& t) {
    FlatTabControl1->setTabText(0, t.printTab);
    FlatTabControl1->setTabText(1, t.pluginTab);
    BitBtn2->setText(t.cancelButton);
    BitBtn1->setText(t.okButton);
    Label2->setText(t.headerLabel);
    Label3->setText(t.footerLabel);
    cbPrintBlackAndWhite->setText(t.blackAndWhite);
    cbUseHighlighter->setText(t.useHighlighter);
    cbPrintLineNumbers->setText(t.printLineNumbers);
    cbWordWrap->setText(t.wordWrap);
    btnHeaderFooterFont->setText(t.headerFooterFont);
    BitBtn3->setText(t.removePlugin);
    BitBtn4->setText(t.addPlugin);
}

// Collects the present state of the controls at each call; no second copy is kept that could
// differ from what the dialog shows.
PrintOptions TForm2::printOptions() const {
    PrintOptions o;
    o.header = headerLines();
    o.footer = footerLines();
    o.blackAndWhite = cbPrintBlackAndWhite->isChecked();
    o.useHighlighter = cbUseHighlighter->isChecked();
    o.lineNumbers = cbPrintLineNumbers->isChecked();
    o.wordWrap = cbWordWrap->isChecked();
    return o;
}

void TForm2::setPrintOptions(const PrintOptions& o) {
    setHeaderLines(o.header);
    setFooterLines(o.footer);
    cbPrintBlackAndWhite->setChecked(o.blackAndWhite);
    cbUseHighlighter->setChecked(o.useHighlighter);
    cbPrintLineNumbers->setChecked(o.lineNumbers);
    cbWordWrap->setChecked(o.wordWrap);
}

QStringList TForm2::headerLines() const { return linesOf(memoHeader); }
QStringList TForm2::footerLines() const { return linesOf(memoFooter); }
// Joins with the line break that linesOf splits at, so lines read back as they were set, except
// that one empty line at the end is dropped.
void TForm2::setHeaderLines(const QStringList& lines) { memoHeader->setPlainText(lines.join(QLatin1Char('\n'))); }
void TForm2::setFooterLines(const QStringList& lines) { memoFooter->setPlainText(lines.join(QLatin1Char('\n'))); }

}  // namespace settings
