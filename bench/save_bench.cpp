// Saving: the text of a 1, 10 and 50 MB document written to a file with LF
// line breaks (each CR LF of the panes' text becomes LF), and the escaping of
// one large text node full of markup characters, beside libxml2's bare parse
// of the same bytes (BM_Libxml2BareParse).

#include "documents.h"

#include "core/sources.h"
#include "core/xmlparse.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_SaveWithLfBreaks(benchmark::State& state)
{
    const QString text = MakeDocument(qsizetype(state.range(0)) * 1024 * 1024);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("saved.xml"));
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveStringToFile(text, target, QStringLiteral("\n")));
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(target).size());
}

// A text node of escaped markup ("<b>x</b> & " over and over), as a page of
// HTML kept in an element would be.
void BM_EscapeLargeText(benchmark::State& state)
{
    const QString unit = QStringLiteral("<b>x</b> & ");
    const QString text = unit.repeated(state.range(0) * 1024 * 1024 / unit.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(convertStringToXML(text));
}

}  // namespace

BENCHMARK(BM_SaveWithLfBreaks)->ArgName("MB")->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EscapeLargeText)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
