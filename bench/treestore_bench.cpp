// The tree store: a million nodes built as a loader builds them, looked up by
// key and cleared. The record size is printed beside the time.

#include "platform/treestore.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kNodes = 1000000;

void Build(TreeStore& t)
{
    TreeNode root = t.Add({}, tvwLast, QStringLiteral("big.xml"), QStringLiteral("big.xml"));
    const QString name = QStringLiteral("row");
    const QString img = QStringLiteral("element"), open = QStringLiteral("openelement");
    const QString text = QStringLiteral("text"), openText = QStringLiteral("opentext");
    TreeNode parent;
    int serial = 0;
    while (serial < kNodes - 1) {
        if (serial % 10 == 0)
            parent = t.AddKeyed(root, tvwChild, 1, ++serial, name, img, open);
        else
            t.AddKeyed(parent, tvwChild, 3, ++serial, name, text, openText);
    }
}

void BM_TreeStoreBuildAMillionAndClear(benchmark::State& state)
{
    for (auto _ : state) {
        TreeStore t;
        Build(t);
        t.Clear();
        benchmark::DoNotOptimize(t.Count());
    }
    state.counters["bytes_per_record"] = double(TreeStore::NodeRecordSize());
}

void BM_TreeStoreFindInAMillion(benchmark::State& state)
{
    TreeStore t;
    Build(t);
    for (auto _ : state) {
        for (int s = 1; s < kNodes; s += 7)
            benchmark::DoNotOptimize(t.Find(s % 10 == 1 ? 1 : 3, s));
    }
}

}  // namespace

BENCHMARK(BM_TreeStoreBuildAMillionAndClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeStoreFindInAMillion)->Unit(benchmark::kMillisecond);
