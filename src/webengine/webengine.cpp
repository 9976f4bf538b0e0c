// The browser view's web engine (see docwindow/webengineapi.h): a page of a
// profile that keeps nothing on disk, refusing every request and navigation
// its host does not allow, with scripts, plug-ins and the like turned off.

#include "docwindow/webengineapi.h"

#include <QOpenGLContext>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

// The engine's own start, which a program that links the engine runs before
// its application exists: it makes the drawing context that the engine's
// pages share. Loaded later, the engine is started here, once, before its
// first view.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}

namespace {

// Images, style sheets, frames, scripts and navigations alike.
class RequestGuard : public QWebEngineUrlRequestInterceptor {
public:
    explicit RequestGuard(WebEngineHost& host) : m_host(host) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (m_host.Allowed(info.requestUrl()))
            return;
        info.block(true);
        m_host.Refused(info.requestUrl());
    }

private:
    WebEngineHost& m_host;
};

// A page that stays where it may be: links, redirects and forms that lead
// elsewhere go nowhere, and no new window opens.
class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(WebEngineHost& host, QWebEngineProfile* profile, QObject* parent)
        : QWebEnginePage(profile, parent), m_host(host)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (m_host.Allowed(url))
            return true;
        m_host.Refused(url);
        return false;
    }

private:
    WebEngineHost& m_host;
};

class Frame : public WebEngineFrame {
public:
    Frame(WebEngineHost& host, QWidget* parent) : m_guard(host)
    {
        m_profile = new QWebEngineProfile();
        m_profile->setUrlRequestInterceptor(&m_guard);
        m_view = new QWebEngineView(parent);
        m_view->setObjectName(QStringLiteral("IEEngine"));
        auto* page = new GuardedPage(host, m_profile, m_view);
        QWebEngineSettings* s = page->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
        s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
        s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        m_view->setPage(page);
        QObject::connect(page, &QWebEnginePage::loadFinished, page, [&host] { host.Loaded(); });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                         [&host](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                             host.PageProcessEnded(status != QWebEnginePage::NormalTerminationStatus);
                         });
    }
    ~Frame() override
    {
        // The page goes with its view, before the profile it was made for.
        delete m_view.data();
        delete m_profile;
    }
    QWidget* View() override { return m_view; }
    void Load(const QUrl& url) override { m_view->load(url); }

private:
    RequestGuard m_guard;
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
};

}  // namespace

extern "C" Q_DECL_EXPORT WebEngineFrame* QnMakeWebEngineFrame(WebEngineHost& host, QWidget* parent)
{
    if (!QOpenGLContext::globalShareContext())
        QtWebEngineCore::initialize();
    return new Frame(host, parent);
}
