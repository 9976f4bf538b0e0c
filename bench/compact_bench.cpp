// The schema window's compact view on the generated schema of 2,000 global
// elements, beside libxml2's bare parse of the same file. Run them together:
//   bench_quillnode --benchmark_filter='BM_ShowCompactView|BM_CompactRename|BM_CompactCommit|BM_SchemaBareParse/real_time'
//
// Last measured: choosing the compact tab about 0.26 times the bare parse; a
// rename of a sample element in the list (declaration, text and rebuild)
// about 0.48 times; the compile that follows it, once the events waiting
// have run, about 3.3 times more (BM_CompactRename/1: about 3.8 in all).

#include "benchenv.h"
#include "schemadocs.h"

#include "docwindow/openfile.h"
#include "listview/listeditors.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"
#include "schema/compactview.h"

namespace {

DocWindow* OpenCompact(benchmark::State& state)
{
    DocWindow* w = nullptr;
    OpenFile(ReferenceSchemaFile(), w);
    QApplication::processEvents();
    if (!w) {
        state.SkipWithError("the schema did not open");
        return nullptr;
    }
    w->SelectTab(TabKey::kCompact);
    QApplication::processEvents();
    return w;
}

void Close(benchmark::State& state, DocWindow* w)
{
    // Closed as saved: no question.
    w->msOpenText = w->rtxtXML->Text();
    w->mbTreeChanged = false;
    if (!CloseBenchWindow(w))
        state.SkipWithError("a closed window was not freed");
}

// The compact view whose list's first row is the sample root's first child
// element; nothing (the window closed) otherwise.
DocWindow* OpenWithChildRow(benchmark::State& state)
{
    DocWindow* w = OpenCompact(state);
    if (!w)
        return nullptr;
    const ListControl& list = *w->SchemaCompactView()->lvRes;
    if (list.Count() == 0 || list.Item(1).SmallIcon() != NODE_ELEMENT) {
        state.SkipWithError("the sample root shows no child element");
        Close(state, w);
        return nullptr;
    }
    return w;
}

// The compact tab chosen: the sample built anew, the main tree's root and
// the sample root selected, the list filled.
void BM_ShowCompactView(benchmark::State& state)
{
    DocWindow* w = OpenCompact(state);
    if (!w)
        return;
    for (auto _ : state)
        w->SelectTab(TabKey::kCompact);
    state.counters["nodes"] = w->SchemaCompactView()->tvRes.Count();
    state.counters["rows"] = w->SchemaCompactView()->lvRes->Count();
    Close(state, w);
}

// The sample root's first child renamed in the list, back and forth: the
// declaration and its references, the text written anew, the compact view
// rebuilt and the sample root shown again. With the argument 1 the events
// waiting run after each rename, and with them the compile of the schema
// that follows a command.
void BM_CompactRename(benchmark::State& state)
{
    DocWindow* w = OpenWithChildRow(state);
    if (!w)
        return;
    CompactView& view = *w->SchemaCompactView();
    ListControl& list = *view.lvRes;
    QString names[2] = {list.Item(1).Text(), QStringLiteral("renamed")};
    int turn = 1;
    for (auto _ : state) {
        list.SetSelectedItem(list.Item(1));
        int16_t cancel = 0;
        QString name = names[turn];
        view.lvRes_AfterLabelEdit(cancel, name);
        if (state.range(0) == 1)
            QApplication::processEvents();
        turn = 1 - turn;
    }
    // The list and the text both hold the name given last.
    const QString last = names[1 - turn];
    state.counters["renamed"] =
        list.Item(1).Text() == last && w->rtxtXML->Text().contains(QStringLiteral("name=\"") + last + '"') ? 1 : 0;
    Close(state, w);
}

// The value editor's commit of the attribute string of the sample root's
// first child that has attributes, an attribute added and taken away in
// turn: its declaration added to the element's type or deleted from it, the
// text written once (one undo step). The compile that follows is left
// waiting.
void BM_CompactCommit(benchmark::State& state)
{
    DocWindow* w = OpenWithChildRow(state);
    if (!w)
        return;
    CompactView& view = *w->SchemaCompactView();
    ListControl& list = *view.lvRes;
    int index = 1;
    while (index < list.Count() &&
           (list.Item(index).SmallIcon() != NODE_ELEMENT || list.Item(index).SubItem(ListColumn::Value).isEmpty()))
        ++index;
    const ListItem row = list.Item(index);
    const QString strings[2] = {row.SubItem(ListColumn::Value),
                                row.SubItem(ListColumn::Value) + QStringLiteral(" note=\"\"")};
    const float x = float(list.ColumnLeft(ListColumn::Value) + 10);
    const float y = float(row.Top() + 10);
    int turn = 1;
    for (auto _ : state) {
        view.ShowResListViewTextBox(x, y);
        view.txtResLv->SetText(strings[turn]);
        view.txtResLv_LostFocus();
        turn = 1 - turn;
    }
    // The row holds the string given last, the text the declaration when
    // the attribute was given last.
    const bool added = turn == 0;
    state.counters["committed"] =
        list.Item(index).SubItem(ListColumn::Value) == strings[1 - turn] &&
                w->rtxtXML->Text().contains(QStringLiteral("name=\"note\"")) == added
            ? 1
            : 0;
    Close(state, w);
}

}  // namespace

BENCHMARK(BM_ShowCompactView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompactRename)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompactCommit)->Unit(benchmark::kMillisecond)->UseRealTime();
