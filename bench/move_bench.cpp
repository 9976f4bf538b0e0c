// Moving a subtree: Move Down and Move Up, in turn, of the document element
// of "children100" and "children100000" (elements each with a text) past a
// comment beside it; each move is one deep copy, one deletion and one
// regeneration of the text.
//
// Last measured: a move of "children100000"'s document element (200,000
// nodes) about 1.7 times the bare parse, most of it the check of the text
// written anew and the list showing the moved element.

#include "benchenv.h"
#include "viewdocs.h"

#include "core/nodekeys.h"
#include "docwindow/openfile.h"
#include "platform/textpane.h"
#include "platform/treestore.h"

namespace {

void MoveBackAndForth(benchmark::State& state, const QString& path)
{
    DocWindow* w = nullptr;
    OpenFile(path, w);
    QApplication::processEvents();
    if (!w) {
        state.SkipWithError("the document did not open");
        return;
    }
    // A comment after the document element to move past.
    TreeNode root = w->tvXML.Root();
    w->tvXML.Add(root, tvwChild, NewNodeKey(NODE_COMMENT), QStringLiteral("#comment"),
                 QStringLiteral("comment"), QStringLiteral("opencomment"))
        .SetTag(QStringLiteral("beside"));
    w->TreeChangeTextView();
    TreeNode catalog = root.Child().Next();
    catalog.SetSelected(true);
    w->miPopupContext = PopupContext::kTree;
    bool down = true;
    for (auto _ : state) {
        if (down)
            w->MoveDown();
        else
            w->MoveUp();
        down = !down;
    }
    // Nothing to save: the window closes without asking.
    w->msOpenText = w->rtxtXML->Text();
    w->mbTextChange = false;
    w->mbTreeChanged = false;
    if (!CloseBenchWindow(w))
        state.SkipWithError("a closed window was not freed");
}

const auto few = ViewCase(QStringLiteral("children100"), QStringLiteral("move 100 children"), MoveBackAndForth);
const auto many = ViewCase(QStringLiteral("children100000"), QStringLiteral("move 100000 children"), MoveBackAndForth);

}  // namespace
