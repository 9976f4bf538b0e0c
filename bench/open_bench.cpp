// The open pipeline (read the file, parse, build the tree, show the text in a
// document window), the switch to the text tab alone, one tree edit followed
// by the text's regeneration (the first after opening, and one of those that
// follow), and an edit, its regeneration and its undo, on 1, 10 and 50 MB;
// libxml2's bare parse of the same bytes is BM_Libxml2BareParse.
//
// BM_OpenDocument also reports the process's memory: its high-water mark
// (peak_MiB, which tells the open's own peak when the benchmark runs alone in
// its process, as bench/run_sizes.sh runs it), the file's size (file_MiB), and
// how much the process grew from the first closed window to the last
// (growth_MiB): closed windows are freed before the next run, which fails
// when one is not.
//
// Last measured on 10 MB: one tree edit with its regeneration and check
// about 0.1 times the bare parse; the first after opening about 1 time (the
// whole text written once, about 0.7 times). BM_CaretMove: a click about
// 0.007 times the bare parse, the first click after an edit (the text's
// table of openings built again) about 0.07 times.

#include "benchenv.h"
#include "documents.h"

#include "core/globals.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "platform/settingsstore.h"
#include "platform/textpane.h"
#include "textview/textview.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Written once into the folder QN_BENCH_DIR names (bench/run_sizes.sh makes
// one for its run, whose processes share the files), else into this
// process's folder. The main window is made first, untimed.
QString DocumentFile(int megabytes)
{
    const QString own = BenchEnv().dir.path();
    const QString folder = qEnvironmentVariableIsSet("QN_BENCH_DIR") ? qEnvironmentVariable("QN_BENCH_DIR") : own;
    const QString path = folder + QStringLiteral("/doc%1.xml").arg(megabytes);
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(MakeDocument(qsizetype(megabytes) * 1024 * 1024).toUtf8());
    }
    return path;
}

qint64 FileSize(const QString& path) { return QFile(path).size(); }

// Range 1: 0 leaves the window on the view it opens with (the list), 1 then
// chooses the text tab, so that the text goes into the pane's widget.
void BM_OpenDocument(benchmark::State& state)
{
    const QString path = DocumentFile(int(state.range(0)));
    const bool showText = state.range(1) != 0;
    double firstClosed = -1, lastClosed = 0;
    for (auto _ : state) {
        DocWindow* w = nullptr;
        OpenFile(path, w);
        if (w && showText)
            w->SelectTab(TabKey::kText);
        // Until the window has painted what it shows.
        QApplication::processEvents();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        if (!w || w->tvXML.Count() < 2)
            state.SkipWithError("the document did not open");
        if (!CloseBenchWindow(w))
            state.SkipWithError("a closed window was not freed");
        lastClosed = ResidentMiB();
        if (firstClosed < 0)
            firstClosed = lastClosed;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileSize(path));
    state.counters["peak_MiB"] = PeakResidentMiB();
    state.counters["file_MiB"] = double(FileSize(path)) / (1024.0 * 1024.0);
    state.counters["growth_MiB"] = lastClosed - firstClosed;
}

// What showing the text adds on its own: the switch to the text tab of a
// window opened on the list, until painted.
void BM_ShowTextTab(benchmark::State& state)
{
    const QString path = DocumentFile(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        DocWindow* w = nullptr;
        OpenFile(path, w);
        QApplication::processEvents();
        if (!w)
            state.SkipWithError("the document did not open");
        state.ResumeTiming();
        if (w)
            w->SelectTab(TabKey::kText);
        QApplication::processEvents();
        state.PauseTiming();
        if (!CloseBenchWindow(w))
            state.SkipWithError("a closed window was not freed");
        state.ResumeTiming();
    }
}

// Changes the first text node's value, as an edit in the tree does.
bool EditFirstText(DocWindow* w, int round)
{
    for (TreeNode n = w->tvXML.Root(); n; n = n.Child() ? n.Child() : n.Next()) {
        if (n.KeyNodeType() == 3) {
            const QString value = QStringLiteral("edited %1").arg(round);
            n.SetText(value);
            n.SetTag(value);
            w->mbTreeChanged = true;
            return true;
        }
    }
    return false;
}

// A window on the document, with the first edit after opening made and its
// text regenerated (BM_FirstTreeEditAfterOpening times that one).
DocWindow* OpenAndEditOnce(const QString& path, bool showText, int& round)
{
    DocWindow* w = nullptr;
    OpenFile(path, w);
    if (w && showText)
        w->SelectTab(TabKey::kText);
    QApplication::processEvents();
    if (w && EditFirstText(w, ++round)) {
        w->DoTree();
        QApplication::processEvents();
    }
    return w;
}

// One edit and its regeneration, as edits follow each other.
void BM_TreeEditAndRegenerate(benchmark::State& state)
{
    const QString path = DocumentFile(int(state.range(0)));
    int round = 0;
    DocWindow* w = OpenAndEditOnce(path, state.range(1) != 0, round);
    for (auto _ : state) {
        state.PauseTiming();
        if (!w || !EditFirstText(w, ++round)) {
            state.SkipWithError("no text node to edit");
            break;
        }
        state.ResumeTiming();
        w->DoTree();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->rtxtXML->Text().size());
    }
    if (w) {
        // What the edit's undo step keeps of the two texts, in bytes (its own
        // characters; a side kept whole is shared with the panes).
        const UndoRecord& step = w->textView->UndoStack().back();
        if (step.Whole)
            state.counters["step_bytes"] = double(2 * ((step.Whole->beforeWhole ? 0 : step.Whole->before.text.size()) +
                                                       (step.Whole->afterWhole ? 0 : step.Whole->after.text.size())) +
                                                  sizeof(WholeTextChange));
        w->msOpenText = w->rtxtXML->Text();  // closes without the save question
        if (!CloseBenchWindow(w))
            state.SkipWithError("a closed window was not freed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileSize(path));
}

// The first edit after opening: the text shown is the file's, and the whole
// text is written from the tree.
void BM_FirstTreeEditAfterOpening(benchmark::State& state)
{
    const QString path = DocumentFile(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        DocWindow* w = nullptr;
        OpenFile(path, w);
        if (w && state.range(1) != 0)
            w->SelectTab(TabKey::kText);
        QApplication::processEvents();
        if (!w || !EditFirstText(w, 1)) {
            state.SkipWithError("no text node to edit");
            break;
        }
        state.ResumeTiming();
        w->DoTree();
        QApplication::processEvents();
        state.PauseTiming();
        w->msOpenText = w->rtxtXML->Text();
        CloseBenchWindow(w);
        state.ResumeTiming();
    }
}

// One edit, its regeneration and the undo of it, with the text showing. The
// undo parses the text it puts back into the tree again.
void BM_TreeEditRegenerateAndUndo(benchmark::State& state)
{
    const QString path = DocumentFile(int(state.range(0)));
    int round = 0;
    DocWindow* w = OpenAndEditOnce(path, true, round);
    for (auto _ : state) {
        state.PauseTiming();
        if (!w || !EditFirstText(w, ++round)) {
            state.SkipWithError("no text node to edit");
            break;
        }
        const QString before = w->rtxtXML->Text();
        state.ResumeTiming();
        w->DoTree();
        w->rUndo();
        QApplication::processEvents();
        state.PauseTiming();
        if (w->rtxtXML->Text() != before)
            state.SkipWithError("the undo did not bring the text back");
        state.ResumeTiming();
    }
    if (w) {
        w->msOpenText = w->rtxtXML->Text();
        CloseBenchWindow(w);
    }
}

// The document of the benchmark's size opened with the text showing and the
// first pane focused; null (the benchmark skipped) when it does not open.
DocWindow* OpenOnTheText(benchmark::State& state)
{
    DocWindow* w = nullptr;
    OpenFile(DocumentFile(int(state.range(0))), w);
    if (w)
        w->SelectTab(TabKey::kText);
    QApplication::processEvents();
    if (!w) {
        state.SkipWithError("the document did not open");
        return nullptr;
    }
    w->rtxtXML->SetFocus();
    QApplication::processEvents();
    return w;
}

// One character typed into the text of a document with the text showing:
// the pane's edit, its typing step and the step's copy into the other pane.
void BM_TypeACharacter(benchmark::State& state)
{
    DocWindow* w = OpenOnTheText(state);
    if (!w)
        return;
    TextPane* pane = w->rtxtXML;
    pane->SetSelStart(200);
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(pane, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(pane, &release);
        QApplication::processEvents();
    }
    state.counters["steps"] = double(w->iUndoPointer);
    w->msOpenText = w->rtxtXML->Text();
    w->mbTextChange = false;
    CloseBenchWindow(w);
}

// One caret move by a click in the text: the caret's line and column to the
// status bar, its node selected in the tree and its path shown. With
// `edited` 1 each click follows a typed character, so the node tables are
// built again (the first click after an edit); with 0 they are kept.
void BM_CaretMove(benchmark::State& state)
{
    const bool edited = state.range(1) != 0;
    DocWindow* w = OpenOnTheText(state);
    if (!w)
        return;
    TextPane* pane = w->rtxtXML;
    const int length = pane->TextLength();
    int at = length / 3;
    w->textView->rtxtXML_Click();  // the first lookup builds the tables
    for (auto _ : state) {
        if (edited) {
            state.PauseTiming();
            pane->SetSelStart(200);
            pane->SetSelText(QStringLiteral("a"));
            state.ResumeTiming();
        }
        // Places spread over the text, far apart.
        at = (at + 7919 * 131) % length;
        pane->SetSelStart(at);
        w->textView->rtxtXML_Click();
    }
    w->msOpenText = w->rtxtXML->Text();
    w->mbTextChange = false;
    CloseBenchWindow(w);
}

}  // namespace

BENCHMARK(BM_CaretMove)
    ->ArgsProduct({{1, 10, 50}, {0, 1}})
    ->ArgNames({"MB", "edited"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenDocument)
    ->ArgsProduct({{1, 10, 50}, {0, 1}})
    ->ArgNames({"MB", "text"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Each run opens a document untimed first: a few runs are enough.
BENCHMARK(BM_ShowTextTab)->ArgName("MB")->Arg(1)->Arg(10)->Arg(50)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreeEditAndRegenerate)
    ->ArgsProduct({{1, 10, 50}, {0, 1}})
    ->ArgNames({"MB", "text"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Each run opens a document untimed first: a few runs are enough.
BENCHMARK(BM_FirstTreeEditAfterOpening)
    ->ArgsProduct({{1, 10, 50}, {0, 1}})
    ->ArgNames({"MB", "text"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TreeEditRegenerateAndUndo)->ArgName("MB")->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeACharacter)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
