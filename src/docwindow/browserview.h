#pragma once
// The browser view IE: the document's temporary file rendered by the web
// engine, as a page that can neither run code nor reach anything else. The
// engine runs no scripts and no plug-ins, local content may not reach remote
// or other local addresses, and every request and navigation that is not for
// the one file the view was told to show is refused.
//
// The engine is loaded and made the first time the view shows, so windows
// that never show it do not start it, and a program that never shows one
// does not load it. Where it cannot start (running as the root user
// with its sandbox on, which the engine refuses) or its page process ends,
// the view says so in its own area and the rest of the window goes on.

#include "docwindow/webengineapi.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;
class QUrl;
class QWidget;

class BrowserView : public QObject, private WebEngineHost {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent);
    ~BrowserView() override;

    QWidget* IE = nullptr;       // the view's area in the right panel
    QLabel* Notice = nullptr;    // shown in place of the page when the engine cannot show it

    // DisplayAtIE's navigator: shows the file at `path` (again, when it was
    // rewritten); from now on that file is the only address allowed.
    void Navigate(QString path);
    QString AllowedFile() const { return m_allowedFile; }
    // The engine's view (a QWebEngineView), nullptr until the view first
    // shows (or when the engine cannot start here).
    QWidget* Engine() const { return m_engine; }
    // The addresses refused so far, in order.
    const QStringList& RefusedRequests() const { return m_refused; }
    void NoteRefused(const QUrl& url);

signals:
    void RequestRefused(const QString& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartEngine();
    void ShowNotice(const QString& text);
    bool Allowed(const QUrl& url) const override;
    void Refused(const QUrl& url) override;
    void Loaded() override;
    void PageProcessEnded(bool crashed) override;

    WebEngineFrame* m_frame = nullptr;
    QWidget* m_engine = nullptr;  // the frame's view (a QWebEngineView)
    QString m_allowedFile;
    QString m_pendingFile;       // told before the engine started, or while a page loaded
    bool m_loading = false;      // a page is loading
    QStringList m_refused;
    bool m_startTried = false;
};

// Whether the browser view may load a request for `url` while it shows
// `allowedFile`: only that local file, without a query; a fragment is no
// other address.
bool BrowserRequestAllowed(const QUrl& url, const QString& allowedFile);

// Why the web engine cannot start in this process ("" when it can): running
// as the root user without the engine's sandbox turned off (the
// QTWEBENGINE_DISABLE_SANDBOX variable or --no-sandbox), which the engine
// refuses by ending the whole program.
QString WebEngineStartProblem();
// The same decision from its inputs.
QString WebEngineStartProblem(bool runningAsRoot, bool sandboxDisabled);
// Tests: a reason to report in place of the real one (nullopt: the real one).
void OverrideWebEngineStartProblem(std::optional<QString> problem);
