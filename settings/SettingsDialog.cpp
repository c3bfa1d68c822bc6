// The settings dialog's controls, their texts and the print options they hold.
#include "SettingsDialog.h"

#include "SettingsTexts.h"
#include "core/ErrorBoundary.h"
#include "core/Paths.h"
#include "core/Prompter.h"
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

// Builds the dialog at fixed coordinates and uses its text boxes and check boxes as the storage of
// the print options, converting between them and a PrintOptions value on request. attach must run
// before the dialog is shown or a button is used, because the handlers need the store, prompter
// and error boundary it sets up. Adding or removing a plug-in writes to the settings store first
// and then refills the list from there. Showing and the plug-in buttons run under guarded, while
// confirm catches errors itself so that it can stop before closing.
template <typename W>
W* place(W* w, const char* name, int x, int y, int width = -1, int height = -1) {
    w->setObjectName(QLatin1String(name));
    // A negative width, the default, sets only the position and leaves the size to the widget, as
    // for the two labels. Height is not tested, so a caller that gives a width must give a height
    // too.
    if (width < 0) w->move(x, y);
    else w->setGeometry(x, y, width, height);
    return w;
}

QStringList linesOf(const QPlainTextEdit* edit) {
    // Splitting an empty text still yields one empty string, so last() has an element to look at.
    // Only one empty entry is dropped: "a\n\n" gives "a" and an empty line.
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
    // Set before the controls are created; as children of the dialog they inherit it.
    setFont(small);
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFixedSize(473, 382);

    tabs = place(new QTabBar(this), "FlatTabControl1", 9, 11, 445, 24);
    tabs->addTab(QStringLiteral("Drucken"));
    tabs->addTab(QStringLiteral("Plugins"));

    printPage = place(new QWidget(this), "Panel1", 21, 41, 421, 274);
    headerLabel = place(new QLabel(printPage), "Label2", 4, 16);
    memoHeader = place(new QPlainTextEdit(printPage), "memoHeader", 55, 15, 353, 73);
    footerLabel = place(new QLabel(printPage), "Label3", 4, 100);
    memoFooter = place(new QPlainTextEdit(printPage), "memoFooter", 55, 99, 352, 73);
    cbPrintBlackAndWhite = place(new QCheckBox(printPage), "cbPrintBlackAndWhite", 57, 180, 172, 17);
    cbPrintLineNumbers = place(new QCheckBox(printPage), "cbPrintLineNumbers", 57, 197, 121, 17);
    cbUseHighlighter = place(new QCheckBox(printPage), "cbUseHighlighter", 261, 181, 160, 17);
    cbWordWrap = place(new QCheckBox(printPage), "cbWordWrap", 262, 198, 121, 17);
    btnHeaderFooterFont = place(new QPushButton(printPage), "btnHeaderFooterFont", 59, 232, 175, 25);
    btnHeaderFooterFont->setEnabled(false);

    pluginPage = place(new QWidget(this), "Panel2", 17, 40, 422, 276);
    // The first tab is current at the start, so this page begins hidden; an explicit hide also
    // keeps it hidden when the dialog itself is shown.
    pluginPage->hide();
    pluginList = place(new QListWidget(pluginPage), "ListBox1", 14, 21, 264, 233);
    removePluginButton = place(new QPushButton(pluginPage), "BitBtn3", 286, 22, 116, 25);
    addPluginButton = place(new QPushButton(pluginPage), "BitBtn4", 287, 58, 116, 25);

    cancelButton = place(new QPushButton(this), "BitBtn2", 242, 340, 92, 25);
    okButton = place(new QPushButton(QStringLiteral("OK"), this), "BitBtn1", 342, 340, 92, 25);
    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &SettingsDialog::cancel);
    // Qt does not support exceptions leaving a slot, so the work runs under guarded. The OK button
    // is connected directly, since confirm has its own catch.
    connect(removePluginButton, &QPushButton::clicked, this, [this] { guarded([this] { removePlugin(); }); });
    connect(addPluginButton, &QPushButton::clicked, this, [this] { guarded([this] { addPlugin(); }); });
    // Connected only after the tabs are added: adding the first tab already emits currentChanged,
    // at a time when the two pages do not exist yet.
    connect(tabs, &QTabBar::currentChanged, this, &SettingsDialog::tabChanged);

    // The designed print options, in force until the settings hold all six.
    setPrintOptions(printing::PrintOptions{});
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::attach(SettingsDialogHost host) {
    host_ = std::move(host);
    // Takes prompter and language from host_, as the argument has been moved from; both must be
    // non-null here.
    boundary_ = std::make_unique<core::ErrorBoundary>(*host_.prompter, *host_.language,
                                                      core::ErrorBoundary::SettingsFailures::Always);
    // The signal reports later changes only, so the language in force now is applied separately
    // below.
    connect(host_.language, &core::InterfaceLanguage::changed, this, &SettingsDialog::applyLanguage);
    applyLanguage(host_.language->current());
}

void SettingsDialog::applyLanguage(core::Language language) {
    const SettingsTexts& t = settingsTexts(language);
    tabs->setTabText(0, t.printTab);
    tabs->setTabText(1, t.pluginTab);
    cancelButton->setText(t.cancelButton);
    okButton->setText(t.okButton);
    headerLabel->setText(t.headerLabel);
    footerLabel->setText(t.footerLabel);
    cbPrintBlackAndWhite->setText(t.blackAndWhite);
    cbUseHighlighter->setText(t.useHighlighter);
    cbPrintLineNumbers->setText(t.printLineNumbers);
    cbWordWrap->setText(t.wordWrap);
    btnHeaderFooterFont->setText(t.headerFooterFont);
    removePluginButton->setText(t.removePlugin);
    addPluginButton->setText(t.addPlugin);
    platform::fitCaptions(this);
}

// Read afresh from the controls at each call, so it includes edits not confirmed with OK, even
// those left behind by Cancel.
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
// The reverse of linesOf: the lines a and b become "a\nb" and read back as the same two, and an
// empty list gives an empty box. One empty line at the end does not survive the round trip.
void SettingsDialog::setHeaderLines(const QStringList& lines) { memoHeader->setPlainText(lines.join(QLatin1Char('\n'))); }
void SettingsDialog::setFooterLines(const QStringList& lines) { memoFooter->setPlainText(lines.join(QLatin1Char('\n'))); }

// ---- showing and closing ------------------------------------------------------

void SettingsDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    tabs->setFocus();
    // Runs at each showing, so the list picks up registrations changed since the dialog was last
    // open.
    guarded([this] { aboutToShow(); });
}

void SettingsDialog::aboutToShow() { refillPluginList(); }

void SettingsDialog::refillPluginList() {
    // Cleared before the store is read: if reading throws, the list stays empty instead of showing
    // old entries.
    pluginList->clear();
    // Opening creates the key when it is missing.
    pluginList->addItems(plugins::registeredPlugins(*host_.store, host_.settingsKey));
}

// accept and reject both end here, and Esc and the title bar's close button arrive through reject,
// so closing runs for them all.
void SettingsDialog::done(int result) {
    closing();
    QDialog::done(result);
}

void SettingsDialog::closing() {}

void SettingsDialog::tabChanged() {
    // Asks the tab bar instead of taking the signal's index, so it can also be called directly.
    const bool print = tabs->currentIndex() == 0;
    printPage->setVisible(print);
    pluginPage->setVisible(!print);
}

// ---- the plug-in list ------------------------------------------------------------

void SettingsDialog::addPlugin() {
    // Chosen once, from the last entry in the list or else the home folder; afterwards the folder
    // is kept, even when that entry is removed.
    if (openFolder_.isEmpty())
        openFolder_ = pluginList->count() > 0 ? core::folderOf(pluginList->item(pluginList->count() - 1)->text())
                                            : QDir::homePath();
    const SettingsTexts& t = settingsTexts(host_.language->current());
    const std::optional<QString> picked = host_.prompter->chooseOpenFile(
        openFolder_, {{t.allFiles, {QStringLiteral("*.*")}}, {t.pluginFiles, {QStringLiteral("*.ini")}}});
    // A cancelled dialog gives no value: nothing is registered and the folder stays as it was.
    if (picked) {
        const QString path = core::LongPathOf(*picked);
        // Counted on from the list's length, past names that are taken
        // (values named by hand), so no registration is overwritten.
        plugins::addPlugin(*host_.store, host_.settingsKey, path, pluginList->count());
        // Reached only when the registration did not throw, so a failed one leaves the start
        // folder unchanged.
        openFolder_ = core::folderOf(path);
    }
    refillPluginList();
}

void SettingsDialog::removePlugin() {
    // The list keeps Qt's default single selection, so this holds one item at most.
    const QList<QListWidgetItem*> selected = pluginList->selectedItems();
    if (selected.isEmpty()) {
        host_.prompter->showPlain(settingsTexts(host_.language->current()).selectPluginFirst);
        return;
    }
    // Compared by row and not by text, so a path listed twice loses only the selected entry: a, b,
    // a with the last one selected leaves a, b.
    const int removed = pluginList->row(selected.first());
    QStringList remaining;
    for (int i = 0; i < pluginList->count(); ++i)
        if (i != removed) remaining << pluginList->item(i)->text();
    plugins::rewritePlugins(*host_.store, host_.settingsKey, remaining);
    refillPluginList();
}

// ---- OK and Cancel -----------------------------------------------------------------

void SettingsDialog::confirm() {
    // The order matters: the options are stored before the plug-ins are touched, and the old
    // plug-ins are removed before the registered ones are loaded. An error skips the steps after
    // it.
    try {
        host_.writeSettings();
        host_.removePlugins();
        host_.loadPlugins();
    } catch (const std::exception& e) {
        // The print options are stored, the strip holds what was built.
        boundary_->show(e);
        // Leaves without accept, which keeps the dialog open for another try or for Cancel.
        return;
    }
    accept();
}

void SettingsDialog::cancel() { reject(); }

void SettingsDialog::guarded(const std::function<void()>& handler) { boundary_->run(handler); }

}  // namespace settings
