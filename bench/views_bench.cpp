// The view benchmarks' documents and their yardstick, libxml2's bare parse of
// each (see viewdocs.h).

#include "benchenv.h"
#include "viewdocs.h"

#include "docwindow/openfile.h"

#include <QFile>
#include <QRegularExpression>
#include <libxml/parser.h>

QString MakeViewDocument(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^(children|attributes)(\\d+)$"));
    const auto m = form.match(name);
    if (!m.hasMatch())
        return {};
    const int n = m.captured(2).toInt();
    QString doc;
    doc += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    if (m.captured(1) == QLatin1String("children")) {
        doc.reserve(qsizetype(n) * 80 + 128);
        doc += QStringLiteral("<catalog>\r\n");
        for (int i = 0; i < n; ++i)
            doc += QStringLiteral("\t<item id=\"i%1\" price=\"%2.5\" lang=\"en\">Item %1 text</item>\r\n")
                       .arg(i)
                       .arg(i % 1000);
        doc += QStringLiteral("</catalog>\r\n");
    } else {
        doc.reserve(qsizetype(n) * 24 + 128);
        doc += QStringLiteral("<catalog>\r\n\t<item");
        for (int i = 0; i < n; ++i)
            doc += QStringLiteral(" a%1=\"v%1\"").arg(i);
        doc += QStringLiteral(">text</item>\r\n</catalog>\r\n");
    }
    return doc;
}

QString ViewDocumentFile(const QString& name)
{
    const QString path = BenchEnv().dir.path() + QStringLiteral("/view-") + name + QStringLiteral(".xml");
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(MakeViewDocument(name).toUtf8());
    }
    return path;
}

benchmark::internal::Benchmark* ViewCase(const QString& document, const QString& caseName,
                                         std::function<void(benchmark::State&, const QString&)> body)
{
    const std::string name = ("view/" + document + "/" + caseName).toStdString();
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [document, body](benchmark::State& state) {
                                            body(state, ViewDocumentFile(document));
                                            state.counters["peak_MiB"] = PeakResidentMiB();
                                        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

namespace {

void ViewBareParse(benchmark::State& state, const QString& document)
{
    const QByteArray bytes = MakeViewDocument(document).toUtf8();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.counters["file_MiB"] = double(bytes.size()) / (1024.0 * 1024.0);
}

const bool registered = [] {
    for (const char* document : {"children100", "children100000", "attributes20000"}) {
        const QString name = QString::fromLatin1(document);
        benchmark::RegisterBenchmark(("BM_ViewBareParse/" + name).toStdString().c_str(),
                                     [name](benchmark::State& s) { ViewBareParse(s, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

// The reference case: the document opened, the list showing, until painted.
const auto open = ViewCase(QStringLiteral("children100000"), QStringLiteral("open 100000 children"),
                           [](benchmark::State& state, const QString& path) {
                               for (auto _ : state) {
                                   DocWindow* w = nullptr;
                                   OpenFile(path, w);
                                   QApplication::processEvents();
                                   state.PauseTiming();
                                   if (!w)
                                       state.SkipWithError("the document did not open");
                                   if (!CloseBenchWindow(w))
                                       state.SkipWithError("a closed window was not freed");
                                   state.ResumeTiming();
                               }
                           });

}  // namespace
