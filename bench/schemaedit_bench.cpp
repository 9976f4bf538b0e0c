// A rename made on the sample, with the text written anew, beside libxml2's
// bare parse of the same schema: 2,000 global elements, of which 1,000 refer
// to the one renamed. Run the two together:
//   bench_quillnode --benchmark_filter='BM_RenameDeclaration|BM_SchemaBareParse/renames'
//
// Last measured: about 0.7 times the bare parse, the text written anew
// included; before start tags were written in place and the walks made one,
// 6 times.

#include "benchenv.h"
#include "schemadocs.h"

#include "docwindow/openfile.h"
#include "platform/textpane.h"
#include "schema/compactview.h"

#include <QFile>

namespace {

constexpr int kGlobals = 2000;
constexpr int kReferences = 1000;

// Global elements e0 ... e1999, each with a sequence of a local element and
// a reference to the next global, two attributes; e1 ... e1000 refer to
// "target" as well, the last global.
QString MakeRenameSchema()
{
    QString doc;
    doc.reserve(kGlobals * 420 + 512);
    doc += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n");
    for (int i = 0; i < kGlobals - 1; ++i) {
        doc += QStringLiteral("\t<xs:element name=\"e%1\">\r\n\t\t<xs:complexType>\r\n\t\t\t<xs:sequence>\r\n"
                              "\t\t\t\t<xs:element name=\"code%1\" type=\"xs:string\"/>\r\n")
                   .arg(i);
        if (i + 1 < kGlobals - 1)
            doc += QStringLiteral("\t\t\t\t<xs:element ref=\"e%1\" minOccurs=\"0\"/>\r\n").arg(i + 1);
        if (i >= 1 && i <= kReferences)
            doc += QStringLiteral("\t\t\t\t<xs:element ref=\"target\" minOccurs=\"0\"/>\r\n");
        doc += QStringLiteral("\t\t\t</xs:sequence>\r\n"
                              "\t\t\t<xs:attribute name=\"id\" type=\"xs:int\"/>\r\n"
                              "\t\t\t<xs:attribute name=\"lang\" type=\"xs:language\"/>\r\n"
                              "\t\t</xs:complexType>\r\n\t</xs:element>\r\n");
    }
    doc += QStringLiteral("\t<xs:element name=\"target\" type=\"xs:string\"/>\r\n</xs:schema>\r\n");
    return doc;
}

QString RenameSchemaFile()
{
    const QString path = BenchEnv().dir.path() + QStringLiteral("/renames.xsd");
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(MakeRenameSchema().toUtf8());
    }
    return path;
}

// ChangeMainTreeElementByName, back and forth between two names, each time
// the declaration, its 1,000 references and the text written anew.
void BM_RenameDeclaration(benchmark::State& state)
{
    DocWindow* w = nullptr;
    OpenFile(RenameSchemaFile(), w);
    QApplication::processEvents();
    if (!w) {
        state.SkipWithError("the schema did not open");
        return;
    }
    CompactView& view = *w->SchemaCompactView();
    view.TreeToCompactTree();
    const QString key = view.tvRes.Root().Key();
    QString from = QStringLiteral("target");
    QString to = QStringLiteral("renamed");
    for (auto _ : state) {
        view.ChangeMainTreeElementByName(key, to, from);
        std::swap(from, to);
    }
    const QString text = w->rtxtXML->Text();
    state.counters["refs_renamed"] = double(text.count(QStringLiteral("ref=\"") + from + QLatin1Char('"')));
    // Closed as saved: no question.
    w->msOpenText = text;
    w->mbTreeChanged = false;
    if (!CloseBenchWindow(w))
        state.SkipWithError("a closed window was not freed");
}

}  // namespace

BENCHMARK(BM_RenameDeclaration)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the bare parse of the same file.
[[maybe_unused]] static benchmark::internal::Benchmark* const kRenamesBareParse =
    benchmark::RegisterBenchmark("BM_SchemaBareParse/renames",
                                 [](benchmark::State& state) { SchemaBareParse(state, RenameSchemaFile()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
