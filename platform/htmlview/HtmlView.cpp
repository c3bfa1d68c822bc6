#include "HtmlView.h"

namespace platform {

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String("data") || name.scheme() == QLatin1String("qrc"))
        return QTextBrowser::loadResource(type, name);
    return QVariant();
}

}  // namespace platform
