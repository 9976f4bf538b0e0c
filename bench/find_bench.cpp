// Find and replace on a generated document shown in the text tab: 1,000
// clicks of Find Next (forward, forward with whole words, backward), and
// Replace All over every 100th, every 10th and every record of the document,
// each run replacing back what the one before replaced (match case on); and
// single clicks of Replace.
//
// Last measured on 10 MB (bare parse about 270 ms): 1,000 Find Next clicks
// about 30 ms; one Replace about 35 ms (250 ms when the text before was
// handed over as rich text); Replace All about 0.13 s (0.3 s) whether it
// makes 500 or 50,000 replacements.
//
// Whole words on a minified document, all of it on one line, beside the same
// document with each element on a line of its own: one click of Find Next
// (forward, backward) and of Replace that passes over every place of the
// search text, none of them a whole word, and Replace All over places half
// of which are whole words (match case on).
//
// Last measured on 1 MB (43,690 places): Find Next forward and Replace about
// 14 ms on one line and on many (25 s on the one line while each place
// passed over cost a walk over it); backward 12 ms and 4 ms; Replace All
// 0.4 s on one line, 38 ms on many, the difference the widget's laying out
// of the one long line anew after the whole-text step (4.6 s before).

#include "documents.h"

#include "docwindow/docwindow.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "platform/interaction.h"
#include "platform/settingsstore.h"
#include "platform/textpane.h"
#include "textview/frmfind.h"
#include "textview/textview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

// Answers every box with its first button: a message must not wait for a
// user who is not there.
class QuietResponder : public Responder {
public:
    Answer Respond(const Prompt&, QDialog*) override { return Answer{}; }
};

struct FindSetting {
    QTemporaryDir dir;
    std::unique_ptr<frmMDIMain> main;
    QuietResponder responder;
    FindSetting()
    {
        SetResponder(&responder);
        if (!frmMDIMain::Instance()) {
            SetSettingsFolder(dir.path() + QStringLiteral("/settings"));
            main = std::make_unique<frmMDIMain>();
            main->MDIForm_Load();
            main->resize(1200, 800);
            main->show();
            QApplication::processEvents();
        }
    }
};

FindSetting& Env()
{
    static FindSetting* env = nullptr;
    if (!env) {
        env = new FindSetting;
        qAddPostRoutine([] {
            SetResponder(nullptr);
            delete env;
            env = nullptr;
        });
    }
    return *env;
}

// A window showing the document in its text tab, the dialog loaded on its
// first pane as Ctrl+F loads it.
struct FindWindow {
    DocWindow* w = nullptr;
    std::unique_ptr<frmFind> form;

    explicit FindWindow(int megabytes)
        : FindWindow(QStringLiteral("find%1.xml").arg(megabytes),
                     [megabytes] { return MakeDocument(qsizetype(megabytes) * 1024 * 1024); })
    {
    }
    // The document of that file name, written once from `make`.
    FindWindow(const QString& name, const std::function<QString()>& make)
    {
        const QString path = Env().dir.path() + QLatin1Char('/') + name;
        if (!QFile::exists(path)) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(make().toUtf8());
        }
        OpenFile(path, w);
        if (!w)
            return;
        w->SelectTab(TabKey::kText);
        QApplication::processEvents();
        form = std::make_unique<frmFind>(w);
        goFindTarget = w->textView->FocusedPane();
        form->Form_Load();
    }
    ~FindWindow()
    {
        form.reset();
        if (w) {
            w->mbTextChange = false;
            w->msOpenText = w->rtxtXML->Text();
            w->SubWindow()->close();
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Range 1: 0 forward, 1 forward with whole words, 2 backward.
void BM_FindNext(benchmark::State& state)
{
    FindWindow fw(int(state.range(0)));
    if (!fw.w) {
        state.SkipWithError("the document did not open");
        return;
    }
    frmFind& f = *fw.form;
    f.cmbFind->setEditText(QStringLiteral("mixed"));
    f.chkWW->setChecked(state.range(1) == 1);
    (state.range(1) == 2 ? f.optDU : f.optDA)->setChecked(true);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            f.cmdFind_Click();
        benchmark::DoNotOptimize(goFindTarget->SelStart());
    }
    if (goFindTarget->SelLength() != 5)
        state.SkipWithError("Find Next found nothing");
}

// Range 1: the records replaced, every 100th (1), every 10th (2) or every
// one (3).
void BM_ReplaceAll(benchmark::State& state)
{
    FindWindow fw(int(state.range(0)));
    if (!fw.w) {
        state.SkipWithError("the document did not open");
        return;
    }
    frmFind& f = *fw.form;
    f.chkMC->setChecked(true);
    QString lower = QStringLiteral("00 &amp;");
    QString upper = QStringLiteral("00 &AMP;");
    if (state.range(1) == 2) {
        lower = QStringLiteral("0 &amp;");
        upper = QStringLiteral("0 &AMP;");
    } else if (state.range(1) == 3) {
        lower = QStringLiteral("mixed");
        upper = QStringLiteral("MIXED");
    }
    const int64_t replacements = goFindTarget->Text().count(lower);
    bool back = false;
    for (auto _ : state) {
        f.cmbFind->setEditText(back ? upper : lower);
        f.cmbReplace->setEditText(back ? lower : upper);
        f.cmdReplaceAll_Click();
        back = !back;
    }
    if (goFindTarget->Text().count(back ? upper : lower) != replacements)
        state.SkipWithError("Replace All did not replace every occurrence");
    state.counters["replacements"] = double(replacements);
    // The time of one run for 1,000 replacements.
    state.counters["per1000"] = benchmark::Counter(double(replacements) / 1000.0,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// One click of Replace, which makes one whole-text step of its own.
void BM_ReplaceOne(benchmark::State& state)
{
    FindWindow fw(int(state.range(0)));
    if (!fw.w) {
        state.SkipWithError("the document did not open");
        return;
    }
    frmFind& f = *fw.form;
    f.chkMC->setChecked(true);
    f.cmbFind->setEditText(QStringLiteral("mixed"));
    f.cmbReplace->setEditText(QStringLiteral("MIXED"));
    for (auto _ : state)
        f.cmdReplace_Click();
    if (goFindTarget->SelText() != QStringLiteral("MIXED"))
        state.SkipWithError("Replace replaced nothing");
}

// A minified document of about that many KB on one line: records of two
// words that hold "alph" as whole words do not ("alpha", "alphabet"), of
// which "alpha" is one, and of their upper-case twins. With `lines`, the same
// records with a line break after each element.
QString MakeMinified(int kilobytes, bool lines)
{
    const QString record = QStringLiteral("<item id=\"1\">alpha beta ALPHAbet alphabet</item>");
    const QString br = lines ? QStringLiteral("\r\n") : QString();
    const qsizetype records = qsizetype(kilobytes) * 1024 / record.size();
    QString doc = QStringLiteral("<r>") + br;
    doc.reserve(records * (record.size() + br.size()) + 16);
    for (qsizetype i = 0; i < records; ++i)
        doc += record + br;
    doc += QStringLiteral("</r>");
    return doc;
}

// Range 0: KB; range 1: one line (0) or many (1); range 2: the road, one
// click of Find Next forward (0) or backward (1) or of Replace (2) for
// "alph", whole words, which passes over every place and finds none; or
// Replace All (3) of "alpha" with "ALPHA", whole words, each run replacing
// back what the one before replaced.
void BM_WholeWords(benchmark::State& state)
{
    const int kilobytes = int(state.range(0));
    const bool lines = state.range(1) == 1;
    const int road = int(state.range(2));
    FindWindow fw(QStringLiteral("minified%1%2.xml").arg(kilobytes).arg(lines ? "lines" : "line"),
                  [&] { return MakeMinified(kilobytes, lines); });
    if (!fw.w) {
        state.SkipWithError("the document did not open");
        return;
    }
    frmFind& f = *fw.form;
    f.chkWW->setChecked(true);
    f.chkMC->setChecked(true);
    (road == 1 ? f.optDU : f.optDA)->setChecked(true);
    const QString text = goFindTarget->Text();
    const int64_t places = text.count(QStringLiteral("alph"));
    if (road < 3) {
        f.cmbFind->setEditText(QStringLiteral("alph"));
        f.cmbReplace->setEditText(QStringLiteral("x"));
        for (auto _ : state) {
            if (road == 2)
                f.cmdReplace_Click();
            else
                f.cmdFind_Click();
            benchmark::DoNotOptimize(goFindTarget->SelStart());
        }
        if (goFindTarget->SelLength() != 0 || goFindTarget->TextLength() != text.size())
            state.SkipWithError("a whole word was found where there is none");
    } else {
        bool back = false;
        for (auto _ : state) {
            f.cmbFind->setEditText(back ? QStringLiteral("ALPHA") : QStringLiteral("alpha"));
            f.cmbReplace->setEditText(back ? QStringLiteral("alpha") : QStringLiteral("ALPHA"));
            f.cmdReplaceAll_Click();
            back = !back;
        }
        QString expected = text;
        if (back)
            expected.replace(QStringLiteral("alpha beta"), QStringLiteral("ALPHA beta"));
        if (goFindTarget->Text() != expected)
            state.SkipWithError("Replace All did not replace the whole words, or replaced more");
    }
    state.counters["places"] = double(places);
}

}  // namespace

BENCHMARK(BM_WholeWords)
    ->ArgsProduct({{64, 256, 1024, 4096}, {0, 1}, {0, 1, 2, 3}})
    ->ArgNames({"KB", "lines", "road"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReplaceOne)->ArgName("MB")->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindNext)
    ->ArgsProduct({{1, 10, 50}, {0, 1, 2}})
    ->ArgNames({"MB", "way"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReplaceAll)
    ->ArgsProduct({{1, 10, 50}, {1, 2, 3}})
    ->ArgNames({"MB", "every"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
