// Layout and handlers of the execute-settings dialog.
#include "ExecuteSettingsDialog.h"

#include "platform/widgets/FitCaptions.h"

#include "ExecuteSettings.h"
#include "ExecuteTexts.h"
#include "core/Prompter.h"
#include "core/ErrorTexts.h"
#include "core/Format.h"
#include "core/InterfaceLanguage.h"
#include "platform/ini/IniFile.h"
#include "platform/textfile/FileError.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace execute {

namespace {

// Builds a modal dialog of fixed size and edits one section of execute.ini with it. showModal
// keeps the path and the highlighter code and runs exec(); the show event then centres the window
// and has loadSection fill the controls. The OK button leads to storeAndClose, which accepts only
// once the write went through. Errors are shown only when prompter_ is set, in the wording of
// language_, which changes together with the captions. The helper here names and places a widget;
// without a width the widget takes its own preferred size.
template <typename W>
W* named(W* w, const char* name, int x, int y, int width = -1, int height = -1) {
    w->setObjectName(QLatin1String(name));
    if (width < 0) {
        w->adjustSize();
        w->move(x, y);
    } else {
        w->setGeometry(x, y, width, height);
    }
    return w;
}

QFrame* bevel(QWidget* parent, const char* name, int x, int y) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return named(line, name, x, y, 479, 1);
}

}  // namespace

QString ExecuteSettingsDialog::helpText() {
    // Linux has no short names: the _D forms give the same as the _W forms.
    const QString full = QStringLiteral("/home/ann/My Scripts/Test it.php");
    const struct {
        const char* name;
        QString example;
    } rows[] = {
        {"%FULLFILENAME_W%", full},
        {"%FILENAME_W%", QStringLiteral("Test it.php")},
        {"%FILENAME_P_W%", QStringLiteral("Test it")},
        {"%FILEPATH_W%", QStringLiteral("/home/ann/My Scripts")},
        {nullptr, {}},
        {"%FULLFILENAME_D%", full},
        {"%FILENAME_D%", QStringLiteral("Test it.php")},
        {"%FILENAME_P_D%", QStringLiteral("Test it")},
        {"%FILEPATH_D%", QStringLiteral("/home/ann/My Scripts")},
    };
    QStringList lines;
    for (const auto& row : rows) {
        // The row without a name stands for the blank line between the _W and the _D group.
        if (!row.name) {
            lines << QString();
            continue;
        }
        // Padding to 19 columns lines up the arrows in the fixed-width font: the longest name,
        // %FULLFILENAME_W%, has 16 characters and gets 3 blanks, %FILENAME_W% has 12 and gets 7.
        QString line = QString::fromLatin1(row.name).leftJustified(19, QLatin1Char(' '));
        line += QStringLiteral("--> \"") + row.example + QLatin1Char('"');
        if (qstrcmp(row.name, "%FULLFILENAME_D%") == 0) line += QLatin1Char(' ');
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

ExecuteSettingsDialog::ExecuteSettingsDialog(core::Prompter* prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
    setObjectName(QStringLiteral("Form4"));
    setModal(true);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    // 510 x 398 outside, with the frame the window manager adds.
    setFixedSize(502, 371);

    constantsLabel = named(new QLabel(QStringLiteral("Konstanten:"), this), "Label2", 18, 17);
    placeholderHelp = named(new QPlainTextEdit(this), "Memo1", 17, 39, 456, 131);
    placeholderHelp->setFrameShape(QFrame::NoFrame);
    placeholderHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette face = placeholderHelp->palette();
    // Filling the text area with the button colour lets the help blend into the dialog instead of
    // looking like an input field.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    placeholderHelp->setPalette(face);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Where Courier New is not installed, the system's fixed-width family keeps the columns
    // aligned.
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    fixed.setPixelSize(11);
    placeholderHelp->setFont(fixed);
    placeholderHelp->setPlainText(helpText());
    upperRule = bevel(this, "Bevel1", 11, 186);
    commandLabel = named(new QLabel(QStringLiteral("Befehl:"), this), "Label1", 16, 207);
    commandEdit = named(new QLineEdit(this), "Edit1", 16, 228, 476, 19);
    lowerRule = bevel(this, "Bevel2", 12, 272);
    saveFirstBox = named(new QCheckBox(QStringLiteral("Vor dem Ausführen Datei speichern"), this), "CheckBox1", 18, 288,
                      214, 17);
    showOutputBox = named(new QCheckBox(QStringLiteral("Nach dem ausführen Dosausgabe anzeigen"), this), "CheckBox2", 231,
                      287, 251, 17);
    // The designed width was made for a narrower font; its caption must not be cut off.
    showOutputBox->resize(std::clamp(showOutputBox->sizeHint().width(), 251, width() - 231 - 4), 17);
    okButton = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this),
                    "BitBtn1", 200, 331, 73, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &ExecuteSettingsDialog::storeAndClose);
    // The chain begins at the box that showEvent focuses and reaches the command field last.
    setTabOrder(saveFirstBox, showOutputBox);
    setTabOrder(showOutputBox, okButton);
    setTabOrder(okButton, placeholderHelp);
    setTabOrder(placeholderHelp, commandEdit);
}

void ExecuteSettingsDialog::attach(core::Prompter* prompter, const core::InterfaceLanguage* language) {
    prompter_ = prompter;
    // Without a language the captions set in the constructor stay.
    if (!language) return;
    connect(language, &core::InterfaceLanguage::changed, this, &ExecuteSettingsDialog::applyLanguage);
    // The signal reports later changes only, so the current language is applied once by hand.
    applyLanguage(language->current());
}

void ExecuteSettingsDialog::applyLanguage(core::Language language) {
    language_ = language;
    const ExecuteTexts& texts = executeTexts(language);
    commandLabel->setText(texts.commandLabel);
    // A label placed by its size hint does not grow with a new text; it has to be measured again.
    commandLabel->adjustSize();
    constantsLabel->setText(texts.constantsLabel);
    constantsLabel->adjustSize();
    saveFirstBox->setText(texts.saveBeforeExecuting);
    platform::fitCaptions(this);
}

void ExecuteSettingsDialog::showModal(const QString& caption, const QString& iniPath, const QString& code) {
    setWindowTitle(caption);
    // Both fields must be set before exec(), because the show event it causes already loads the
    // section from them.
    iniPath_ = iniPath;
    code_ = code;
    exec();
}

void ExecuteSettingsDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimising. Loading
    // again then would overwrite what the user has typed.
    if (e->spontaneous()) return;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    loadSection();
    saveFirstBox->setFocus();
}

void ExecuteSettingsDialog::loadSection() {
    const ExecuteSettings ini(iniPath_);
    try {
        commandEdit->setText(ini.command(code_));
        saveFirstBox->setChecked(ini.flag(code_, QStringLiteral("save"), true));
        showOutputBox->setChecked(ini.flag(code_, QStringLiteral("dos"), true));
    } catch (const platform::FileError& e) {
        // A file that may not be read (a FIFO, a huge one) cannot be edited either.
        if (prompter_) prompter_->showError(core::errorText(e, language_));
        // This runs inside the show event, before exec() has entered its event loop. The queued
        // call rejects once that loop runs; a direct one would come too early to end it.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void ExecuteSettingsDialog::storeAndClose() {
    try {
        ExecuteSettings(iniPath_).store(code_, commandEdit->text(), saveFirstBox->isChecked(), showOutputBox->isChecked());
    } catch (const platform::IniWriteError& e) {
        if (prompter_) prompter_->showError(core::formatS(executeTexts(language_).writeError, e.path()));
        // Returning before accept() keeps the dialog open with the user's input. Keys written
        // before the failure stay changed, so the section can hold the new command beside the old
        // flags until OK succeeds.
        return;
    } catch (const platform::FileError& e) {
        if (prompter_) prompter_->showError(core::errorText(e, language_));
        return;
    }
    accept();
}

}  // namespace execute
