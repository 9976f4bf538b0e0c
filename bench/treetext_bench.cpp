// The serialiser alone: the text of a whole document tree of 1, 10 and 50 MB,
// as a regeneration writes it, beside libxml2's bare parse of the same bytes
// (BM_Libxml2BareParse).

#include "documents.h"

#include "core/docform.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/treebuild.h"
#include "core/treetext.h"
#include "platform/xmldom.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Just enough of a document window for the tree builder: the tree.
class TreeOnlyForm : public DocForm {
public:
    QString SelectedTabKey() const override { return {}; }
    bool brtxtXML2Focus() const override { return false; }
    void SetTextPaneSelection(int, long, long) override {}
    void SelectTab(const QString&) override {}
    bool TreeChangeTextView() override { return false; }
    void SetTreeXMLColor() override {}
    bool HaveElementNodeAtXMLRootLevel() override { return false; }
    bool SaveXMLFile(bool) override { return false; }
};

std::unique_ptr<TreeOnlyForm> BuildTree(int megabytes)
{
    auto form = std::make_unique<TreeOnlyForm>();
    XmlDocument doc;
    doc.LoadXml(MakeDocument(qsizetype(megabytes) * 1024 * 1024));
    DocForm* before = ActiveForm();
    gsCurrentFile = QStringLiteral("bench.xml");
    form->Tag = gsCurrentFile;
    SetActiveForm(form.get());
    AddTreeRoot(*form, false);
    XMLChildNodesToTree(doc.DocumentNode(), gsCurrentFile, form->tvXML);
    SetActiveForm(before);
    return form;
}

void BM_GetTreeNodesXML(benchmark::State& state)
{
    const auto form = BuildTree(int(state.range(0)));
    qsizetype size = 0;
    for (auto _ : state) {
        const QString text = GetTreeNodesXML(form->tvXML.Root(), QStringLiteral("\t"));
        size = text.size();
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

}  // namespace

BENCHMARK(BM_GetTreeNodesXML)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

