// The about box.
#include "AboutBox.h"

#include "AboutLinks.h"
#include "AboutPicture.h"
#include "core/Launcher.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace tools {

namespace {
const QColor kNavy(0, 0, 128);
const QString kLabelFont = QStringLiteral("Courier New");
}

AboutBox::AboutBox(QWidget* parent) : AboutBox(nullptr, parent) {}

AboutBox::AboutBox(core::Launcher* launcher, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), launcher_(launcher) {
    setObjectName(QStringLiteral("Editor_Info"));
    setWindowTitle(QStringLiteral("Info"));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    const QPixmap picture = aboutPicture();
    Image2->setPixmap(picture);
    Image2->setGeometry(0, 0, picture.width(), picture.height());
    Image2->setMouseTracking(true);
    Image2->installEventFilter(this);
    setFixedSize(picture.size());

    Label3 = addLabel("Label3", 249, 112, 144, 16, QStringLiteral("\u00a9 Quillmark makers"), 13, kNavy);
    Label4 = addLabel("Label4", 189, 157, 171, 17, QStringLiteral("Check out our site:"), 15, QColor());
    Label5 = addLabel("Label5", 189, 173, 126, 17, makerHost(), 15, kNavy);
    Label6 = addLabel("Label6", 189, 195, 108, 17, QStringLiteral("and mail to:"), 15, QColor());
    Label7 = addLabel("Label7", 189, 211, 144, 17, makerMail(), 15, kNavy);
    Label2 = addLabel("Label2", 24, 174, 55, 22, QString(), 19, QColor());
    QFont versionFont = Label2->font();
    versionFont.setBold(true);
    Label2->setFont(versionFont);
    Label2->adjustSize();
    for (QLabel* link : {Label5, Label7}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }

    FlatButton5 = new QPushButton(QStringLiteral("Updates ?"), this);
    FlatButton5->setObjectName(QStringLiteral("FlatButton5"));
    FlatButton5->setFlat(true);
    FlatButton5->setAutoDefault(false);
    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPixelSize(11);
    FlatButton5->setFont(buttonFont);
    FlatButton5->setGeometry(9, 239, 89, 25);
    connect(FlatButton5, &QPushButton::clicked, this, &AboutBox::FlatButton5Click);
}

QLabel* AboutBox::addLabel(const char* name, int left, int top, int width, int height, const QString& text,
                               int pixelSize, const QColor& color) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    QFont font(kLabelFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    if (color.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    }
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, width, height);
    // Longer addresses than the design's keep their full text.
    if (label->sizeHint().width() > width) label->resize(label->sizeHint().width(), height);
    return label;
}

void AboutBox::showEvent(QShowEvent* e) {
    FormShow();
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(e);
}

void AboutBox::FormShow() {
    Label2->setText(QStringLiteral("V ") + programVersion());
    Label2->adjustSize();
}

void AboutBox::setMarked(QLabel* label, bool marked) {
    QFont font = label->font();
    font.setBold(marked);
    font.setUnderline(marked);
    label->setFont(font);
    if (label->sizeHint().width() > label->width()) label->resize(label->sizeHint().width(), label->height());
}

void AboutBox::Label5MouseMove() { setMarked(Label5, true); }
void AboutBox::Label7MouseMove() { setMarked(Label7, true); }

void AboutBox::Image2MouseMove() {
    setMarked(Label5, false);
    setMarked(Label7, false);
}

void AboutBox::open(const QString& address) {
    // Whether a handler took it is not looked at: the box stays open either way.
    if (launcher_) launcher_->openWithDefaultHandler(address);
}

void AboutBox::Label5Click() { open(webAddress()); }
void AboutBox::Label7Click() { open(mailAddress()); }
void AboutBox::FlatButton5Click() { open(updateAddress()); }
void AboutBox::Image2Click() { accept(); }

bool AboutBox::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        if (watched == Label5) Label5MouseMove();
        else if (watched == Label7) Label7MouseMove();
        else if (watched == Image2) Image2MouseMove();
    } else if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        auto* widget = static_cast<QWidget*>(watched);
        // A click: released over the control it was pressed on.
        if (me->button() == Qt::LeftButton && widget->rect().contains(me->position().toPoint())) {
            if (watched == Label5) Label5Click();
            else if (watched == Label7) Label7Click();
            else if (watched == Image2) Image2Click();
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace tools
