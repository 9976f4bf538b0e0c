#pragma once
// Work that can take long (opening a large document, the imports, the
// export, generating a schema or a sample) shows how far it is in Qt's
// progress dialog, and the user can cancel it there.
//
// The program runs on one thread. A road opens a LongWork for as long as its
// work lasts; its loops report their progress with WorkStep, which costs one
// comparison almost always. Now and then (every 50 ms) a step looks at the
// clock: once the work has lasted its minimum duration (a second, or a
// quarter of it when the stage is sure to take longer) the dialog shows, and
// from then on the step lets the events through. The dialog is modal, so the
// user's input reaches it alone; the main window's widgets are told of no
// focus they lose to it or get back (their handlers must not run under the
// work).
//
// Cancel (its button, Escape, its close box, CancelWork) makes the next step
// raise WorkCancelled. The road's own error handling unwinds it: every
// handler reached while the work runs throws it on (ReportCurrentError, or
// RethrowIfCancel in a handler that reports nothing), and where the road's
// LongWork has ended it is dropped without a word: a cancel is no error.
// What the road made on the way it takes back there (see OpenFile,
// NewXMLFile).
//
// A LongWork opened while another runs is part of it: one dialog shows both.

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <exception>
#include <functional>

class QObject;

// What WorkStep raises once the user cancelled the running work.
class WorkCancelled final : public std::exception {
public:
    const char* what() const noexcept override { return "The work was cancelled."; }
};

class LongWork {
public:
    LongWork();
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;
};

namespace longwork_detail {
// The next `done` that is looked at: the largest value while no work runs,
// the smallest once the work was cancelled.
extern qint64 g_nextCheck;
void Check(qint64 done);
}  // namespace longwork_detail

// Begins a part of the running work: the dialog's label and how many units
// the part counts (0 when that is not known: the bar then only moves). Does
// nothing while no work runs.
void WorkStage(const QString& label, qint64 total);
// Reports that `done` units of the part are done. Raises WorkCancelled once
// the work was cancelled; does nothing while no work runs.
inline void WorkStep(qint64 done)
{
    if (done >= longwork_detail::g_nextCheck) [[unlikely]]
        longwork_detail::Check(done);
}

// The running work is sure to last longer than the minimum (a document
// known to be large): its progress shows at its next step rather than after
// the minimum duration. Does nothing while no work runs.
void WorkSureToBeLong();
// Whether work runs (a LongWork lives).
bool WorkRunning();
// Cancels the running work, as the dialog's Cancel button does.
void CancelWork();
// Whether the last work that ended was cancelled (false once another began).
bool LastWorkCancelled();

// Inside a catch block: throws a WorkCancelled being handled on while the
// work runs; returns otherwise.
void RethrowIfCancel();
// Inside a catch block: whether the exception being handled is a WorkCancelled.
bool HandlingCancel();

// Runs `call` from the event loop, in `context`'s thread and only while it
// lives: at once when no work runs, else once the work has ended. What the
// events let through during the work must not run meanwhile (a window's
// activation while its document is being read) waits so.
void AfterWork(QObject* context, std::function<void()> call);

// While one lives, the progress dialog is put away (a question asked during
// the work shows alone); it comes back after.
class WorkPause {
public:
    WorkPause();
    ~WorkPause();
    WorkPause(const WorkPause&) = delete;
    WorkPause& operator=(const WorkPause&) = delete;

private:
    bool m_counted = false;
    bool m_hid = false;
};

// Tests: how long work runs before the dialog shows, and how long at least
// between two passes of the event loop, in milliseconds (both 0: the first
// step shows the dialog and every step lets the events through). Negative
// values put the program's own back.
void SetWorkTiming(int showAfterMs, int eventsEveryMs);
