// The about box.
#include "AboutBox.h"

#include "AboutLinks.h"
#include "AboutPicture.h"
#include "core/Launcher.h"
#include "core/Paths.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace tools {

namespace {
// Lays labels and two buttons at pixel positions over a drawn picture in a frameless dialog of
// fixed size. Mouse events of the picture and the two link labels pass through eventFilter, which
// turns moves into bold, underlined marking and left-button releases into opening an address or
// closing the box. Addresses go through open to the launcher. showEvent runs aboutToShow first, so
// the version text and guide_ are up to date before a click can reach openGuide.
const QColor kNavy(0, 0, 128);
const QString kLabelFont = QStringLiteral("Courier New");
}

// Starts without a launcher: until setLauncher supplies one, links and buttons open nothing.
AboutBox::AboutBox(QWidget* parent) : AboutBox(nullptr, parent) {}

AboutBox::AboutBox(core::Launcher* launcher, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), launcher_(launcher), programFolder_(core::programFolder()) {
    setObjectName(QStringLiteral("Editor_Info"));
    setWindowTitle(QStringLiteral("Info"));

    // Created before the other children, so the labels and buttons stack above it.
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image2"));
    const QPixmap image = aboutPicture();
    picture->setPixmap(image);
    picture->setGeometry(0, 0, image.width(), image.height());
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // clear the link marks.
    picture->setMouseTracking(true);
    picture->installEventFilter(this);
    setFixedSize(image.size());

    makersLabel = addLabel("Label3", 249, 112, 144, 16, QStringLiteral("\u00a9 Quillmark makers"), 13, kNavy);
    // The invalid QColor() makes addLabel keep the palette's own text colour.
    siteCaption = addLabel("Label4", 189, 157, 171, 17, QStringLiteral("Check out our site:"), 15, QColor());
    siteLink = addLabel("Label5", 189, 173, 126, 17, makerHost(), 15, kNavy);
    mailCaption = addLabel("Label6", 189, 195, 108, 17, QStringLiteral("and mail to:"), 15, QColor());
    mailLink = addLabel("Label7", 189, 211, 144, 17, makerMail(), 15, kNavy);
    // Empty until aboutToShow writes the version and fits the label to it.
    versionLabel = addLabel("Label2", 24, 174, 55, 22, QString(), 19, QColor());
    QFont versionFont = versionLabel->font();
    versionFont.setBold(true);
    versionLabel->setFont(versionFont);
    versionLabel->adjustSize();
    for (QLabel* link : {siteLink, mailLink}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }

    updateButton = addButton("FlatButton5", QStringLiteral("Updates ?"), 9);
    connect(updateButton, &QPushButton::clicked, this, &AboutBox::checkForUpdate);
    guideButton = addButton("GuideButton", QStringLiteral("Guide"), 98);
    connect(guideButton, &QPushButton::clicked, this, &AboutBox::openGuide);
}

QPushButton* AboutBox::addButton(const char* name, const QString& text, int left) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    // Buttons in a QDialog are auto-default, so Enter could otherwise press one and open an
    // address.
    button->setAutoDefault(false);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    button->setFont(font);
    // The two buttons touch: the first spans 9 to 98 (9 + 89), where the second starts. Both end
    // at 264, ten pixels above the picture's lower edge.
    button->setGeometry(left, 239, 89, 25);
    return button;
}

QLabel* AboutBox::addLabel(const char* name, int left, int top, int width, int height, const QString& text,
                               int pixelSize, const QColor& color) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    QFont font(kLabelFont);
    // Steers font matching to a fixed-pitch family where the named font is not installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    if (color.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    }
    // Shows the text literally even if it looks like markup. Font and format are set before
    // sizeHint is asked below, as both affect the width.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, width, height);
    // Longer addresses than the design's keep their full text.
    if (label->sizeHint().width() > width) label->resize(label->sizeHint().width(), height);
    return label;
}

void AboutBox::showEvent(QShowEvent* e) {
    aboutToShow();
    // Without a parent the primary screen is used; with no screen at all the box is not moved.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Half the box's size is taken off the centre of the area free of panels. For a free area of
    // 1920 x 1040 at the origin the centre is (959, 519), so the 400 x 274 box goes to (759, 382).
    if (screen) move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(e);
}

void AboutBox::aboutToShow() {
    versionLabel->setText(QStringLiteral("V ") + programVersion());
    versionLabel->adjustSize();
    // Looked for at each showing: a guide installed or built meanwhile shows up.
    guide_ = guideFile(programFolder_);
    // Hiding the button keeps openGuide from being clicked with an empty path.
    guideButton->setVisible(!guide_.isEmpty());
}

void AboutBox::setMarked(QLabel* label, bool marked) {
    QFont font = label->font();
    font.setBold(marked);
    font.setUnderline(marked);
    label->setFont(font);
    // The label only grows: bold text may need more room, and unmarking leaves the larger width.
    if (label->sizeHint().width() > label->width()) label->resize(label->sizeHint().width(), label->height());
}

void AboutBox::hoverSite() { setMarked(siteLink, true); }
void AboutBox::hoverMail() { setMarked(mailLink, true); }

// Links get no leave event here; a move over the picture is what shows that the pointer has left
// them.
void AboutBox::hoverPicture() {
    setMarked(siteLink, false);
    setMarked(mailLink, false);
}

void AboutBox::open(const QString& address) {
    // Whether a handler took it is not looked at: the box stays open either way.
    if (launcher_) launcher_->openWithDefaultHandler(address);
}

void AboutBox::openSite() { open(webAddress()); }
void AboutBox::writeMail() { open(mailAddress()); }
void AboutBox::checkForUpdate() { open(updateAddress()); }
void AboutBox::openGuide() { open(guide_); }
void AboutBox::pictureClicked() { accept(); }

bool AboutBox::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        if (watched == siteLink) hoverSite();
        else if (watched == mailLink) hoverMail();
        else if (watched == picture) hoverPicture();
    } else if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        // The filter is installed on labels only, so the cast to QWidget holds.
        auto* widget = static_cast<QWidget*>(watched);
        // A click: released over the control it was pressed on.
        if (me->button() == Qt::LeftButton && widget->rect().contains(me->position().toPoint())) {
            if (watched == siteLink) openSite();
            else if (watched == mailLink) writeMail();
            else if (watched == picture) pictureClicked();
        }
    }
    // Passed on instead of swallowed, so the labels still handle their own events.
    return QDialog::eventFilter(watched, e);
}

}  // namespace tools
