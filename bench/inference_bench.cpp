// Generate Schema up to the text it hands to the new schema window (the walk
// over the tree, the wrapping, the parse and the parser's writing of the
// schema), beside libxml2's bare parse of the same document. The documents:
// the 50 MB bench document (argument 0) and a root with N children of
// distinct names (argument N), which gives N declarations.
// bench/run_inference.sh prints the ratios.

#include "benchenv.h"
#include "documents.h"

#include "core/treebuild.h"
#include "schema/inference.h"

#include <QMap>
#include <benchmark/benchmark.h>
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
void BM_GenerateSchema(benchmark::State& state)
{
    BenchEnv();
    DocWindow* w = CreateDocWindow(false);
    w->Tag = QStringLiteral("bench.xml");
    XMLToTree(InferenceDocument(int(state.range(0))), *w, 0);
    QApplication::processEvents();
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

}  // namespace

BENCHMARK(BM_InferenceBareParse)->Arg(0)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateSchema)->Arg(0)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();
