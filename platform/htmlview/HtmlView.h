#pragma once

#include <QTextBrowser>

namespace platform {

// A light HTML view that never fetches anything: no network, no files from
// outside, no scripts. Links are reported, not followed.
class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace platform
