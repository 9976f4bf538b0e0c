// The schema window's sample tree beside libxml2's bare parse of the same
// schema (2,000 global elements, each referring to five others, so the
// build stops at its 1,024 expansions).
//
// Last measured: the build about 0.2 times the bare parse with the indexed
// lookup of the global declarations, 11 times without it.

#include "benchenv.h"
#include "schemadocs.h"

#include "docwindow/openfile.h"
#include "schema/compactview.h"

namespace {

void BM_SchemaBareParse(benchmark::State& state) { SchemaBareParse(state); }

// TreeToCompactTree on the open schema, the compact tree's view model
// following it.
void BM_SampleTree(benchmark::State& state)
{
    DocWindow* w = nullptr;
    OpenFile(ReferenceSchemaFile(), w);
    QApplication::processEvents();
    if (!w) {
        state.SkipWithError("the schema did not open");
        return;
    }
    for (auto _ : state)
        w->SchemaCompactView()->TreeToCompactTree();
    state.counters["nodes"] = w->SchemaCompactView()->tvRes.Count();
    state.counters["calls"] = w->SchemaCompactView()->miLoopCount;
    if (!CloseBenchWindow(w))
        state.SkipWithError("a closed window was not freed");
}

}  // namespace

BENCHMARK(BM_SchemaBareParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SampleTree)->Unit(benchmark::kMillisecond)->UseRealTime();
