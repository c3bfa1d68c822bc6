// The about box: version over our picture, links to the maker's site, mail, update check and the guide.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace core {
class Launcher;
}

namespace tools {

// Frameless, centred on the screen, sized to its 400 x 274 picture. Its texts
// are English in every interface language. Links open with the default
// handler through the launcher; a click on the picture closes the box. The
// guide button shows only while a guide is found beside the program.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
    explicit AboutBox(core::Launcher* launcher, QWidget* parent = nullptr);
    void setLauncher(core::Launcher* launcher) { launcher_ = launcher; }
    // Where the guide is looked for (the running program's folder by default).
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

    void aboutToShow();
    void hoverSite();
    void hoverMail();
    void hoverPicture();
    void openSite();
    void writeMail();
    void checkForUpdate();
    void openGuide();
    void pictureClicked();

    QLabel* picture = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* makersLabel = nullptr;
    QLabel* siteCaption = nullptr;
    QLabel* siteLink = nullptr;
    QLabel* mailCaption = nullptr;
    QLabel* mailLink = nullptr;
    QPushButton* updateButton = nullptr;
    QPushButton* guideButton = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLabel* addLabel(const char* name, int left, int top, int width, int height, const QString& text, int pixelSize,
                     const QColor& color);
    void open(const QString& address);
    void setMarked(QLabel* label, bool marked);

    QPushButton* addButton(const char* name, const QString& text, int left);

    core::Launcher* launcher_ = nullptr;
    QString programFolder_;
    QString guide_;
};

}  // namespace tools
