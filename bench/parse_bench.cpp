// Parsing: libxml2's bare parse of the bytes beside the facade's parse of the
// same document into a tree and streamed to a sink that keeps nothing, on 1,
// 10 and 50 MB.

#include "documents.h"
#include "platform/xmldom.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

namespace {

const QString& Document(int megabytes)
{
    static QString docs[64];
    QString& d = docs[megabytes];
    if (d.isEmpty())
        d = MakeDocument(qsizetype(megabytes) * 1024 * 1024);
    return d;
}

void BM_Libxml2BareParse(benchmark::State& state)
{
    const QByteArray bytes = Document(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_FacadeParse(benchmark::State& state)
{
    const QString& text = Document(int(state.range(0)));
    for (auto _ : state) {
        XmlDocument doc;
        benchmark::DoNotOptimize(doc.LoadXml(text));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.toUtf8().size());
}

// The parse a whole document's load makes, without the tree it builds.
void BM_FacadeStream(benchmark::State& state)
{
    struct NoSink : XmlStreamSink {
        void Leaf(XmlNodeType, const QString&, const XmlStreamValue&) override {}
        void StartElement(const QString&, std::span<const XmlStreamAttribute>) override {}
        void EndElement() override {}
    } sink;
    const QString& text = Document(int(state.range(0)));
    for (auto _ : state) {
        XmlDocument doc;
        benchmark::DoNotOptimize(doc.StreamXml(text, sink));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.toUtf8().size());
}

}  // namespace

BENCHMARK(BM_Libxml2BareParse)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacadeParse)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacadeStream)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
