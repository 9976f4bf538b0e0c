// The list's clipboard: 1,000 element rows copied in one window and pasted
// into the document element of another that holds 100,000 children, beside
// the bare parse of that document (see viewdocs.h).
//
// Last measured: the paste about 0.2 times the bare parse.

#include "benchenv.h"
#include "viewdocs.h"

#include "docwindow/openfile.h"
#include "docwindow/treeclipboard.h"
#include "listview/listview.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"

#include <QApplication>

namespace {

// The document opened in a window of its own, its document element shown
// in the list.
DocWindow* OpenShowingElement(benchmark::State& state, const QString& path)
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
    if (!node) {
        state.SkipWithError("no document element");
        return nullptr;
    }
    w->SelectTab(TabKey::kList);
    w->tvXML.SetSelectedItem(node);
    w->DoTree();
    w->TreeChangeTextView();
    return w;
}

const auto paste = ViewCase(
    QStringLiteral("children100000"), QStringLiteral("list paste 1000 records"),
    [](benchmark::State& state, const QString& path) {
        DocWindow* from = OpenShowingElement(state, ViewDocumentFile(QStringLiteral("children1000")));
        DocWindow* to = from ? OpenShowingElement(state, path) : nullptr;
        if (!to)
            return;
        from->listView->SelectAllAtListView();
        from->CopyListViewItems();
        if (gtListClip.size() != 1001) {
            state.SkipWithError("the copy does not hold every row");
            return;
        }
        const int before = to->listView->ItemCount();
        int pastes = 0;
        for (auto _ : state) {
            to->PasteListViewItems();
            ++pastes;
        }
        // Every paste added its rows, and the list shows them.
        if (to->listView->ItemCount() != before + 1000 * pastes)
            state.SkipWithError("the paste did not add every row");
        // Closed without the save question.
        to->msOpenText = to->rtxtXML->Text();
        from->msOpenText = from->rtxtXML->Text();
        CloseBenchWindow(to);
        CloseBenchWindow(from);
    });

}  // namespace
