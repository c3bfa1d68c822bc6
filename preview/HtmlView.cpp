// An HTML view that never fetches anything and parses pages off the GUI thread.
#include "HtmlView.h"

#include "PageEdit.h"
#include "SourceRegion.h"
#include "LongRuns.h"
#include "TableDepth.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextCursor>
#include <QTextFrame>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace preview {

namespace {

// Only what the page carries inside itself or the program's own resources.
bool mayLoad(const QUrl& name) {
    return name.scheme() == QLatin1String("data") || name.scheme() == QLatin1String("qrc");
}

class PageDocument : public QTextDocument {
public:
    PageDocument() { setUndoRedoEnabled(false); }  // pages change in place: no history to keep
    QVariant loadResource(int type, const QUrl& name) override {
        return mayLoad(name) ? QTextDocument::loadResource(type, name) : QVariant();
    }
};

// A page parsed from html with the view's font, without a layout.
std::unique_ptr<QTextDocument> parsed(const QString& html, const QFont& font) {
    auto doc = std::make_unique<PageDocument>();
    doc->setDefaultFont(font);
    doc->setHtml(html);
    return doc;
}

// A copy of a parsed page for the screen, as QTextDocument::clone makes
// one, but a PageDocument, which fetches nothing.
std::unique_ptr<QTextDocument> copyOf(const QTextDocument& page) {
    auto copy = std::make_unique<PageDocument>();
    copy->setDefaultFont(page.defaultFont());
    copy->setDocumentMargin(page.documentMargin());
    copy->setDefaultTextOption(page.defaultTextOption());
    copy->setIndentWidth(page.indentWidth());
    copy->setDefaultStyleSheet(page.defaultStyleSheet());
    copy->setMetaInformation(QTextDocument::DocumentTitle, page.metaInformation(QTextDocument::DocumentTitle));
    if (!page.isEmpty()) QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(&page));
    copy->rootFrame()->setFrameFormat(page.rootFrame()->frameFormat());
    return copy;
}

// The edit for a change of a few lines of text: only those lines are
// parsed, old and new, each with the page's head. None where that does not
// find them in the page exactly once.
std::optional<PageEdit> localEdit(const QString& before, const QTextDocument& page, const QString& after,
                                  const QFont& font) {
    const std::optional<SourceRegion> region = changedRegion(before, after);
    if (!region) return std::nullopt;
    // Marker paragraphs around a part make it parse as the page's inner
    // blocks do: a document treats its first block and the white space at
    // its end apart. A part that ends the page has no marker behind it.
    const QString marker = QStringLiteral("\uE000\uE001");
    const bool markedEnd = region->endAfter < after.size();
    const QStringView context = QStringView(after).left(region->contextEnd);
    const auto parse = [&](QStringView part) {
        QString source;
        source.reserve(context.size() + part.size() + 32);
        source.append(context).append(u"<p>").append(marker).append(u"</p>\n").append(part);
        if (markedEnd) source.append(u"<p>").append(marker).append(u"</p>");
        return parsed(source, font);
    };
    const auto oldPart = parse(QStringView(before).mid(region->start, region->endBefore - region->start));
    const auto newPart = parse(QStringView(after).mid(region->start, region->endAfter - region->start));
    return PageEdit::replacing(page, *oldPart, *newPart, marker, markedEnd);
}

// A page edited from a local parse is checked against a whole parse once typing rests this long.
constexpr std::chrono::milliseconds kCheckAfter{1000};

}  // namespace

// Parses pages on its own thread, the latest page first. The rich-text
// classes are reentrant. The thread keeps the last page it parsed, which is
// what the screen shows once it has taken everything handed to it: a new
// page then goes over as the edit between the two where it can (tried on the
// kept page first, and only taken if it gives the new page exactly), else as
// a whole document, built without a layout and moved to the GUI thread.
// A change of text alone is parsed on its own lines only; once typing
// rests, a whole parse checks the page and mends what that missed.
struct HtmlView::Parser {
    // What the screen takes next: a whole page, or an edit of the page before.
    struct Ready {
        QTextDocument* page = nullptr;
        std::optional<PageEdit> edit;
        std::uint64_t number = 0;
    };

    explicit Parser(HtmlView* view) : view(view), gui(view->thread()), thread([this] { run(); }) {}
    ~Parser() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
        for (Ready& r : ready) delete r.page;
    }

    void run() {
        // Typing comes first: where the machine is busy the window's thread gets the CPU before the parser.
        (void)::setpriority(PRIO_PROCESS, pid_t(::gettid()), 5);
        std::unique_ptr<QTextDocument> last;  // what the screen shows once it took everything
        QString lastSource;                   // the page last's text was parsed from
        std::uint64_t lastNumber = 0;
        bool unchecked = false;  // last was edited from local parses only
        std::unique_lock lock(mutex);
        for (;;) {
            const auto woken = [this] { return stop || pending.has_value(); };
            const bool check = unchecked ? !wake.wait_for(lock, kCheckAfter, woken) : (wake.wait(lock, woken), false);
            if (stop) return;
            QString html = check ? lastSource : std::move(*pending);
            const QFont base = font;
            const std::uint64_t number = check ? lastNumber : handed;
            if (resync) last.reset();
            resync = false;
            if (!check) pending.reset();
            busy = true;
            lock.unlock();
            // Nested tables cost Qt's layout stack and time by their depth: a page gets only as many as it can afford.
            html = withTablesBounded(html);
            // A run without a break opportunity costs the layout time by its length squared.
            html = withLongRunsBroken(html);
            Ready item{nullptr, std::nullopt, number};
            if (last && !check) item.edit = localEdit(lastSource, *last, html, base);
            unchecked = item.edit.has_value();
            lastSource = html;
            lastNumber = number;
            std::unique_ptr<QTextDocument> next;
            if (item.edit) {
                item.edit->applyTo(*last);
            } else {
                next = parsed(html, base);
                if (last) {
                    item.edit = PageEdit::between(*last, *next);
                    if (item.edit) {
                        item.edit->applyTo(*last);
                        if (!item.edit->gave(*last, *next)) item.edit.reset();  // not exact: the whole page goes
                    }
                }
            }
            if (!item.edit) {
                std::unique_ptr<QTextDocument> page = copyOf(*next);
                if (samePage(*page, *next)) {
                    last = std::move(next);
                } else {
                    page = std::move(next);  // no faithful copy: the next page goes whole as well
                    last.reset();
                }
                page->moveToThread(gui);
                item.page = page.release();
            }
            const bool parseAgain = !last;
            lock.lock();
            busy = false;
            ready.push_back(std::move(item));
            QMetaObject::invokeMethod(view, &HtmlView::showReadyPage, Qt::QueuedConnection);
            if (parseAgain) {
                // The screen took the page itself (a table, say, does not copy
                // faithfully): a second parse gives the kept one, so that the
                // next change can still be shown in place.
                lock.unlock();
                last = parsed(html, base);
                lock.lock();
            }
        }
    }

    HtmlView* view;
    QThread* gui;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::optional<QString> pending;
    QString latest;  // the last page handed over, for a resync
    QFont font;
    std::uint64_t handed = 0;
    bool busy = false;
    bool stop = false;
    bool resync = false;       // the screen lost the page: start again with a whole one
    std::vector<Ready> ready;  // on the GUI thread's side, not shown yet
    std::thread thread;        // last: starts when the rest is set up
};

QMimeData* HtmlView::createMimeDataFromSelection() const {
    QMimeData* data = QTextBrowser::createMimeDataFromSelection();
    if (data->hasText()) data->setText(withoutAddedBreaks(data->text()));
    if (data->hasHtml()) data->setHtml(withoutAddedBreaks(data->html()));
    return data;
}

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
        parser_->latest = html;
        parser_->font = document()->defaultFont();
        ++parser_->handed;
    }
    parser_->wake.notify_all();
}

std::uint64_t HtmlView::pagesHandedOver() const {
    if (!parser_) return 0;
    std::lock_guard lock(parser_->mutex);
    return parser_->handed;
}

bool HtmlView::pagePending() const {
    if (!parser_) return false;
    std::lock_guard lock(parser_->mutex);
    return parser_->pending || parser_->busy || !parser_->ready.empty() || shown_ != parser_->handed;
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
    std::vector<Parser::Ready> ready;
    {
        std::lock_guard lock(parser_->mutex);
        ready.swap(parser_->ready);
    }
    if (ready.empty()) return;
    // Only the last whole page counts, with the edits that came after it.
    std::size_t start = 0;
    for (std::size_t k = 0; k < ready.size(); ++k)
        if (ready[k].page) start = k;
    for (std::size_t k = 0; k < start; ++k) delete ready[k].page;
    for (std::size_t k = start; k < ready.size(); ++k) {
        Parser::Ready& item = ready[k];
        if (item.page) {
            // Keep the reader's place: typing at the end of a long page must not jump to its top.
            const int at = verticalScrollBar()->value();
            setDocument(item.page);
            delete page_;
            page_ = item.page;
            pageRevision_ = page_->revision();
            verticalScrollBar()->setValue(at);
        } else if (page_ && document() == page_ && page_->revision() == pageRevision_) {
            item.edit->applyTo(*page_);  // laid out again only where it changed
            pageRevision_ = page_->revision();
        } else {
            // The page was changed or replaced by other means (setHtml): start again with a whole one.
            std::lock_guard lock(parser_->mutex);
            parser_->resync = true;
            if (!parser_->pending) parser_->pending = parser_->latest;
            parser_->wake.notify_all();
            break;
        }
        shown_ = item.number;
    }
    emit pageShown();
}

}  // namespace preview
