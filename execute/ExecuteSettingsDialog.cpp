// Layout and handlers of the execute-settings dialog.
#include "ExecuteSettingsDialog.h"

#include "platform/widgets/FitCaptions.h"

#include "ExecuteSettings.h"
#include "ExecuteTexts.h"
#include "core/Prompter.h"
#include "core/Texts.h"
#include "platform/ini/IniFile.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace execute {

namespace {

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
        if (!row.name) {
            lines << QString();
            continue;
        }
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

    Label2 = named(new QLabel(QStringLiteral("Konstanten:"), this), "Label2", 18, 17);
    Memo1 = named(new QPlainTextEdit(this), "Memo1", 17, 39, 456, 131);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette face = Memo1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Memo1->setPalette(face);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    fixed.setPixelSize(11);
    Memo1->setFont(fixed);
    Memo1->setPlainText(helpText());
    Bevel1 = bevel(this, "Bevel1", 11, 186);
    Label1 = named(new QLabel(QStringLiteral("Befehl:"), this), "Label1", 16, 207);
    Edit1 = named(new QLineEdit(this), "Edit1", 16, 228, 476, 19);
    Bevel2 = bevel(this, "Bevel2", 12, 272);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Vor dem Ausführen Datei speichern"), this), "CheckBox1", 18, 288,
                      214, 17);
    CheckBox2 = named(new QCheckBox(QStringLiteral("Nach dem ausführen Dosausgabe anzeigen"), this), "CheckBox2", 231,
                      287, 251, 17);
    // The designed width was made for a narrower font; its caption must not be cut off.
    CheckBox2->resize(std::clamp(CheckBox2->sizeHint().width(), 251, width() - 231 - 4), 17);
    BitBtn1 = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this),
                    "BitBtn1", 200, 331, 73, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &ExecuteSettingsDialog::BitBtn1Click);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, BitBtn1);
    setTabOrder(BitBtn1, Memo1);
    setTabOrder(Memo1, Edit1);
}

void ExecuteSettingsDialog::applyTexts(const core::LanguageTexts& texts) {
    languageCode_ = texts.code;
    Label1->setText(texts.commandLabel);
    Label1->adjustSize();
    Label2->setText(texts.constantsLabel);
    Label2->adjustSize();
    CheckBox1->setText(texts.saveBeforeExecuting);
    platform::fitCaptions(this);
}

void ExecuteSettingsDialog::showModal(const QString& caption, const QString& iniPath, const QString& code) {
    setWindowTitle(caption);
    iniPath_ = iniPath;
    code_ = code;
    exec();
}

void ExecuteSettingsDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    FormShow();
    CheckBox1->setFocus();
}

void ExecuteSettingsDialog::FormShow() {
    const ExecuteSettings ini(iniPath_);
    Edit1->setText(ini.command(code_));
    CheckBox1->setChecked(ini.flag(code_, QStringLiteral("save"), true));
    CheckBox2->setChecked(ini.flag(code_, QStringLiteral("dos"), true));
}

void ExecuteSettingsDialog::BitBtn1Click() {
    try {
        ExecuteSettings(iniPath_).store(code_, Edit1->text(), CheckBox1->isChecked(), CheckBox2->isChecked());
    } catch (const platform::IniWriteError& e) {
        if (prompter_) prompter_->showError(core::formatS(executeTexts(languageCode_).writeError, e.path()));
        return;
    }
    accept();
}

}  // namespace execute
