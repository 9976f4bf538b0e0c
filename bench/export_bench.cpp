// The text export on the 10 and 50 MB documents: the document element
// selected, "Export selected node only", every level, attribute mode, as the
// dialog asks the window for it (the table tab shows the document element's
// level, every level below is built as grid models and read, the refresh hub
// runs at the end). Beside it, libxml2's bare parse of the same bytes in the
// same run (BM_ExportBareParse): the ratio is the figure that counts.
//
// Last measured: 0.5 to 1.5 times the bare parse, by the machine's load
// (over half a million levels exported from the 50 MB document); about a
// fifth of it is the grid models telling changes that no view listens to.

#include "benchenv.h"
#include "documents.h"

#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/openfile.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

namespace {

QString ExportDocument(int megabytes)
{
    const QString path = BenchEnv().dir.path() + QStringLiteral("/export%1.xml").arg(megabytes);
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(MakeDocument(qsizetype(megabytes) * 1024 * 1024).toUtf8());
    }
    return path;
}

void BM_ExportBareParse(benchmark::State& state)
{
    QFile f(ExportDocument(int(state.range(0))));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the document was not written");
        return;
    }
    const QByteArray bytes = f.readAll();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_ExportText(benchmark::State& state)
{
    const QString path = ExportDocument(int(state.range(0)));
    DocWindow* w = nullptr;
    OpenFile(path, w);
    auto* window = dynamic_cast<frmXMLEdit*>(w);
    if (!window) {
        state.SkipWithError("the document did not open");
        return;
    }
    QApplication::processEvents();
    TreeNode element = window->tvXML.Root().Child();
    while (element && GetKeyType(element) != NODE_ELEMENT)
        element = element.Next();
    qsizetype books = 0;
    for (TreeNode b = element ? element.Child() : TreeNode(); b; b = b.Next())
        books += GetKeyType(b) == NODE_ELEMENT;
    QString text;
    for (auto _ : state) {
        window->tvXML.SetSelectedItem(element);
        text = window->GetTreeNodeResText(QStringLiteral("\t"), true, true, false, 0, 0);
        // Until the window has shown the end state.
        QApplication::processEvents();
    }
    // Every record's levels: its own grid, its children's, its text's inner element.
    if (text.count(QStringLiteral("\r\nb\r\nmixed\r\n")) != books)
        state.SkipWithError("not every record's levels were exported");
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
    state.counters["text_MiB"] = double(text.size()) * 2 / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = PeakResidentMiB();
    CloseBenchWindow(w);
}

}  // namespace

BENCHMARK(BM_ExportBareParse)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportText)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
