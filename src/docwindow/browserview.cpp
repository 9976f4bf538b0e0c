/*
 * Runs a web engine view inside a plain widget and decides which addresses it may load. The
 * widget's first show event leads to StartEngine, which resolves a factory function from a
 * separately loaded module and makes the frame with this object as its host. Navigate sets the one
 * allowed file and either loads it or parks it until the engine exists and is idle. The frame
 * reports back through Allowed, Refused, Loaded and PageProcessEnded, and Loaded sends a parked
 * file on its way.
 */
#include "docwindow/browserview.h"

#include "docwindow/webengineapi.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <QFileInfo>
#include <QLibrary>
#include <QWidget>
#include <unistd.h>

namespace {

std::optional<QString> g_startProblemOverride;

bool SandboxDisabled()
{
    // The variable counts as soon as it is set, whatever its value, even an empty one.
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
    // Both sides are normalised as text, so /tmp/x/../a.xml matches /tmp/a.xml.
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
    // Tests whether an override is present, not its text: an override holding an empty string
    // reports that the engine can start, even for root.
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
    // The frame holds this object as its host, so it goes first. IE is left to its parent widget.
    delete m_frame;
    m_frame = nullptr;
    m_engine = nullptr;
}

bool BrowserView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == IE && event->type() == QEvent::Show && !m_startTried) {
        // Set before the outcome is known, so a failed start is not tried again on later shows.
        m_startTried = true;
        const QString problem = WebEngineStartProblem();
        if (!problem.isEmpty())
            ShowNotice(problem);
        else  // once the view has finished showing, so that the engine's own view can show before it loads
            QMetaObject::invokeMethod(this, &BrowserView::StartEngine, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// The engine's module: beside the program, else where the build put it.
MakeWebEngineFrame WebEngineModule(QString& error)
{
    static MakeWebEngineFrame make = nullptr;
    if (make)
        return make;
    const QString built = QStringLiteral(QN_WEB_MODULE);
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(built).fileName();
    // A file that exists but fails to resolve leaves its error and the loop goes on; the last such
    // error is the one reported.
    for (const QString& path : {beside, built}) {
        if (!QFileInfo::exists(path))
            continue;
        // QLibrary's destructor does not unload the module, so the resolved pointer stays valid
        // after this local is gone.
        QLibrary module(path);
        make = reinterpret_cast<MakeWebEngineFrame>(module.resolve(kMakeWebEngineFrame));
        if (make)
            return make;
        error = module.errorString();
    }
    if (error.isEmpty())
        error = QStringLiteral("its module %1 is missing").arg(QFileInfo(built).fileName());
    return nullptr;
}

}  // namespace

bool BrowserView::Allowed(const QUrl& url) const { return BrowserRequestAllowed(url, m_allowedFile); }

void BrowserView::Refused(const QUrl& url) { NoteRefused(url); }

void BrowserView::Loaded()
{
    // Must be cleared before Navigate, which would otherwise only park the file again.
    m_loading = false;
    if (!m_pendingFile.isEmpty())
        Navigate(m_pendingFile);  // asked for while the last one loaded (a copy: the pending one is cleared)
}

void BrowserView::PageProcessEnded(bool crashed)
{
    m_loading = false;
    if (crashed)
        ShowNotice(QStringLiteral("The browser view stopped: the web engine's page process ended."));
}

void BrowserView::StartEngine()
{
    QString error;
    const MakeWebEngineFrame make = WebEngineModule(error);
    if (!make) {
        ShowNotice(QStringLiteral("The browser view cannot start here: the web engine could not be loaded (%1).")
                       .arg(error));
        return;
    }
    m_frame = make(*this, IE);
    m_engine = m_frame->View();
    m_engine->hide();  // until it has a page to show
    IE->layout()->addWidget(m_engine);
    if (!m_pendingFile.isEmpty())
        Navigate(m_pendingFile);
}

void BrowserView::Navigate(QString path)
{
    // Takes effect at once, even when the load itself has to wait.
    m_allowedFile = path;
    if (!m_engine || m_loading) {
        // Only the latest request is kept: if B and then C are asked for while A loads, Loaded
        // goes straight to C.
        m_pendingFile = path;
        return;
    }
    m_pendingFile.clear();
    m_loading = true;
    // The engine's view shows first: a page asked of a view that is not on
    // screen yet gives way to an empty one.
    Notice->hide();
    m_engine->show();
    m_frame->Load(QUrl::fromLocalFile(path));
}

void BrowserView::NoteRefused(const QUrl& url)
{
    // Recorded before the signal, so a connected slot already finds it in the list.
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
