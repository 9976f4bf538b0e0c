// A schema window's commands around Undo and Redo, driven as the user does
// (clicks, keys and menu items in a shown main window): New Child Node from
// the compact view's list once Undo and Redo have filled it anew.

#include "compacthelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/viewcodes.h"
#include "mainwindow/frmmdimain.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"

#include <QTreeView>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

// New Child Node with the compact view's list in use asks for a child of the
// selected row's element. Undo and Redo fill the list anew with no row
// selected (the keys of its rows are new): the command then has no element
// to add below and adds nothing, with no internal error; with an element row
// chosen again, the child goes below that row's element and its name is
// asked for.
TEST(SchemaUndo, NewChildNodeFromTheCompactListAfterUndoAndRedo)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    gbDebug = true;  // an internal error would show its box
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    ClickSample(w, Sample(w, QStringLiteral("order")));
    RunPending();
    ClickRow(w, QStringLiteral("code"));
    ChooseMenuItem(main, "mnuDelete");
    ASSERT_FALSE(Row(w, QStringLiteral("code"))) << S(Rows(w));
    ClickRow(w, QStringLiteral("id"));
    ASSERT_TRUE(cv.lvRes->SelectedItem());
    ChooseMenuItem(main, "mnuEditUndo");
    ChooseMenuItem(main, "mnuRedo");
    ASSERT_FALSE(cv.lvRes->SelectedItem()) << S(Rows(w));
    ASSERT_EQ(w->miCVPopupContext, CompactPart::kList);
    const QString text = w->rtxtXML->Text();
    const int nodes = cv.tvRes.Count();
    const int steps = w->iUndoPointer;

    ChooseMenuItem(main, "mnuNewCNode");
    EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
    EXPECT_EQ(cv.tvRes.Count(), nodes);
    EXPECT_EQ(OpenLabelEditor(cv.tvResView), nullptr);
    EXPECT_EQ(S(w->rtxtXML->Text()), S(text));
    EXPECT_EQ(w->iUndoPointer, steps);

    ClickSample(w, Sample(w, QStringLiteral("order")));
    RunPending();
    ClickRow(w, QStringLiteral("id"));
    const TreeNode id = cv.tvRes.Find(cv.lvRes->SelectedItem().Key());
    ASSERT_TRUE(id);
    ChooseMenuItem(main, "mnuNewCNode");
    EXPECT_EQ(cv.tvRes.Count(), nodes + 1);
    const TreeNode added = cv.tvRes.SelectedItem();
    ASSERT_TRUE(added);
    EXPECT_EQ(added.Parent(), id);
    EXPECT_NE(OpenLabelEditor(cv.tvResView), nullptr);
    EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
}
