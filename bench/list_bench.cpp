// The node list: its fill for an element with many children or many
// attributes, and what a move of the selection costs, beside the bare parse
// of the 100,000-children document (see viewdocs.h).
//
// Last measured: "list commit" about 0.03 times the bare parse; "list
// delete 1000 rows" spread over the list about 0.2 times (TreeStore::NotAfter
// orders siblings without numbering them, and a text changed only by whole
// nodes taken out of element content needs no check); "list move attribute"
// among 20,000 about 0.1 times (a start tag whose attributes only changed
// order needs no check either).

#include "benchenv.h"
#include "viewdocs.h"

#include "docwindow/openfile.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"
#include "platform/units.h"

#include <QApplication>

namespace {

const QString kYardstick = QStringLiteral("children100000");

// The document opened in a window of its own, the list tab showing the
// content of the document element's first child named `caption`... or of
// the document element itself when `caption` is empty.
DocWindow* OpenShowing(benchmark::State& state, const QString& path, const QString& caption = {})
{
    DocWindow* w = nullptr;
    OpenFile(path, w);
    QApplication::processEvents();
    if (!w) {
        state.SkipWithError("the document did not open");
        return nullptr;
    }
    TreeNode node = w->tvXML.Root().Child();
    while (node && node.Text() != QStringLiteral("catalog"))
        node = node.Next();
    if (node && !caption.isEmpty())
        node = node.Child();
    if (!node) {
        state.SkipWithError("no such node");
        return nullptr;
    }
    w->tvXML.SetSelectedItem(node);
    return w;
}

// The list filled anew for the selected node and drawn.
void Fill(benchmark::State& state, const QString& path, const QString& caption, int rows)
{
    DocWindow* w = OpenShowing(state, path, caption);
    if (!w)
        return;
    for (auto _ : state) {
        w->ShowListView();
        QApplication::processEvents();
    }
    if (w->listView->ItemCount() != rows)
        state.SkipWithError("the list does not hold every row");
    if (!CloseBenchWindow(w))
        state.SkipWithError("a closed window was not freed");
}

const auto children = ViewCase(kYardstick, QStringLiteral("list 100000 children"),
                               [](benchmark::State& state, const QString& path) { Fill(state, path, {}, 100000); });

const auto attributes =
    ViewCase(kYardstick, QStringLiteral("list 20000 attributes"), [](benchmark::State& state, const QString&) {
        Fill(state, ViewDocumentFile(QStringLiteral("attributes20000")), QStringLiteral("item"), 20001);
    });

// One move of the selection as a key or a click makes it: the selection
// cleared and the next row selected, the row under a point found, a key
// looked up and the selected item read; then one item's list filled anew
// after an edit. None of it depends on how many rows the list holds.
void Move(benchmark::State& state, const QString& path, int rows)
{
    DocWindow* w = OpenShowing(state, path);
    if (!w)
        return;
    w->ShowListView();
    QApplication::processEvents();
    NodeListView& lv = *w->listView;
    ListControl& list = *lv.ListView1;
    if (list.Count() != rows) {
        state.SkipWithError("the list does not hold every row");
        return;
    }
    const QString key = list.Item(rows / 2).Key();
    const float x = float(list.ColumnLeft(ListColumn::Value) + 100);
    const float y = float(list.Item(3).Top() + 10);
    int next = 1;
    for (auto _ : state) {
        lv.ClearListViewSelected();
        list.SetSelectedItem(list.Item(next));
        next = next % 50 + 1;
        benchmark::DoNotOptimize(list.HitTest(x, y));
        benchmark::DoNotOptimize(lv.HaveItemByKey(key));
        benchmark::DoNotOptimize(list.SelectedItem());
    }
    CloseBenchWindow(w);
}

const auto move = ViewCase(kYardstick, QStringLiteral("list selection move"),
                           [](benchmark::State& state, const QString& path) { Move(state, path, 100000); });

const auto move100 =
    ViewCase(kYardstick, QStringLiteral("list selection move 100 rows"), [](benchmark::State& state, const QString&) {
        Move(state, ViewDocumentFile(QStringLiteral("children100")), 100);
    });

// One child's list (its three attributes and its text) filled anew in a
// document of 100,000 children.
const auto refill =
    ViewCase(kYardstick, QStringLiteral("list refill of one child"), [](benchmark::State& state, const QString& path) {
        DocWindow* w = OpenShowing(state, path, QStringLiteral("item"));
        if (!w)
            return;
        for (auto _ : state) {
            w->ShowListView();
            QApplication::processEvents();
        }
        CloseBenchWindow(w);
    });

// One cell committed as the user makes it: the editor opened on the row's
// value, a new value typed, the commit checking it, writing the element's
// attributes and regenerating the text (one undo step). `name` is the row;
// the values alternate so that every commit changes the document.
void Commit(benchmark::State& state, DocWindow* w, const QString& name, const QString& first, const QString& second)
{
    NodeListView& lv = *w->listView;
    ListControl& list = *lv.ListView1;
    w->ShowListView();
    QApplication::processEvents();
    ListItem row;
    for (int i = 1; !row && i <= std::min(list.Count(), 10); ++i)
        if (list.Item(i).Text() == name)
            row = list.Item(i);
    if (!row) {
        state.SkipWithError("no such row");
        return;
    }
    const float x = float(list.ColumnLeft(ListColumn::Value) + 10);
    const float y = float(row.Top() + 10);
    const int rows = list.Count();
    bool odd = false;
    for (auto _ : state) {
        lv.ShowListViewTextBox(x, y);
        lv.txtListView->SetText(odd ? first : second);
        odd = !odd;
        lv.txtListView_LostFocus();
    }
    // Each commit changed the document, the list kept its rows.
    if (list.Count() != rows || !lv.txtListView->isHidden() || w->iUndoPointer < 2)
        state.SkipWithError("the commit did not end as it should");
    // Closed without the save question.
    w->msOpenText = w->rtxtXML->Text();
}

const auto commit =
    ViewCase(kYardstick, QStringLiteral("list commit"), [](benchmark::State& state, const QString& path) {
        DocWindow* w = OpenShowing(state, path, QStringLiteral("item"));
        if (!w)
            return;
        w->TreeChangeTextView();
        Commit(state, w, QStringLiteral("price"), QStringLiteral("1.5"), QStringLiteral("2.5"));
        CloseBenchWindow(w);
    });

// The same for the attributes of an element row among 100,000 rows.
const auto commitRows =
    ViewCase(kYardstick, QStringLiteral("list commit 100000 rows"), [](benchmark::State& state, const QString& path) {
        DocWindow* w = OpenShowing(state, path);
        if (!w)
            return;
        w->TreeChangeTextView();
        Commit(state, w, QStringLiteral("item"), QStringLiteral("id=\"i0\" price=\"0.5\" lang=\"en\""),
               QStringLiteral("id=\"i0\" price=\"0.5\" lang=\"fr\""));
        CloseBenchWindow(w);
    });

// 1,000 child rows, spread over the list of 100,000, deleted by one Delete:
// their nodes gone from the tree, the rows from the list, the text written
// once. Each round deletes rows still there.
const auto deleteRows =
    ViewCase(kYardstick, QStringLiteral("list delete 1000 rows"), [](benchmark::State& state, const QString& path) {
        DocWindow* w = OpenShowing(state, path);
        if (!w)
            return;
        w->TreeChangeTextView();
        w->ShowListView();
        QApplication::processEvents();
        NodeListView& lv = *w->listView;
        ListControl& list = *lv.ListView1;
        for (auto _ : state) {
            state.PauseTiming();
            lv.ClearListViewSelected();
            const int rows = list.Count();
            if (rows < 2000) {
                state.SkipWithError("too few rows left");
                break;
            }
            const int step = rows / 1000;
            for (int i = 0; i < 1000; ++i)
                list.Item(1 + i * step).SetSelected(true);
            state.ResumeTiming();
            lv.DeleteListViewItems();
            QApplication::processEvents();
            state.PauseTiming();
            if (list.Count() != rows - 1000 || w->tvXML.Count() < rows - 1000)
                state.SkipWithError("the rows did not go");
            state.ResumeTiming();
        }
        // Closed without the save question.
        w->msOpenText = w->rtxtXML->Text();
        CloseBenchWindow(w);
    });

// One attribute row among 20,000 moved up and back down by Move Up and Move
// Down: the element's attributes written in the new order, the text written
// and the list filled anew with the row selected.
const auto moveAttribute =
    ViewCase(kYardstick, QStringLiteral("list move attribute"), [](benchmark::State& state, const QString&) {
        DocWindow* w = OpenShowing(state, ViewDocumentFile(QStringLiteral("attributes20000")), QStringLiteral("item"));
        if (!w)
            return;
        w->TreeChangeTextView();
        w->ShowListView();
        QApplication::processEvents();
        ListControl& list = *w->listView->ListView1;
        const ListItem row = list.Item(list.Count() / 2);
        const QString name = row.Text();
        if (row.SmallIcon() != NODE_ATTRIBUTE) {
            state.SkipWithError("no attribute row");
            return;
        }
        list.SetSelectedItem(row);
        bool up = true;
        for (auto _ : state) {
            w->miPopupContext = PopupContext::kList;
            if (up)
                w->MoveUp();
            else
                w->MoveDown();
            up = !up;
            QApplication::processEvents();
        }
        if (list.SelectedItem().Text() != name)
            state.SkipWithError("the moved row is not the one selected");
        w->msOpenText = w->rtxtXML->Text();
        CloseBenchWindow(w);
    });

}  // namespace
