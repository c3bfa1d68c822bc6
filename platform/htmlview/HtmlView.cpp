// An HTML view that never fetches anything and parses pages off the GUI thread.
#include "HtmlView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextDocument>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Only what the page carries inside itself or the program's own resources.
bool mayLoad(const QUrl& name) {
    return name.scheme() == QLatin1String("data") || name.scheme() == QLatin1String("qrc");
}

class PageDocument : public QTextDocument {
public:
    QVariant loadResource(int type, const QUrl& name) override {
        return mayLoad(name) ? QTextDocument::loadResource(type, name) : QVariant();
    }
};

}  // namespace

// Parses pages into documents on its own thread, the latest page first. The
// rich-text classes are reentrant; a document is built without a layout (so
// no timers or images yet) and handed to the GUI thread before it is shown.
struct HtmlView::Parser {
    explicit Parser(HtmlView* view) : view(view), gui(view->thread()), thread([this] { run(); }) {}
    ~Parser() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
        for (QTextDocument* doc : ready) delete doc;
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || pending; });
            if (stop) return;
            const QString html = std::move(*pending);
            const QFont base = font;
            pending.reset();
            busy = true;
            lock.unlock();
            auto* doc = new PageDocument;
            doc->setDefaultFont(base);
            doc->setHtml(html);
            doc->moveToThread(gui);
            lock.lock();
            busy = false;
            ready.push_back(doc);
            QMetaObject::invokeMethod(view, &HtmlView::showReadyPage, Qt::QueuedConnection);
        }
    }

    HtmlView* view;
    QThread* gui;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::optional<QString> pending;
    QFont font;
    bool busy = false;
    bool stop = false;
    std::vector<QTextDocument*> ready;  // parsed, on the GUI thread, not shown yet
    std::thread thread;                 // last: starts when the rest is set up
};

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

HtmlView::~HtmlView() {
    parser_.reset();
    if (page_) {
        setDocument(nullptr);  // the view must not be left holding a deleted page
        delete page_;
    }
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
    return mayLoad(name) ? QTextBrowser::loadResource(type, name) : QVariant();
}

void HtmlView::showPage(const QString& html) {
    if (!parser_) parser_ = std::make_unique<Parser>(this);
    {
        std::lock_guard lock(parser_->mutex);
        parser_->pending = html;
        parser_->font = document()->defaultFont();
    }
    parser_->wake.notify_all();
}

bool HtmlView::pagePending() const {
    if (!parser_) return false;
    std::lock_guard lock(parser_->mutex);
    return parser_->pending || parser_->busy || !parser_->ready.empty();
}

bool HtmlView::waitForPage(int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (pagePending()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

void HtmlView::showReadyPage() {
    std::vector<QTextDocument*> ready;
    {
        std::lock_guard lock(parser_->mutex);
        ready.swap(parser_->ready);
    }
    if (ready.empty()) return;
    QTextDocument* doc = ready.back();
    ready.pop_back();
    for (QTextDocument* stale : ready) delete stale;
    // Keep the reader's place: typing at the end of a long page must not jump to its top.
    const int at = verticalScrollBar()->value();
    setDocument(doc);
    delete page_;
    page_ = doc;
    verticalScrollBar()->setValue(at);
    emit pageShown();
}

}  // namespace platform
