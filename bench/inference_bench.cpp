// Generate Schema up to the text it hands to the new schema window (the walk
// over the tree, the wrapping, the parse and the parser's writing of the
// schema), beside libxml2's bare parse of the same document: the 50 MB bench
// document (argument 0). And its growth: a root with 100,000 and one with
// 200,000 children of distinct names (as many declarations), timed in turn in
// each iteration so that the machine's load weighs on both alike; the counter
// "ratio" is the median of their ratios. bench/run_inference.sh prints both.
//
// Last measured: the 50 MB document about 0.002 times the bare parse (the
// schema is small); 200,000 distinct sibling names about 2.0 times 100,000.

#include "benchenv.h"
#include "documents.h"

#include "core/treebuild.h"
#include "schema/inference.h"

#include <QElapsedTimer>
#include <QMap>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>
#include <libxml/parser.h>

namespace {

const QString& InferenceDocument(int which)
{
    static QMap<int, QString> docs;
    QString& d = docs[which];
    if (!d.isEmpty())
        return d;
    if (which == 0)
        return d = MakeDocument(qsizetype(50) * 1024 * 1024);
    d.reserve(qsizetype(which) * 24 + 64);
    d += QStringLiteral("<catalog>\r\n");
    for (int i = 0; i < which; ++i)
        d += QStringLiteral("\t<item%1 id=\"%1\"/>\r\n").arg(i);
    d += QStringLiteral("</catalog>");
    return d;
}

void BM_InferenceBareParse(benchmark::State& state)
{
    const QByteArray bytes = InferenceDocument(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

// The document's tree in an XML window (its text is not shown: only the
// tree is walked).
DocWindow* TreeWindow(int which)
{
    BenchEnv();
    DocWindow* w = CreateDocWindow(false);
    w->Tag = QStringLiteral("bench%1.xml").arg(which);
    XMLToTree(InferenceDocument(which), *w, 0);
    QApplication::processEvents();
    return w;
}

void BM_GenerateSchema(benchmark::State& state)
{
    DocWindow* w = TreeWindow(int(state.range(0)));
    qsizetype length = 0;
    for (auto _ : state) {
        const QString text = InferredSchemaText(w->tvXML.Root());
        length = text.size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["nodes"] = w->tvXML.Count();
    state.counters["schema_chars"] = double(length);
    if (!CloseBenchWindow(w))
        state.SkipWithError("a closed window was not freed");
}

// 100,000 and 200,000 declarations, one after the other in each iteration.
void BM_GenerateSchemaGrowth(benchmark::State& state)
{
    DocWindow* small = TreeWindow(100000);
    DocWindow* large = TreeWindow(200000);
    std::vector<double> ratios;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(InferredSchemaText(small->tvXML.Root()).size());
        const double once = double(timer.nsecsElapsed());
        timer.restart();
        benchmark::DoNotOptimize(InferredSchemaText(large->tvXML.Root()).size());
        ratios.push_back(double(timer.nsecsElapsed()) / once);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    if (!CloseBenchWindow(small) || !CloseBenchWindow(large))
        state.SkipWithError("a closed window was not freed");
}

}  // namespace

BENCHMARK(BM_InferenceBareParse)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateSchema)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateSchemaGrowth)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
