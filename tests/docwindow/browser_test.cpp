// The browser view: which requests it lets through, and a document with a
// script and references to a server on 127.0.0.1 shown in the real web
// engine: the script does not run and the server hears nothing.

#include "support/windowhelper.h"

#include "support/httpserver.h"
#include "support/testsupport.h"

#include "docwindow/browserview.h"
#include "platform/textpane.h"

#include <QEventLoop>
#include <QLabel>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

// Calls the request rule directly, with no window or engine: a URL and the path of the shown file
// go in, a yes or no comes out. The path must match once normalized, so
// "/tmp/q/./tempbv_forQuillnode.xml" passes. A fragment stays within the same file and passes too,
// while a query, a host or another scheme is refused even when the path is the same.
TEST(BrowserView, OnlyTheShownFileMayBeRequested)
{
    const QString file = QStringLiteral("/tmp/q/tempbv_forQuillnode.xml");
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"file:///tmp/q/tempbv_forQuillnode.xml", true},
        {"file:///tmp/q/tempbv_forQuillnode.xml#part", true},
        {"file:///tmp/q/./tempbv_forQuillnode.xml", true},
        {"file:///tmp/q/tempbv_forQuillnode.xml?x=1", false},
        {"file:///tmp/q/other.xml", false},
        {"file:///etc/passwd", false},
        {"file://host/tmp/q/tempbv_forQuillnode.xml", false},
        {"http://127.0.0.1/tmp/q/tempbv_forQuillnode.xml", false},
        {"https://example.org/", false},
        {"data:text/html,<p>x</p>", false},
        {"about:blank", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(BrowserRequestAllowed(QUrl(QString::fromLatin1(c.url)), file), c.allowed);
    }
    // With an empty path even the URL allowed in the first case is refused.
    EXPECT_FALSE(BrowserRequestAllowed(QUrl::fromLocalFile(file), QString()));  // nothing shown yet
}

// The result is the text of the problem, empty when the engine may start. Changing either one of
// the two flags from the failing pair is enough to clear it.
TEST(BrowserView, TheEngineDoesNotStartAsRootWithItsSandboxOn)
{
    EXPECT_FALSE(WebEngineStartProblem(true, false).isEmpty());
    EXPECT_TRUE(WebEngineStartProblem(true, true).isEmpty());
    EXPECT_TRUE(WebEngineStartProblem(false, false).isEmpty());
}

namespace {

// Runs the event loop until the engine has finished loading (or its page
// process ended).
bool WaitForLoad(QWebEngineView* view)
{
    // Stays false when the page process ends before loadFinished comes, so the caller's assertion
    // fails.
    bool ok = false;
    QEventLoop loop;
    // The loop is the context object, so the connection ends with it and the lambda can't touch
    // these locals after the return. The load must still be running here: a loadFinished sent
    // earlier would be missed and the loop would not end.
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool finished) {
        ok = finished;
        loop.quit();
    });
    // Without this a page process that dies would leave the loop waiting for a loadFinished that
    // may not come.
    QObject::connect(view->page(), &QWebEnginePage::renderProcessTerminated, &loop, [&] { loop.quit(); });
    loop.exec();
    return ok;
}

// The engine hands the text over later, through a callback, so a local event loop turns that into
// a plain return value.
QString PageText(QWebEngineView* view)
{
    QString text;
    QEventLoop loop;
    view->page()->toPlainText([&](const QString& t) {
        text = t;
        loop.quit();
    });
    loop.exec();
    return text;
}

}  // namespace

TEST(BrowserView, ADocumentRunsNoScriptAndReachesNothingElse)
{
    ASSERT_TRUE(WebEngineStartProblem().isEmpty()) << WebEngineStartProblem().toStdString();
    TestHttpServer server;
    for (const char* path : {"/s.css", "/x.js", "/img.png", "/frame.html", "/s.xsl", "/dtd", "/link"})
        server.Serve(path, TestHttpServer::Ok("x"));
    const auto url = [&](const char* path) { return server.Url(QString::fromLatin1(path)); };
    // The inline script would leave two traces if it ran: "ran" in place of "before" in the
    // paragraph, and a request for the image. The five URLs go in with one arg call, which fills
    // both uses of %1 and does not search the inserted text for markers.
    const QString page =
        QStringLiteral("<?xml-stylesheet type=\"text/css\" href=\"%1\"?>"
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
                       "<link rel=\"stylesheet\" href=\"%1\"/><script src=\"%2\"></script></head><body>"
                       "<p id=\"p\">before</p><script>document.getElementById('p').textContent = 'ran';"
                       "new Image().src = '%3';</script>"
                       "<img src=\"%3\"/><iframe src=\"%4\"></iframe><a href=\"%5\">link</a></body></html>")
            .arg(url("/s.css"), url("/x.js"), url("/img.png"), url("/frame.html"), url("/link"));

    MainWindowHolder holder;
    for (bool schema : {false, true}) {
        SCOPED_TRACE(schema);
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("new1.xsd") : QStringLiteral("new1.xml"), page);
        w->TreeToTextView();
        EXPECT_EQ(w->browserView->Engine(), nullptr);  // not before the view shows
        w->SelectTab(QStringLiteral("browserview"));
        RunPending();  // the engine starts once the view has shown
        auto* engine = qobject_cast<QWebEngineView*>(w->browserView->Engine());
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(WaitForLoad(engine));
        EXPECT_TRUE(w->browserView->Notice->isHidden());
        EXPECT_FALSE(engine->isHidden());
        EXPECT_EQ(engine->url(), QUrl::fromLocalFile(w->browserView->AllowedFile()));
        const QString text = PageText(engine);
        EXPECT_TRUE(text.contains(QStringLiteral("before"))) << text.toStdString();
        // The page's other visible words are "before" and "link", so "ran" could only come from
        // the script.
        EXPECT_FALSE(text.contains(QStringLiteral("ran")));

        // The frame's page was refused; so is a navigation away from the document.
        EXPECT_TRUE(w->browserView->RefusedRequests().contains(url("/frame.html")));
        QEventLoop refused;
        // Connected before the load starts, so the refusal can't slip past. Other refused URLs may
        // be signalled as well; only this one ends the wait.
        QObject::connect(w->browserView.get(), &BrowserView::RequestRefused, &refused, [&](const QString& u) {
            if (u == url("/link"))
                refused.quit();
        });
        engine->load(QUrl(url("/link")));
        refused.exec();
        EXPECT_EQ(engine->url(), QUrl::fromLocalFile(w->browserView->AllowedFile()));
    }
    // Checked after both window kinds, so one request from either of them fails the test.
    EXPECT_EQ(server.Requests(), QStringList());
}
