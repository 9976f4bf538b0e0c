// Big documents (bench/run_big.sh runs each case in a process of its own,
// beside libxml2's bare parse of the same file):
//
// - "big/type first key 50": the first key typed into the first pane of a
//   50 MiB document just opened on the text tab, until the pane holds it and
//   has painted; "big/type key 50": each of the 100 keys after it.
// - "big/open 50 list", "big/open 50 text": opening the 50 MiB document, the
//   window left on the list or with the text showing, with the process's
//   peak memory (peak_MiB) beside the file's (file_MiB).
// - "big/long line key", "big/long line leave", "big/long line undo": on a
//   document whose one text node holds 5,000,000 characters on one line, a
//   key typed in the middle of it, the focus leaving the pane after that key
//   (the text parsed back into the tree), and the undo of the key.
// The yardstick of each, libxml2's bare parse of the same file, runs in a
// process of its own (bench_bare_parse, bench/start/bareparse.cpp): inside
// this process it took half as long again.

#include "benchenv.h"
#include "documents.h"

#include "docwindow/docwindow.h"
#include "docwindow/openfile.h"
#include "platform/textpane.h"
#include "textview/textview.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// With QN_PERF_CTL naming perf's control pipe (perf record --control
// fifo:<pipe> -D -1), only the timed steps are recorded.
void Profile(bool on)
{
    static FILE* control = [] {
        const QByteArray path = qgetenv("QN_PERF_CTL");
        return path.isEmpty() ? nullptr : std::fopen(path.constData(), "w");
    }();
    if (control) {
        std::fputs(on ? "enable\n" : "disable\n", control);
        std::fflush(control);
    }
}

// Timing resumed and paused together with the profile.
void Resume(benchmark::State& state)
{
    state.ResumeTiming();
    Profile(true);
}

void Pause(benchmark::State& state)
{
    Profile(false);
    state.PauseTiming();
}

// The documents are written once into the folder QN_BENCH_DIR names (run_big.sh
// makes one for the run and writes them from a process of their own, so that
// making them weighs on no case's memory), else into this process's folder.
QString BigFile(const QString& name, const std::function<QByteArray()>& make)
{
    const QString folder = qEnvironmentVariableIsSet("QN_BENCH_DIR") ? qEnvironmentVariable("QN_BENCH_DIR")
                                                                      : BenchEnv().dir.path();
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(make());
    }
    return path;
}

QString Document50() { return BigFile(QStringLiteral("big50.xml"), [] { return MakeDocument(50 << 20).toUtf8(); }); }

// The long line: 5,000,000 characters of one text node, words with letters
// beyond ASCII and escaped markup among them.
constexpr int kLongLineCharacters = 5'000'000;

QString LongLineDocument()
{
    return BigFile(QStringLiteral("longline.xml"), [] {
        const QString unit = QStringLiteral("Grüße, café & naïve <straße> – übermäßig lange Zeile ");
        QString value;
        value.reserve(kLongLineCharacters + unit.size());
        while (value.size() < kLongLineCharacters)
            value += unit;
        value.truncate(kLongLineCharacters);
        QString escaped = value.toHtmlEscaped();
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<doc>\r\n\t<line>") + escaped +
                QStringLiteral("</line>\r\n</doc>\r\n"))
            .toUtf8();
    });
}

// The document opened on the text tab with the first pane focused.
DocWindow* OpenOnText(benchmark::State& state, const QString& path)
{
    BenchEnv();  // the main window
    DocWindow* w = nullptr;
    OpenFile(path, w);
    if (!w) {
        state.SkipWithError("the document did not open");
        return nullptr;
    }
    w->SelectTab(TabKey::kText);
    QApplication::processEvents();
    w->rtxtXML->SetFocus();
    QApplication::processEvents();
    return w;
}

void TypeKey(TextPane* pane, QChar c = QLatin1Char('a'))
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
    QApplication::sendEvent(pane, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(c));
    QApplication::sendEvent(pane, &release);
    QApplication::processEvents();
}

void Close(DocWindow* w)
{
    w->msOpenText = w->rtxtXML->Text();
    w->mbTextChange = false;
    CloseBenchWindow(w);
}

void TypeFirstKey(benchmark::State& state)
{
    const QString path = Document50();
    for (auto _ : state) {
        state.PauseTiming();
        DocWindow* w = OpenOnText(state, path);
        if (!w)
            break;
        w->rtxtXML->SetSelStart(200);
        QApplication::processEvents();
        const int length = w->rtxtXML->TextLength();
        Resume(state);
        TypeKey(w->rtxtXML);
        Pause(state);
        if (w->rtxtXML->TextLength() != length + 1 || w->rtxtXML2->TextLength() != length + 1)
            state.SkipWithError("the key did not reach both panes");
        Close(w);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = PeakResidentMiB();
}

// Timed by hand: each iteration's time is that of one key of the 100.
void TypeKeys(benchmark::State& state)
{
    const QString path = Document50();
    for (auto _ : state) {
        DocWindow* w = OpenOnText(state, path);
        if (!w)
            break;
        w->rtxtXML->SetSelStart(200);
        TypeKey(w->rtxtXML);
        const int length = w->rtxtXML->TextLength();
        const auto start = std::chrono::steady_clock::now();
        Profile(true);
        for (int i = 0; i < 100; ++i)
            TypeKey(w->rtxtXML, QChar(u'a' + i % 26));
        Profile(false);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / 100);
        if (w->rtxtXML->TextLength() != length + 100 || w->rtxtXML2->TextLength() != length + 100)
            state.SkipWithError("the keys did not reach both panes");
        Close(w);
    }
    state.counters["peak_MiB"] = PeakResidentMiB();
}

// The 50 MiB open, the window left on the list it opens with or the text
// tab chosen.
void Open50(benchmark::State& state, bool showText)
{
    const QString path = Document50();
    BenchEnv();  // the main window
    for (auto _ : state) {
        Profile(true);
        DocWindow* w = nullptr;
        OpenFile(path, w);
        if (w && showText)
            w->SelectTab(TabKey::kText);
        QApplication::processEvents();
        Pause(state);
        if (!w || w->tvXML.Count() < 2)
            state.SkipWithError("the document did not open");
        if (w)
            CloseBenchWindow(w);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = PeakResidentMiB();
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
}

// The long line's document open on the text, the caret in the middle of the
// line (and the line on the screen).
DocWindow* OpenOnLongLine(benchmark::State& state)
{
    DocWindow* w = OpenOnText(state, LongLineDocument());
    if (!w)
        return nullptr;
    // After a blank, so that the key goes between words, not into a reference.
    const int middle = int(w->rtxtXML->Text().indexOf(QLatin1Char(' '), w->rtxtXML->LineStart(2) + kLongLineCharacters / 2));
    w->rtxtXML->SetSelStart(middle + 1);
    QApplication::processEvents();
    return w;
}

enum class LongLineStep { Key, Leave, Undo };

void LongLine(benchmark::State& state, LongLineStep timed)
{
    for (auto _ : state) {
        state.PauseTiming();
        DocWindow* w = OpenOnLongLine(state);
        if (!w)
            break;
        const QString before = w->rtxtXML->Text();
        if (timed == LongLineStep::Key)
            Resume(state);
        TypeKey(w->rtxtXML);
        if (timed == LongLineStep::Key)
            Pause(state);
        if (w->rtxtXML->TextLength() != before.size() + 1)
            state.SkipWithError("the key did not reach the pane");
        if (timed == LongLineStep::Leave)
            Resume(state);
        w->tvXMLView->setFocus();
        QApplication::processEvents();
        if (timed == LongLineStep::Leave)
            Pause(state);
        if (w->mbTextChange || !w->textView->FirstFocusDone())
            state.SkipWithError("leaving the pane did not parse the text");
        if (timed == LongLineStep::Undo)
            Resume(state);
        w->rUndo();
        QApplication::processEvents();
        if (timed == LongLineStep::Undo)
            Pause(state);
        if (w->rtxtXML->Text() != before)
            state.SkipWithError("the undo did not bring the text back");
        Close(w);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = PeakResidentMiB();
}

// Each case runs once in its process; bench/run_big.sh takes the medians.
benchmark::internal::Benchmark* Case(const char* name, void (*fn)(benchmark::State&))
{
    return benchmark::RegisterBenchmark(name, fn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("big/prepare", [](benchmark::State& s) {
        for (auto _ : s) {
            Document50();
            LongLineDocument();
        }
    })->Iterations(1);
    Case("big/type first key 50", TypeFirstKey);
    benchmark::RegisterBenchmark("big/type key 50", TypeKeys)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
    Case("big/open 50 list", [](benchmark::State& s) { Open50(s, false); });
    Case("big/open 50 text", [](benchmark::State& s) { Open50(s, true); });
    Case("big/long line key", [](benchmark::State& s) { LongLine(s, LongLineStep::Key); });
    Case("big/long line leave", [](benchmark::State& s) { LongLine(s, LongLineStep::Leave); });
    Case("big/long line undo", [](benchmark::State& s) { LongLine(s, LongLineStep::Undo); });
    return true;
}();

}  // namespace
