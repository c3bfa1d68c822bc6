// The HTML view: no resources fetched, pages parsed off the GUI thread.
#include "platform/htmlview/HtmlView.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using platform::HtmlView;

namespace {

// Hands pages to an HtmlView and checks what it shows once waitForPage() reports success.
// bigPage() makes a page long enough that later calls are likely to arrive while it is still being
// parsed. The tests then replace that page, destroy the view under it, or look for resources the
// finished document must not have loaded.
QString bigPage(int paragraphs) {
    QString page;
    for (int i = 0; i < paragraphs; ++i) page += QStringLiteral("<p>paragraph %1 with <b>bold</b></p>\n").arg(i);
    return page;
}

TEST(HtmlView, ShowsTheLatestOfPagesHandedOverInARow) {
    HtmlView view;
    view.resize(400, 300);
    view.show();
    view.showPage(bigPage(3000));
    for (int i = 1; i <= 20; ++i) view.showPage(QStringLiteral("<p>page %1</p>").arg(i));
    ASSERT_TRUE(view.waitForPage());
    EXPECT_FALSE(view.pagePending());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("page 20"));
    // And again after that: the view goes on taking pages.
    view.showPage(QStringLiteral("<p>again</p>"));
    ASSERT_TRUE(view.waitForPage());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("again"));
}

TEST(HtmlView, ClosingWhileAPageIsParsedIsSafe) {
    for (int round = 0; round < 3; ++round) {
        auto view = std::make_unique<HtmlView>();
        view->showPage(bigPage(5000));
        // In the second round another page is handed over right behind the big one, so the view is
        // destroyed with two pages outstanding.
        if (round == 1) view->showPage(QStringLiteral("<p>next</p>"));
        view.reset();  // parse still running or its result still queued
    }
    // A view made after those early ends must still get its page parsed.
    HtmlView shown;
    shown.showPage(QStringLiteral("<p>x</p>"));
    ASSERT_TRUE(shown.waitForPage());
}

TEST(HtmlView, ParsedPagesFetchNothing) {
    HtmlView view;
    view.showPage(QStringLiteral("<img src=\"file:///etc/hostname\"><img src=\"http://example.invalid/x.png\">"));
    ASSERT_TRUE(view.waitForPage());
    for (const char* url : {"file:///etc/hostname", "http://example.invalid/x.png"})
        EXPECT_TRUE(view.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(url))).isNull())
            << url;
}

}  // namespace
