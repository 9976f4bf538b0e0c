#include "platform/longwork.h"

#include "platform/interaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace longwork_detail {
qint64 g_nextCheck = std::numeric_limits<qint64>::max();
}  // namespace longwork_detail

namespace {

using longwork_detail::g_nextCheck;

constexpr qint64 kNever = std::numeric_limits<qint64>::max();
constexpr qint64 kAlways = std::numeric_limits<qint64>::min();
constexpr int kShowAfterMs = 1000;
constexpr int kEventsEveryMs = 50;
// The bar's steps: a stage of a known size is shown in thousandths.
constexpr int kBarSteps = 1000;

int g_showAfter = kShowAfterMs;
int g_eventsEvery = kEventsEveryMs;

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> call;
};

// While the dialog shows, the main window's widgets are told of no focus
// they lose to it or get back: their handlers (a pane's text parsed back
// into the tree, say) must not run under the work.
class FocusHold final : public QObject {
public:
    explicit FocusHold(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~FocusHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && m_window && widget->window() == m_window;
    }

private:
    QPointer<QWidget> m_window;
};

struct Work {
    int depth = 0;
    bool cancelled = false;
    bool lastCancelled = false;
    int paused = 0;
    QElapsedTimer clock;
    qint64 lastPass = -1;
    QString label;
    qint64 total = 0;
    qint64 stride = 1;
    bool sureToBeLong = false;  // WorkSureToBeLong: the dialog shows at the next step
    QPointer<QProgressDialog> dialog;
    QPointer<QProgressBar> bar;
    std::unique_ptr<FocusHold> focusHold;
    std::vector<Waiting> waiting;
};
Work g_work;

void Post(QObject* context, std::function<void()> call)
{
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

// How many units pass between two looks at the clock: about a thousandth of
// a stage of known size.
qint64 StrideOf(qint64 total)
{
    if (g_eventsEvery == 0)
        return 1;
    return total > 0 ? std::max<qint64>(1, total / kBarSteps) : 64;
}

// The bar is the dialog's own, set directly: QProgressDialog::setValue
// would show the dialog by its own clock, also while a question has put it
// away. A part of unknown size shows the units done in the label, and its
// busy bar holds them as its value.
void ShowValue(qint64 done)
{
    QProgressDialog& d = *g_work.dialog;
    QProgressBar& bar = *g_work.bar;
    if (g_work.total > 0) {
        if (d.labelText() != g_work.label)
            d.setLabelText(g_work.label);
        if (bar.maximum() != kBarSteps)
            bar.setRange(0, kBarSteps);
        bar.setValue(int(std::clamp<qint64>(done * kBarSteps / g_work.total, 0, kBarSteps)));
        return;
    }
    d.setLabelText(g_work.label + QLatin1Char(' ') + QLocale().toString(done));
    if (bar.maximum() != 0)
        bar.setRange(0, 0);
    bar.setValue(int(std::min<qint64>(done, std::numeric_limits<int>::max())));
}

void MakeDialog()
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = DialogParent();
    auto* d = new QProgressDialog(parent);
    d->setObjectName(QStringLiteral("dlgProgress"));
    auto* bar = new QProgressBar(d);
    bar->setObjectName(QStringLiteral("barProgress"));
    d->setBar(bar);
    g_work.bar = bar;
    d->setWindowTitle(DefaultBoxTitle());
    d->setWindowModality(Qt::ApplicationModal);
    d->setAutoReset(false);
    d->setAutoClose(false);
    // Typing meant for the document must not press it: the mouse, Escape
    // and the close box cancel.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), d);
    cancel->setObjectName(QStringLiteral("cmdCancelWork"));
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    d->setCancelButton(cancel);
    // Escape rejects the dialog, which only hides it.
    QObject::connect(d, &QDialog::rejected, d, &QProgressDialog::cancel);
    d->setMinimumWidth(d->fontMetrics().averageCharWidth() * 50);
    g_work.dialog = d;
    if (QWidget* main = DialogParent())
        g_work.focusHold = std::make_unique<FocusHold>(main);
}

bool ShouldShow(qint64 now, qint64 done)
{
    if (now >= g_showAfter || g_work.sureToBeLong)
        return true;
    // A stage sure to take longer than the minimum shows after a quarter of it.
    if (g_work.total <= 0 || done <= 0 || now < g_showAfter / 4)
        return false;
    return now * (g_work.total - done) / done >= g_showAfter;
}

[[noreturn]] void RaiseCancel()
{
    g_nextCheck = kAlways;
    throw WorkCancelled();
}

void EndWork()
{
    Work& w = g_work;
    g_nextCheck = kNever;
    delete w.dialog.data();
    w.focusHold.reset();
    w.lastCancelled = w.cancelled;
    w.cancelled = false;
    w.sureToBeLong = false;
    w.paused = 0;
    w.label.clear();
    w.total = 0;
    std::vector<Waiting> waiting = std::move(w.waiting);
    w.waiting.clear();
    for (Waiting& c : waiting)
        if (c.context)
            Post(c.context, std::move(c.call));
}

}  // namespace

void longwork_detail::Check(qint64 done)
{
    Work& w = g_work;
    if (w.depth == 0) {
        g_nextCheck = kNever;
        return;
    }
    if (w.cancelled)
        RaiseCancel();
    g_nextCheck = done + w.stride;
    const qint64 now = w.clock.elapsed();
    if (w.lastPass >= 0 && now - w.lastPass < g_eventsEvery)
        return;
    w.lastPass = now;
    if (w.paused > 0)
        return;
    if (!w.dialog) {
        if (!ShouldShow(now, done))
            return;
        MakeDialog();
    }
    if (!w.dialog->isVisible())
        w.dialog->show();
    ShowValue(done);
    QCoreApplication::processEvents();
    if (w.dialog && w.dialog->wasCanceled())
        w.cancelled = true;
    if (w.cancelled)
        RaiseCancel();
}

LongWork::LongWork()
{
    Work& w = g_work;
    if (w.depth++ > 0)
        return;
    w.cancelled = false;
    w.lastCancelled = false;
    w.lastPass = -1;
    w.total = 0;
    w.stride = StrideOf(0);
    w.clock.start();
    g_nextCheck = 0;
}

LongWork::~LongWork()
{
    if (--g_work.depth == 0)
        EndWork();
}

void WorkStage(const QString& label, qint64 total)
{
    Work& w = g_work;
    if (w.depth == 0)
        return;
    w.label = label;
    w.total = total;
    w.stride = StrideOf(total);
    if (!w.cancelled)
        g_nextCheck = 0;
    if (w.dialog && w.dialog->isVisible())
        ShowValue(0);
}

void WorkSureToBeLong()
{
    Work& w = g_work;
    if (w.depth == 0)
        return;
    w.sureToBeLong = true;
    if (!w.cancelled)
        g_nextCheck = 0;
}

bool WorkRunning() { return g_work.depth > 0; }

void CancelWork()
{
    if (g_work.depth == 0)
        return;
    g_work.cancelled = true;
    g_nextCheck = kAlways;
}

bool LastWorkCancelled() { return g_work.lastCancelled; }

bool HandlingCancel()
{
    try {
        throw;
    } catch (const WorkCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void RethrowIfCancel()
{
    if (g_work.depth > 0 && HandlingCancel())
        throw;
}

void AfterWork(QObject* context, std::function<void()> call)
{
    if (g_work.depth == 0) {
        Post(context, std::move(call));
        return;
    }
    g_work.waiting.push_back({context, std::move(call)});
}

WorkPause::WorkPause()
{
    if (g_work.depth == 0)
        return;
    m_counted = true;
    ++g_work.paused;
    if (g_work.dialog && g_work.dialog->isVisible()) {
        g_work.dialog->hide();
        m_hid = true;
    }
}

WorkPause::~WorkPause()
{
    if (m_counted && g_work.paused > 0)
        --g_work.paused;
    if (m_hid && g_work.dialog && !g_work.cancelled)
        g_work.dialog->show();
}

void SetWorkTiming(int showAfterMs, int eventsEveryMs)
{
    g_showAfter = showAfterMs < 0 ? kShowAfterMs : showAfterMs;
    g_eventsEvery = eventsEveryMs < 0 ? kEventsEveryMs : eventsEveryMs;
}
