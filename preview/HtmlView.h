// The HTML view of the preview and the output pane.
#pragma once

#include <QTextBrowser>

#include <cstdint>
#include <memory>

namespace preview {

// A light HTML view that never fetches anything: no network, no files from
// outside, no scripts. Links are reported, not followed.
class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);
    ~HtmlView() override;

    QVariant loadResource(int type, const QUrl& name) override;

    // Shows a page without holding up the caller: it is parsed on a second
    // thread and shown as soon as it is ready, at the reader's scroll
    // position. Pages handed over while one is being parsed fold into the
    // latest, so fast typing never queues up stale renders. A page that
    // differs from the one on screen in a few places is brought up to date
    // in those places, so that a big page is not laid out anew for a key;
    // where only text changed, only the lines around it are parsed.
    void showPage(const QString& html);
    // Whether a page handed to showPage is not on screen yet.
    bool pagePending() const;
    // Runs events until the last page handed over is shown; false on timeout.
    bool waitForPage(int timeoutMs = 10000);
    // The number of pages handed to showPage so far, and the number of the
    // one on screen (pages folded into a later one are never shown).
    std::uint64_t pagesHandedOver() const;
    std::uint64_t pageOnScreen() const { return shown_; }

signals:
    void pageShown();

protected:
    // A copy carries the text as it stands in the page, without the breaks
    // added to long runs for the layout's sake.
    QMimeData* createMimeDataFromSelection() const override;

private:
    void showReadyPage();

    struct Parser;
    std::unique_ptr<Parser> parser_;
    QTextDocument* page_ = nullptr;  // the page on screen, when it came from showPage
    int pageRevision_ = 0;           // its revision after the last change from showPage
    std::uint64_t shown_ = 0;
};

}  // namespace preview
