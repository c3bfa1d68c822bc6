// The settings dialog's controls, their texts and the print options they hold.
#include "SettingsDialog.h"

#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Texts.h"
#include "platform/widgets/FitCaptions.h"
#include "plugins/PluginRegistry.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

namespace settings {

namespace {

// The texts only this dialog shows.
struct DialogTexts {
    QString selectPluginFirst;
    QString allFiles;
    QString pluginFiles;
};

const DialogTexts& dialogTexts(const QString& code) {
    static const DialogTexts german{QStringLiteral("Bitte zuerst ein Plugin in der Liste auswählen."),
                                    QStringLiteral("Alle Dateien"), QStringLiteral("Plugins")};
    static const DialogTexts english{QStringLiteral("Please select a plugin in the list first."),
                                     QStringLiteral("All files"), QStringLiteral("Plugins")};
    return code == QLatin1String("US") ? english : german;
}

template <typename W>
W* place(W* w, const char* name, int x, int y, int width = -1, int height = -1) {
    w->setObjectName(QLatin1String(name));
    if (width < 0) w->move(x, y);
    else w->setGeometry(x, y, width, height);
    return w;
}

QStringList linesOf(const QPlainTextEdit* edit) {
    QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
    // An empty box holds no lines; a final line break adds none.
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}
}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    // The designed sizes were made for a small 8-point sans font; the
    // desktop's larger default would cut the captions.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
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
    Panel2->hide();
    ListBox1 = place(new QListWidget(Panel2), "ListBox1", 14, 21, 264, 233);
    BitBtn3 = place(new QPushButton(Panel2), "BitBtn3", 286, 22, 116, 25);
    BitBtn4 = place(new QPushButton(Panel2), "BitBtn4", 287, 58, 116, 25);

    BitBtn2 = place(new QPushButton(this), "BitBtn2", 242, 340, 92, 25);
    BitBtn1 = place(new QPushButton(QStringLiteral("OK"), this), "BitBtn1", 342, 340, 92, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &SettingsDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &SettingsDialog::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn3Click(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn4Click(); }); });
    connect(FlatTabControl1, &QTabBar::currentChanged, this, &SettingsDialog::FlatTabControl1TabChanged);

    // The designed print options, in force until the settings hold all six.
    setPrintOptions(printing::PrintOptions{});
}

void SettingsDialog::attach(SettingsDialogHost host) { host_ = std::move(host); }

void SettingsDialog::applyTexts(const core::LanguageTexts& t) {
    languageCode_ = t.code;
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
    platform::fitCaptions(this);
}

printing::PrintOptions SettingsDialog::printOptions() const {
    printing::PrintOptions o;
    o.header = headerLines();
    o.footer = footerLines();
    o.blackAndWhite = cbPrintBlackAndWhite->isChecked();
    o.useHighlighter = cbUseHighlighter->isChecked();
    o.lineNumbers = cbPrintLineNumbers->isChecked();
    o.wordWrap = cbWordWrap->isChecked();
    return o;
}

void SettingsDialog::setPrintOptions(const printing::PrintOptions& o) {
    setHeaderLines(o.header);
    setFooterLines(o.footer);
    cbPrintBlackAndWhite->setChecked(o.blackAndWhite);
    cbUseHighlighter->setChecked(o.useHighlighter);
    cbPrintLineNumbers->setChecked(o.lineNumbers);
    cbWordWrap->setChecked(o.wordWrap);
}

QStringList SettingsDialog::headerLines() const { return linesOf(memoHeader); }
QStringList SettingsDialog::footerLines() const { return linesOf(memoFooter); }
void SettingsDialog::setHeaderLines(const QStringList& lines) { memoHeader->setPlainText(lines.join(QLatin1Char('\n'))); }
void SettingsDialog::setFooterLines(const QStringList& lines) { memoFooter->setPlainText(lines.join(QLatin1Char('\n'))); }

// ---- showing and closing ------------------------------------------------------

void SettingsDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FlatTabControl1->setFocus();
    guarded([this] { FormShow(); });
}

void SettingsDialog::FormShow() { GetPlugins(); }

void SettingsDialog::GetPlugins() {
    ListBox1->clear();
    // Opening creates the key when it is missing.
    ListBox1->addItems(plugins::registeredPlugins(*host_.store, host_.settingsKey));
}

void SettingsDialog::done(int result) {
    FormClose();
    QDialog::done(result);
}

void SettingsDialog::FormClose() {}

void SettingsDialog::FlatTabControl1TabChanged() {
    const bool print = FlatTabControl1->currentIndex() == 0;
    Panel1->setVisible(print);
    Panel2->setVisible(!print);
}

// ---- the plug-in list ------------------------------------------------------------

void SettingsDialog::BitBtn4Click() {
    if (openFolder_.isEmpty())
        openFolder_ = ListBox1->count() > 0 ? core::folderOf(ListBox1->item(ListBox1->count() - 1)->text())
                                            : QDir::homePath();
    const DialogTexts& t = dialogTexts(languageCode_);
    const std::optional<QString> picked = host_.prompter->chooseOpenFile(
        openFolder_, {{t.allFiles, {QStringLiteral("*.*")}}, {t.pluginFiles, {QStringLiteral("*.ini")}}});
    if (picked) {
        const QString path = core::LongPathOf(*picked);
        // Counted on from the list's length, past names that are taken
        // (values named by hand), so no registration is overwritten.
        plugins::addPlugin(*host_.store, host_.settingsKey, path, ListBox1->count());
        openFolder_ = core::folderOf(path);
    }
    GetPlugins();
}

void SettingsDialog::BitBtn3Click() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) {
        host_.prompter->showPlain(dialogTexts(languageCode_).selectPluginFirst);
        return;
    }
    const int removed = ListBox1->row(selected.first());
    QStringList remaining;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (i != removed) remaining << ListBox1->item(i)->text();
    plugins::rewritePlugins(*host_.store, host_.settingsKey, remaining);
    GetPlugins();
}

// ---- OK and Cancel -----------------------------------------------------------------

void SettingsDialog::BitBtn1Click() {
    try {
        host_.WriteReg();
        host_.KillPlugins();
        host_.LoadPlugins();
    } catch (const std::exception& e) {
        // The print options are stored, the strip holds what was built.
        showError(e);
        return;
    }
    accept();
}

void SettingsDialog::BitBtn2Click() { reject(); }

// ---- errors --------------------------------------------------------------------------

void SettingsDialog::showError(const std::exception& e) {
    const core::LanguageTexts* t = core::languageTexts(languageCode_);
    host_.prompter->showError(core::errorText(e, t ? *t : *core::languageTexts(QStringLiteral("DE"))));
}

void SettingsDialog::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showError(e);
    }
}

}  // namespace settings
