#include "docwindow/browserview.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWidget>
#include <unistd.h>

namespace {

std::optional<QString> g_startProblemOverride;

// Refuses every request that is not for the file the view shows: images,
// style sheets, frames, scripts and navigations alike.
class RequestGuard : public QWebEngineUrlRequestInterceptor {
public:
    RequestGuard(BrowserView& view, QObject* parent) : QWebEngineUrlRequestInterceptor(parent), m_view(view) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (BrowserRequestAllowed(info.requestUrl(), m_view.AllowedFile()))
            return;
        info.block(true);
        m_view.NoteRefused(info.requestUrl());
    }

private:
    BrowserView& m_view;
};

// A page that stays on the file it was given: links, redirects and forms
// that lead elsewhere go nowhere, and no new window opens.
class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(BrowserView& view, QWebEngineProfile* profile, QObject* parent)
        : QWebEnginePage(profile, parent), m_view(view)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (BrowserRequestAllowed(url, m_view.AllowedFile()))
            return true;
        m_view.NoteRefused(url);
        return false;
    }

private:
    BrowserView& m_view;
};

bool SandboxDisabled()
{
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
           qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox") ||
           QCoreApplication::arguments().contains(QStringLiteral("--no-sandbox"));
}

}  // namespace

bool BrowserRequestAllowed(const QUrl& url, const QString& allowedFile)
{
    if (allowedFile.isEmpty() || !url.isValid() || url.scheme() != QStringLiteral("file") || !url.host().isEmpty() ||
        url.hasQuery())
        return false;
    return QDir::cleanPath(url.toLocalFile()) == QDir::cleanPath(allowedFile);
}

QString WebEngineStartProblem(bool runningAsRoot, bool sandboxDisabled)
{
    if (runningAsRoot && !sandboxDisabled)
        return QStringLiteral("The browser view cannot start here: the web engine does not run as the root user "
                              "while its sandbox is on.");
    return {};
}

QString WebEngineStartProblem()
{
    if (g_startProblemOverride)
        return *g_startProblemOverride;
    return WebEngineStartProblem(getuid() == 0 || geteuid() == 0, SandboxDisabled());
}

void OverrideWebEngineStartProblem(std::optional<QString> problem) { g_startProblemOverride = std::move(problem); }

BrowserView::BrowserView(QWidget* parent)
{
    IE = new QWidget(parent);
    IE->setObjectName(QStringLiteral("IE"));
    auto* layout = new QVBoxLayout(IE);
    layout->setContentsMargins(0, 0, 0, 0);
    Notice = new QLabel(IE);
    Notice->setObjectName(QStringLiteral("IENotice"));
    Notice->setAlignment(Qt::AlignCenter);
    Notice->setWordWrap(true);
    Notice->setTextFormat(Qt::PlainText);
    Notice->hide();
    layout->addWidget(Notice);
    IE->installEventFilter(this);
}

BrowserView::~BrowserView()
{
    // The page goes with its view, before the profile it was made for.
    delete m_engine;
    m_engine = nullptr;
    delete m_profile;
    delete m_guard;
}

bool BrowserView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == IE && event->type() == QEvent::Show && !m_startTried) {
        m_startTried = true;
        const QString problem = WebEngineStartProblem();
        if (!problem.isEmpty())
            ShowNotice(problem);
        else  // once the view has finished showing, so that the engine's own view can show before it loads
            QMetaObject::invokeMethod(this, &BrowserView::StartEngine, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void BrowserView::StartEngine()
{
    // A profile of its own that keeps nothing on disk.
    m_profile = new QWebEngineProfile();
    m_guard = new RequestGuard(*this, nullptr);
    m_profile->setUrlRequestInterceptor(static_cast<RequestGuard*>(m_guard));
    m_engine = new QWebEngineView(IE);
    m_engine->setObjectName(QStringLiteral("IEEngine"));
    m_engine->hide();  // until it has a page to show
    auto* page = new GuardedPage(*this, m_profile, m_engine);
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
    m_engine->setPage(page);
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        m_loading = false;
        if (!m_pendingFile.isEmpty())
            Navigate(m_pendingFile);  // asked for while the last one loaded (a copy: the pending one is cleared)
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                m_loading = false;
                if (status != QWebEnginePage::NormalTerminationStatus)
                    ShowNotice(QStringLiteral("The browser view stopped: the web engine's page process ended."));
            });
    IE->layout()->addWidget(m_engine);
    if (!m_pendingFile.isEmpty())
        Navigate(m_pendingFile);
}

void BrowserView::Navigate(QString path)
{
    m_allowedFile = path;
    if (!m_engine || m_loading) {
        m_pendingFile = path;
        return;
    }
    m_pendingFile.clear();
    m_loading = true;
    // The engine's view shows first: a page asked of a view that is not on
    // screen yet gives way to an empty one.
    Notice->hide();
    m_engine->show();
    m_engine->load(QUrl::fromLocalFile(path));
}

void BrowserView::NoteRefused(const QUrl& url)
{
    m_refused << url.toString();
    emit RequestRefused(url.toString());
}

void BrowserView::ShowNotice(const QString& text)
{
    Notice->setText(text);
    Notice->show();
    if (m_engine)
        m_engine->hide();
}
