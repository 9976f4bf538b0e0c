/*
 * Holds the main window's menus and toolbars as one constant table and answers questions about it.
 * A row ties a command id to its control, the row that holds it, and what it runs: a handler, an
 * indexed handler, a schema construct, or a route with one function per view of the active
 * document window. An index over the table, built once on first use, serves the lookups by id, by
 * object name and by pop-up twin. A route is used in two steps: Has tells whether the view has the
 * command, then Call runs it.
 */
#include "mainwindow/commandtable.h"

#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"

#include <QHash>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

using F = frmMDIMain;
using K = CommandKind;
using W = DocWindow&;
using S = frmSXMLEdit&;
// `auto` keeps Qt's own enum type instead of turning the modifier into an int, so `C | Qt::Key_N`
// in a row is combined by Qt's rules for shortcuts. Like the aliases above, the name is local to
// this source file.
constexpr auto C = Qt::CTRL;

// With the browser view shown, Delete deletes the tree's selected node.
void DeleteInTree(W w)
{
    // Both the tree and the browser cell of mnuDeleteP point to this function, so a change here
    // alters Delete in two views. The compact view has its own function and does not come through
    // here.
    w.DeleteTreeNode();
    // DoTree comes after the deletion, so it works on the tree as it stands without the node.
    // EditValueBesideTree has it the other way round: there DoTree comes before the edit.
    w.DoTree();
}

// The table's current cell opens its value editor.
void EditCellValue(W w)
{
    // The flag has to be set before the handler on the next line is called, since the handler
    // takes only the index as an argument. Set afterwards, it would come too late for this call.
    w.mbIsEditValue = true;
    // The double-click handler is called directly, with no mouse event, so the command and a real
    // double-click share one way into the editor. The index is the one that Rename passes to
    // GridEditHeader, which keeps both commands on the same column of the table.
    w.hfgrdTableView_DblClick(w.miTableViewIndex);
}

// In the tree, the value is edited in the view beside it.
void EditValueBesideTree(W w)
{
    // The view code only says that the command came from the tree. Which view stands beside the
    // tree has to be asked of the window, and the answer is kept so that both tests below judge
    // the same tab.
    const QString tab = w.SelectedTabKey();
    // Only the list and the table tab lead to an edit. With any other tab selected neither branch
    // is taken and the command ends without doing anything, although the route does have a tree
    // cell and Has therefore answers true.
    if (tab == TabKey::kList) {
        // DoTree has to run before the list's edit starts. The list cell of the same command calls
        // EditListViewAttribute alone, so this extra step belongs to the case where the command
        // was given in the tree.
        w.DoTree();
        // This is the same call that the list cell of mnuEditAttrP makes, so a value edited from
        // the tree and one edited from the list go through the same code.
        w.EditListViewAttribute();
    } else if (tab == TabKey::kTable) {
        // Unlike the list branch, this one goes straight to the editor with no DoTree before it.
        // It reuses the function that is also the table cell of the same command, so the flag and
        // the index are handled in one place.
        EditCellValue(w);
    }
}

// The rows, in the order the controls are made. The menu bar: File, Edit,
// XML, the hidden pop-up menu, Schema, Schema Design, View, Tool, Window,
// Help; then the five toolbars.
const CommandRow kRows[] = {
    // ------------------------------------------------------------ File
    {.id = Cmd::mnuFile, .kind = K::Menu, .name = "mnuFile", .caption = "&File"},
    {.id = Cmd::mnuFileNew, .in = Cmd::mnuFile, .name = "mnuFileNew", .caption = "&New XML", .shortcut = C | Qt::Key_N,
     .run = &F::mnuFileNew_Click},
    {.id = Cmd::mnuNewschema, .in = Cmd::mnuFile, .name = "mnuNewschema", .caption = "New Schema",
     .run = &F::mnuNewschema_Click},
    {.id = Cmd::mnuFileOpen, .in = Cmd::mnuFile, .name = "mnuFileOpen", .caption = "&Open...",
     .shortcut = C | Qt::Key_O, .run = &F::mnuFileOpen_Click},
    {.id = Cmd::mnuFileClose, .in = Cmd::mnuFile, .name = "mnuFileClose", .caption = "&Close",
     .run = &F::mnuFileClose_Click},
    {.id = Cmd::mnuCloseAll, .in = Cmd::mnuFile, .name = "mnuCloseAll", .caption = "Close All",
     .run = &F::mnuCloseAll_Click},
    {.id = Cmd::mnuFileBar0, .kind = K::Separator, .in = Cmd::mnuFile, .name = "mnuFileBar0"},
    {.id = Cmd::mnuFileSave, .in = Cmd::mnuFile, .name = "mnuFileSave", .caption = "&Save", .shortcut = C | Qt::Key_S,
     .run = &F::mnuFileSave_Click},
    {.id = Cmd::mnuFileSaveAs, .in = Cmd::mnuFile, .name = "mnuFileSaveAs", .caption = "Save &As...",
     .run = &F::mnuFileSaveAs_Click},
    {.id = Cmd::mnuFileSaveAll, .in = Cmd::mnuFile, .name = "mnuFileSaveAll", .caption = "Save A&ll",
     .run = &F::mnuFileSaveAll_Click},
    {.id = Cmd::mnuFileBar2, .kind = K::Separator, .in = Cmd::mnuFile, .name = "mnuFileBar2"},
    {.id = Cmd::mnuFilePageSetup, .in = Cmd::mnuFile, .name = "mnuFilePageSetup", .caption = "Page Set&up...",
     .run = &F::mnuFilePageSetup_Click},
    {.id = Cmd::mnuFilePrint, .in = Cmd::mnuFile, .name = "mnuFilePrint", .caption = "&Print...",
     .shortcut = C | Qt::Key_P, .run = &F::mnuFilePrint_Click},
    {.id = Cmd::mnuFileBar4, .kind = K::Separator, .in = Cmd::mnuFile, .name = "mnuFileBar4"},
    // The recent files, shown as GetRecentFiles fills them.
    {.id = Cmd::mnuFileMRU1, .in = Cmd::mnuFile, .name = "mnuFileMRU(1)", .hidden = true,
     .runAt = &F::mnuFileMRU_Click, .index = 1},
    {.id = Cmd::mnuFileMRU2, .in = Cmd::mnuFile, .name = "mnuFileMRU(2)", .hidden = true,
     .runAt = &F::mnuFileMRU_Click, .index = 2},
    {.id = Cmd::mnuFileMRU3, .in = Cmd::mnuFile, .name = "mnuFileMRU(3)", .hidden = true,
     .runAt = &F::mnuFileMRU_Click, .index = 3},
    {.id = Cmd::mnuFileMRU4, .in = Cmd::mnuFile, .name = "mnuFileMRU(4)", .hidden = true,
     .runAt = &F::mnuFileMRU_Click, .index = 4},
    {.id = Cmd::mnuFileBar5, .kind = K::Separator, .in = Cmd::mnuFile, .name = "mnuFileBar5", .hidden = true},
    {.id = Cmd::mnuFileExit, .in = Cmd::mnuFile, .name = "mnuFileExit", .caption = "E&xit",
     .shortcut = Qt::ALT | Qt::Key_Backspace, .run = &F::mnuFileExit_Click},

    // ------------------------------------------------------------ Edit
    // Each edit command that the pop-up menu offers runs its pop-up twin.
    {.id = Cmd::mnuEdit, .kind = K::Menu, .name = "mnuEdit", .caption = "&Edit"},
    {.id = Cmd::mnuEditUndo, .in = Cmd::mnuEdit, .name = "mnuEditUndo", .caption = "&Undo",
     .shortcut = C | Qt::Key_Z, .run = &F::mnuEditUndo_Click},
    {.id = Cmd::mnuRedo, .in = Cmd::mnuEdit, .name = "mnuRedo", .caption = "Redo", .shortcut = C | Qt::Key_Y,
     .run = &F::mnuRedo_Click},
    {.id = Cmd::mnuEditbar0, .kind = K::Separator, .in = Cmd::mnuEdit, .name = "mnuEditbar0"},
    {.id = Cmd::mnuEditCut, .in = Cmd::mnuEdit, .name = "mnuEditCut", .caption = "Cu&t", .shortcut = C | Qt::Key_X,
     .run = &F::mnuEditCut_Click, .twin = Cmd::mnuCutP, .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::mnuEditCopy, .in = Cmd::mnuEdit, .name = "mnuEditCopy", .caption = "&Copy",
     .shortcut = C | Qt::Key_C, .run = &F::mnuEditCopy_Click, .twin = Cmd::mnuCopyP, .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::mnuEditPaste, .in = Cmd::mnuEdit, .name = "mnuEditPaste", .caption = "&Paste",
     .shortcut = C | Qt::Key_V, .run = &F::mnuEditPaste_Click, .twin = Cmd::mnuPasteP, .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::mnuDelete, .in = Cmd::mnuEdit, .name = "mnuDelete", .caption = "Delete", .run = &F::mnuDelete_Click,
     .twin = Cmd::mnuDeleteP, .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::mnuBarEditor3, .kind = K::Separator, .in = Cmd::mnuEdit, .name = "mnuBarEditor3"},
    {.id = Cmd::mnuEditName, .in = Cmd::mnuEdit, .name = "mnuEditName", .caption = "Rename",
     .run = &F::mnuEditName_Click, .twin = Cmd::mnuEditP},
    {.id = Cmd::mnuEditValue, .in = Cmd::mnuEdit, .name = "mnuEditValue", .caption = "Edit Value",
     .run = &F::mnuEditValue_Click, .twin = Cmd::mnuEditAttrP},
    {.id = Cmd::mnuMoveUP, .in = Cmd::mnuEdit, .name = "mnuMoveUP", .caption = "Move Up", .shortcut = Qt::Key_F1,
     .run = &F::mnuMoveUP_Click,
     .route = {.tree = [](W w) { w.MoveUp(); }, .list = [](W w) { w.MoveUp(); }}},
    {.id = Cmd::mnuMoveDown, .in = Cmd::mnuEdit, .name = "mnuMoveDown", .caption = "Move Down",
     .shortcut = Qt::Key_F2, .run = &F::mnuMoveDown_Click,
     .route = {.tree = [](W w) { w.MoveDown(); }, .list = [](W w) { w.MoveDown(); }}},
    {.id = Cmd::mnuEditbar02, .kind = K::Separator, .in = Cmd::mnuEdit, .name = "mnuEditbar02"},
    {.id = Cmd::mnuEditPopupEditNode, .in = Cmd::mnuEdit, .name = "mnuEditPopupEditNode",
     .caption = "Popup Edit Node", .shortcut = C | Qt::Key_Insert, .run = &F::mnuEditPopupEditNode_Click},
    {.id = Cmd::mnuSelectAll, .in = Cmd::mnuEdit, .name = "mnuSelectAll", .caption = "Select All",
     .shortcut = C | Qt::Key_A, .run = &F::mnuSelectAll_Click,
     .route = {.list = [](W w) { w.SelectAllAtListView(); },
               .table = [](W w) { w.SelectAllAtTableView(); },
               .text = [](W w) { w.SelectAllAtTextView(); }},
     .changesTree = false},
    {.id = Cmd::mnuFindReplace, .in = Cmd::mnuEdit, .name = "mnuFindReplace", .caption = "Find && Replace",
     .shortcut = C | Qt::Key_F, .run = &F::mnuFindReplace_Click},
    {.id = Cmd::mnuSplitEditor, .in = Cmd::mnuEdit, .name = "mnuSplitEditor", .caption = "Split Editor",
     .run = &F::mnuSplitEditor_Click},
    {.id = Cmd::mnuCopyAsHTML, .in = Cmd::mnuEdit, .name = "mnuCopyAsHTML",
     .caption = "Copy TableView Data As HTML Table", .run = &F::mnuCopyAsHTML_Click},

    // ------------------------------------------------------------ XML
    {.id = Cmd::mnuXML, .kind = K::Menu, .name = "mnuXML", .caption = "&XML"},
    {.id = Cmd::mnuNewCNode, .in = Cmd::mnuXML, .name = "mnuNewCNode", .caption = "New Child Node",
     .shortcut = Qt::Key_F8, .run = &F::mnuNewCNode_Click, .twin = Cmd::mnuNewCNodeP},
    {.id = Cmd::mnuNewNode, .in = Cmd::mnuXML, .name = "mnuNewNode", .caption = "New Node", .shortcut = Qt::Key_F7,
     .run = &F::mnuNewNode_Click, .twin = Cmd::mnuNewNodeP},
    {.id = Cmd::mnuNewAttr, .in = Cmd::mnuXML, .name = "mnuNewAttr", .caption = "New Attribute",
     .shortcut = Qt::Key_F9, .run = &F::mnuNewAttr_Click, .twin = Cmd::mnuNewAttrP},
    {.id = Cmd::mnuNewNodeText, .in = Cmd::mnuXML, .name = "mnuNewNodeText", .caption = "New Node Text",
     .shortcut = Qt::Key_F11, .run = &F::mnuNewNodeText_Click, .twin = Cmd::mnuNewNodeTextP},
    {.id = Cmd::mnuNewComment, .in = Cmd::mnuXML, .name = "mnuNewComment", .caption = "New Comment",
     .shortcut = Qt::Key_F12, .run = &F::mnuNewComment_Click, .twin = Cmd::mnuNewCommentP},
    {.id = Cmd::mnuXMLbar20, .kind = K::Separator, .in = Cmd::mnuXML, .name = "mnuXMLbar20"},
    {.id = Cmd::mnuSortAZ, .in = Cmd::mnuXML, .name = "mnuSortAZ", .caption = "Sort Ascending",
     .run = &F::mnuSortAZ_Click},
    {.id = Cmd::mnuSortZA, .in = Cmd::mnuXML, .name = "mnuSortZA", .caption = "Sort Descending",
     .run = &F::mnuSortZA_Click},
    {.id = Cmd::mnuXMLbar2, .kind = K::Separator, .in = Cmd::mnuXML, .name = "mnuXMLbar2"},
    {.id = Cmd::mnuGotoSchema, .in = Cmd::mnuXML, .name = "mnuGotoSchema", .caption = "Goto Schema",
     .run = &F::mnuGotoSchema_Click},
    {.id = Cmd::mnuApplySchema, .in = Cmd::mnuXML, .name = "mnuApplySchema", .caption = "Apply Schema",
     .run = &F::mnuApplySchema_Click},
    {.id = Cmd::mnuXMLValidate, .in = Cmd::mnuXML, .name = "mnuXMLValidate", .caption = "Validate XML",
     .run = &F::mnuXMLValidate_Click},
    {.id = Cmd::mnuXMLCloseTag, .in = Cmd::mnuXML, .name = "mnuXMLCloseTag",
     .caption = "Add XML Node Close Tag at TextView", .run = &F::mnuXMLCloseTag_Click},
    {.id = Cmd::mnuGenSchema, .in = Cmd::mnuXML, .name = "mnuGenSchema", .caption = "Generate Schema",
     .run = &F::mnuGenSchema_Click},
    {.id = Cmd::mnuSXMLImpOnDBS, .in = Cmd::mnuXML, .name = "mnuSXMLImpOnDBS",
     .caption = "XML Import Based on DB Schema", .run = &F::mnuSXMLImpOnDBS_Click},

    // ------------------------------------------------------------ the pop-up menu
    // It has its place in the bar but never shows there. Its items are the
    // edit commands routed by the active window's view code.
    {.id = Cmd::mnuPopup, .kind = K::Menu, .name = "mnuPopup", .caption = "Popup", .hidden = true},
    // The new-node commands add to the tree when the table has the command.
    {.id = Cmd::mnuNewCNodeP, .in = Cmd::mnuPopup, .name = "mnuNewCNodeP", .caption = "New Child Node",
     .run = &F::mnuNewCNodeP_Click,
     .route = {.tree = [](W w) { w.AddNewTreeSubNode(); },
               .list = [](W w) { w.AddNewListViewChildNode(); },
               .table = [](W w) { w.AddNewTreeSubNode(); },
               .compact = [](S s) { s.AddNewNodeAtCV(true); }}},
    {.id = Cmd::mnuNewNodeP, .in = Cmd::mnuPopup, .name = "mnuNewNodeP", .caption = "New Node",
     .run = &F::mnuNewNodeP_Click,
     .route = {.tree = [](W w) { w.AddNewTreeNode(); },
               .list = [](W w) { w.AddNewListViewNode(); },
               .table = [](W w) { w.AddNewTreeNode(); },
               .compact = [](S s) { s.AddNewNodeAtCV(); }}},
    // From the tree, the attribute is added through the list.
    {.id = Cmd::mnuNewAttrP, .in = Cmd::mnuPopup, .name = "mnuNewAttrP", .caption = "New Attribute",
     .run = &F::mnuNewAttrP_Click,
     .route = {.tree =
                   [](W w) {
                       // The command was given in the tree, so the focus is moved to the list
                       // before the attribute is added there. The list cell below makes the same
                       // AddNewListViewAttribute call without this step. The window's list view
                       // must exist, as the pointer is used unchecked.
                       w.listView->ListView1->setFocus();
                       // The tree has no function of its own for attributes, whereas the new-node
                       // commands in this menu call separate ones for tree and list. A change to
                       // AddNewListViewAttribute therefore shows in both views.
                       w.AddNewListViewAttribute();
                   },
               .list = [](W w) { w.AddNewListViewAttribute(); },
               .compact = [](S s) { s.AddNewAttrAtCV(); }}},
    {.id = Cmd::mnuNewNodeTextP, .in = Cmd::mnuPopup, .name = "mnuNewNodeTextP", .caption = "New Node Text",
     .run = &F::mnuNewNodeTextP_Click,
     .route = {.tree = [](W w) { w.AddNewTreeNodeText(); },
               .list = [](W w) { w.AddNewListViewNodeText(); },
               .table = [](W w) { w.AddNewTreeNodeText(); },
               .compact = [](S s) { s.AddNewNodeTextAtCV(); }}},
    {.id = Cmd::mnuNewCommentP, .in = Cmd::mnuPopup, .name = "mnuNewCommentP", .caption = "New Comment",
     .run = &F::mnuNewCommentP_Click,
     .route = {.tree = [](W w) { w.AddNewTreeCommentNode(); },
               .list = [](W w) { w.AddNewListViewCommentNode(); },
               .table = [](W w) { w.AddNewTreeCommentNode(); },
               .compact = [](S s) { s.AddNewCommentAtCV(); }}},
    {.id = Cmd::mnus2P, .kind = K::Separator, .in = Cmd::mnuPopup, .name = "mnus2P"},
    {.id = Cmd::mnuCutP, .in = Cmd::mnuPopup, .name = "mnuCutP", .caption = "Cut", .run = &F::mnuCutP_Click,
     .route = {.tree = [](W w) { w.CutTreeNode(); },
               .list =
                   [](W w) {
                       // The copy has to come first: once the next line has deleted the items
                       // there would be nothing left to copy. Cut in the list is made of the two
                       // calls that Copy and Delete use, so a change to either also changes Cut.
                       w.CopyListViewItems();
                       // The same function is the list cell of mnuDeleteP. The tree, table and
                       // text cells of Cut call a single function of the window instead, so only
                       // the list and the compact view depend on the order of two calls written
                       // here.
                       w.DeleteListViewItems();
                   },
               .table = [](W w) { w.CutAtTableView(); },
               .text = [](W w) { w.Cut(); },
               .compact =
                   [](S s) {
                       // As in the list, the copy must precede the deletion. The calls go to the
                       // schema window and not to the document window, which is why this cell
                       // takes a different parameter type from the other cells of the route.
                       s.CopyAtCompactView();
                       // This is also the compact cell of mnuDeleteP, just as the line above is
                       // the compact cell of mnuCopyP. Cut in the compact view thus follows
                       // whatever those two commands do.
                       s.DeleteAtCompactView();
                   }},
     .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::mnuCopyP, .in = Cmd::mnuPopup, .name = "mnuCopyP", .caption = "Copy", .run = &F::mnuCopyP_Click,
     .route = {.tree = [](W w) { w.CopyTreeNode(); },
               .list = [](W w) { w.CopyListViewItems(); },
               .table = [](W w) { w.CopyAtTableView(); },
               .text = [](W w) { w.Copy(); },
               .compact = [](S s) { s.CopyAtCompactView(); }},
     .changesTree = false, .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::mnuPasteP, .in = Cmd::mnuPopup, .name = "mnuPasteP", .caption = "Paste", .run = &F::mnuPasteP_Click,
     .route = {.tree = [](W w) { w.PasteTreeNode(); },
               .list = [](W w) { w.PasteListViewItems(); },
               .table = [](W w) { w.PasteAtTableView(); },
               .text = [](W w) { w.Paste(); },
               .compact = [](S s) { s.PasteAtCompactView(); }},
     .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::mnuDeleteP, .in = Cmd::mnuPopup, .name = "mnuDeleteP", .caption = "Delete",
     .run = &F::mnuDeleteP_Click,
     .route = {.tree = DeleteInTree,
               .list = [](W w) { w.DeleteListViewItems(); },
               .table = [](W w) { w.DeleteAtTableView(); },
               .text = [](W w) { w.Delete(); },
               .browser = DeleteInTree,
               .compact = [](S s) { s.DeleteAtCompactView(); }},
     .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::mnus3P, .kind = K::Separator, .in = Cmd::mnuPopup, .name = "mnus3P"},
    {.id = Cmd::mnuEditP, .in = Cmd::mnuPopup, .name = "mnuEditP", .caption = "Rename", .run = &F::mnuEditP_Click,
     .route = {.tree = [](W w) { w.EditTreeNode(); },
               .list = [](W w) { w.EditListViewItemName(); },
               // The header editor over the current column, with the header's text.
               .table = [](W w) { w.GridEditHeader(w.miTableViewIndex, 32); },
               .compact = [](S s) { s.EditAtCompactView(); }}},
    {.id = Cmd::mnuEditAttrP, .in = Cmd::mnuPopup, .name = "mnuEditAttrP", .caption = "Edit Value",
     .run = &F::mnuEditAttrP_Click,
     .route = {.tree = EditValueBesideTree,
               .list = [](W w) { w.EditListViewAttribute(); },
               .table = EditCellValue,
               .compact = [](S s) { s.EditValueAtCompactView(); }}},

    // ------------------------------------------------------------ Schema
    {.id = Cmd::mnuSchema, .kind = K::Menu, .name = "mnuSchema", .caption = "S&chema"},
    {.id = Cmd::mnuSGenXML, .in = Cmd::mnuSchema, .name = "mnuSGenXML", .caption = "Generate XML by Schema",
     .run = &F::mnuSGenXML_Click},
    {.id = Cmd::mnuSchemaBar0, .kind = K::Separator, .in = Cmd::mnuSchema, .name = "mnuSchemaBar0"},
    {.id = Cmd::mnuSEnaMsSQL, .in = Cmd::mnuSchema, .name = "mnuSEnaMsSQL",
     .caption = "Enable Microsoft SQL Server Schema Extensions", .run = &F::mnuSEnaMsSQL_Click},
    {.id = Cmd::mnuSEnaOra, .in = Cmd::mnuSchema, .name = "mnuSEnaOra", .caption = "Enable Oracle Schema Extensions",
     .run = &F::mnuSEnaOra_Click},

    // ------------------------------------------------------------ Schema Design
    // Each construct item inserts the construct its caption names ("appInfo"
    // the schema's appinfo); "(none)" does nothing.
    {.id = Cmd::mnuXSD, .kind = K::Menu, .name = "mnuXSD", .caption = "&Schema Design"},
    {.id = Cmd::mnuNewSElement, .in = Cmd::mnuXSD, .name = "mnuNewSElement", .caption = "element",
     .construct = "element"},
    {.id = Cmd::mnuNewSAttribute, .in = Cmd::mnuXSD, .name = "mnuNewSAttribute", .caption = "attribute",
     .construct = "attribute"},
    {.id = Cmd::mnuNewSAttrG, .in = Cmd::mnuXSD, .name = "mnuNewSAttrG", .caption = "attributeGroup",
     .construct = "attributeGroup"},
    {.id = Cmd::mnuNewSGroup, .in = Cmd::mnuXSD, .name = "mnuNewSGroup", .caption = "group", .construct = "group"},
    {.id = Cmd::mnuNewSComplexType, .in = Cmd::mnuXSD, .name = "mnuNewSComplexType", .caption = "complexType",
     .construct = "complexType"},
    {.id = Cmd::mnuNewSSimpleType, .in = Cmd::mnuXSD, .name = "mnuNewSSimpleType", .caption = "simpleType",
     .construct = "simpleType"},
    {.id = Cmd::mnuNewSAnnotation, .in = Cmd::mnuXSD, .name = "mnuNewSAnnotation", .caption = "annotation",
     .construct = "annotation"},
    {.id = Cmd::mnuNewSDoc, .in = Cmd::mnuXSD, .name = "mnuNewSDoc", .caption = "documentation",
     .construct = "documentation"},
    {.id = Cmd::mnuNewSNotation, .in = Cmd::mnuXSD, .name = "mnuNewSNotation", .caption = "notation",
     .construct = "notation"},
    {.id = Cmd::mnuNewSCContent, .in = Cmd::mnuXSD, .name = "mnuNewSCContent", .caption = "complexContent",
     .construct = "complexContent"},
    {.id = Cmd::mnuNewSSContent, .in = Cmd::mnuXSD, .name = "mnuNewSSContent", .caption = "simpleContent",
     .construct = "simpleContent"},
    {.id = Cmd::mnuNewSExt, .in = Cmd::mnuXSD, .name = "mnuNewSExt", .caption = "extension", .construct = "extension"},
    {.id = Cmd::mnuNewSRestriction, .in = Cmd::mnuXSD, .name = "mnuNewSRestriction", .caption = "restriction",
     .construct = "restriction"},
    {.id = Cmd::mnuNewSSchema, .in = Cmd::mnuXSD, .name = "mnuNewSSchema", .caption = "schema", .construct = "schema"},
    {.id = Cmd::mnuNewSAny, .in = Cmd::mnuXSD, .name = "mnuNewSAny", .caption = "any", .construct = "any"},
    {.id = Cmd::mnuNewSAnyAttr, .in = Cmd::mnuXSD, .name = "mnuNewSAnyAttr", .caption = "anyAttribute",
     .construct = "anyAttribute"},
    {.id = Cmd::mnuNewSAppInfo, .in = Cmd::mnuXSD, .name = "mnuNewSAppInfo", .caption = "appInfo",
     .construct = "appinfo"},
    {.id = Cmd::mnuNewSEnum, .in = Cmd::mnuXSD, .name = "mnuNewSEnum", .caption = "enumeration",
     .construct = "enumeration"},
    {.id = Cmd::mnuNewSField, .in = Cmd::mnuXSD, .name = "mnuNewSField", .caption = "field", .construct = "field"},
    {.id = Cmd::mnuNewSImport, .in = Cmd::mnuXSD, .name = "mnuNewSImport", .caption = "import", .construct = "import"},
    {.id = Cmd::mnuNewSInclude, .in = Cmd::mnuXSD, .name = "mnuNewSInclude", .caption = "include",
     .construct = "include"},
    {.id = Cmd::mnuNewSKey, .in = Cmd::mnuXSD, .name = "mnuNewSKey", .caption = "key", .construct = "key"},
    {.id = Cmd::mnuNewSKeyRef, .in = Cmd::mnuXSD, .name = "mnuNewSKeyRef", .caption = "keyref", .construct = "keyref"},
    {.id = Cmd::mnuNewSLength, .in = Cmd::mnuXSD, .name = "mnuNewSLength", .caption = "length", .construct = "length"},
    {.id = Cmd::mnuNewSList, .in = Cmd::mnuXSD, .name = "mnuNewSList", .caption = "list", .construct = "list"},
    {.id = Cmd::mnuNewSMInc, .in = Cmd::mnuXSD, .name = "mnuNewSMInc", .caption = "maxInclusive",
     .construct = "maxInclusive"},
    {.id = Cmd::mnuNewSMExc, .in = Cmd::mnuXSD, .name = "mnuNewSMExc", .caption = "maxExclusive",
     .construct = "maxExclusive"},
    {.id = Cmd::mnuNewSMLen, .in = Cmd::mnuXSD, .name = "mnuNewSMLen", .caption = "maxLength",
     .construct = "maxLength"},
    {.id = Cmd::mnuNewSMiInc, .in = Cmd::mnuXSD, .name = "mnuNewSMiInc", .caption = "minInclusive",
     .construct = "minInclusive"},
    {.id = Cmd::mnuNewSMiExc, .in = Cmd::mnuXSD, .name = "mnuNewSMiExc", .caption = "minExclusive",
     .construct = "minExclusive"},
    {.id = Cmd::mnuNewSMiLen, .in = Cmd::mnuXSD, .name = "mnuNewSMiLen", .caption = "minLength",
     .construct = "minLength"},
    {.id = Cmd::mnuNewSFDig, .in = Cmd::mnuXSD, .name = "mnuNewSFDig", .caption = "fractionDigits",
     .construct = "fractionDigits"},
    {.id = Cmd::mnuNewSTDig, .in = Cmd::mnuXSD, .name = "mnuNewSTDig", .caption = "totalDigits",
     .construct = "totalDigits"},
    {.id = Cmd::mnuNewSWSpace, .in = Cmd::mnuXSD, .name = "mnuNewSWSpace", .caption = "whiteSpace",
     .construct = "whiteSpace"},
    {.id = Cmd::mnuNewSPattern, .in = Cmd::mnuXSD, .name = "mnuNewSPattern", .caption = "pattern",
     .construct = "pattern"},
    {.id = Cmd::mnuNewSRedefine, .in = Cmd::mnuXSD, .name = "mnuNewSRedefine", .caption = "redefine",
     .construct = "redefine"},
    {.id = Cmd::mnuNewSSelector, .in = Cmd::mnuXSD, .name = "mnuNewSSelector", .caption = "selector",
     .construct = "selector"},
    {.id = Cmd::mnuNewSUnion, .in = Cmd::mnuXSD, .name = "mnuNewSUnion", .caption = "union", .construct = "union"},
    {.id = Cmd::mnuNewSUnique, .in = Cmd::mnuXSD, .name = "mnuNewSUnique", .caption = "unique", .construct = "unique"},
    {.id = Cmd::mnuNewSXSDBar1, .kind = K::Separator, .in = Cmd::mnuXSD, .name = "mnuNewSXSDBar1"},
    {.id = Cmd::mnuNewSSeq, .in = Cmd::mnuXSD, .name = "mnuNewSSeq", .caption = "sequence", .construct = "sequence"},
    {.id = Cmd::mnuNewSChoice, .in = Cmd::mnuXSD, .name = "mnuNewSChoice", .caption = "choice", .construct = "choice"},
    {.id = Cmd::mnuNewSAll, .in = Cmd::mnuXSD, .name = "mnuNewSAll", .caption = "all", .construct = "all"},
    {.id = Cmd::mnuNewSNone, .in = Cmd::mnuXSD, .name = "mnuNewSNone", .caption = "(none)", .disabled = true},

    // ------------------------------------------------------------ View
    {.id = Cmd::mnuView, .kind = K::Menu, .name = "mnuView", .caption = "&View"},
    {.id = Cmd::mnuViewList, .in = Cmd::mnuView, .name = "mnuViewList", .caption = "List View",
     .run = &F::mnuViewList_Click},
    {.id = Cmd::mnuViewAtTableV, .in = Cmd::mnuView, .name = "mnuViewAtTableV", .caption = "Table View",
     .run = &F::mnuViewAtTableV_Click},
    {.id = Cmd::mnuTVChartType, .kind = K::Menu, .in = Cmd::mnuView, .name = "mnuTVChartType",
     .caption = "Chart Type"},
    {.id = Cmd::mnuViewChart0, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(0)", .caption = "3DBar",
     .runAt = &F::mnuViewChart_Click, .index = 0},
    {.id = Cmd::mnuViewChart1, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(1)", .caption = "2DBar",
     .runAt = &F::mnuViewChart_Click, .index = 1},
    {.id = Cmd::mnuViewChart2, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(2)", .caption = "3DLine",
     .runAt = &F::mnuViewChart_Click, .index = 2},
    {.id = Cmd::mnuViewChart3, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(3)", .caption = "2DLine",
     .runAt = &F::mnuViewChart_Click, .index = 3},
    {.id = Cmd::mnuViewChart4, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(4)", .caption = "3DArea",
     .runAt = &F::mnuViewChart_Click, .index = 4},
    {.id = Cmd::mnuViewChart5, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(5)", .caption = "2DArea",
     .runAt = &F::mnuViewChart_Click, .index = 5},
    {.id = Cmd::mnuViewChart6, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(6)", .caption = "3DStep",
     .runAt = &F::mnuViewChart_Click, .index = 6},
    {.id = Cmd::mnuViewChart7, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(7)", .caption = "2DStep",
     .runAt = &F::mnuViewChart_Click, .index = 7},
    {.id = Cmd::mnuViewChart8, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(8)", .caption = "3D Combination",
     .runAt = &F::mnuViewChart_Click, .index = 8},
    {.id = Cmd::mnuViewChart9, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(9)", .caption = "2D Combination",
     .runAt = &F::mnuViewChart_Click, .index = 9},
    {.id = Cmd::mnuViewChart10, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(10)", .caption = "2DPie",
     .runAt = &F::mnuViewChart_Click, .index = 10},
    {.id = Cmd::mnuViewChart11, .in = Cmd::mnuTVChartType, .name = "mnuViewChart(11)", .caption = "2DXY",
     .runAt = &F::mnuViewChart_Click, .index = 11},
    {.id = Cmd::mnuViewText, .in = Cmd::mnuView, .name = "mnuViewText", .caption = "Text View",
     .run = &F::mnuViewText_Click},
    {.id = Cmd::mnuViewCompact, .in = Cmd::mnuView, .name = "mnuViewCompact", .caption = "Compact View",
     .run = &F::mnuViewCompact_Click},
    {.id = Cmd::mnuViewWebBrowser, .in = Cmd::mnuView, .name = "mnuViewWebBrowser", .caption = "Browser View",
     .run = &F::mnuViewWebBrowser_Click},
    {.id = Cmd::mnuViewSchema, .in = Cmd::mnuView, .name = "mnuViewSchema", .caption = "Schema View",
     .run = &F::mnuViewSchema_Click},

    // ------------------------------------------------------------ Tool
    {.id = Cmd::mnuTool, .kind = K::Menu, .name = "mnuTool", .caption = "&Tool"},
    {.id = Cmd::mnuTImpText, .in = Cmd::mnuTool, .name = "mnuTImpText", .caption = "Import Text File",
     .run = &F::mnuTImpText_Click},
    {.id = Cmd::mnuTImpDbData, .in = Cmd::mnuTool, .name = "mnuTImpDbData", .caption = "Import Database Data",
     .run = &F::mnuTImpDbData_Click},
    {.id = Cmd::mnuSCds, .in = Cmd::mnuTool, .name = "mnuSCds", .caption = "Create Database Schema",
     .run = &F::mnuSCds_Click},
    {.id = Cmd::mnuTCDBSOnSchema, .in = Cmd::mnuTool, .name = "mnuTCDBSOnSchema",
     .caption = "Create DB Structure Based on Schema", .hidden = true, .disabled = true,
     .run = &F::mnuTCDBSOnSchema_Click},
    {.id = Cmd::mnuTExpToText, .in = Cmd::mnuTool, .name = "mnuTExpToText", .caption = "Export to Text File",
     .run = &F::mnuTExpToText_Click},
    {.id = Cmd::mnuTExpToDb, .in = Cmd::mnuTool, .name = "mnuTExpToDb", .caption = "Export to Database",
     .hidden = true, .run = &F::mnuTExpToDb_Click},
    {.id = Cmd::mnuTHtmlToXml2, .in = Cmd::mnuTool, .name = "mnuTHtmlToXml2", .caption = "HTML/XML to XML/HTML",
     .hidden = true, .disabled = true, .run = &F::mnuTHtmlToXml2_Click},
    {.id = Cmd::mnuT02, .kind = K::Separator, .in = Cmd::mnuTool, .name = "mnuT02"},
    {.id = Cmd::mnuToolOptions, .in = Cmd::mnuTool, .name = "mnuToolOptions", .caption = "&Options...",
     .run = &F::mnuToolOptions_Click},
    {.id = Cmd::mnuT01, .kind = K::Separator, .in = Cmd::mnuTool, .name = "mnuT01"},
    {.id = Cmd::mnuTPtoWS, .in = Cmd::mnuTool, .name = "mnuTPtoWS", .caption = "Publish to Web Server",
     .hidden = true, .run = &F::mnuTPtoWS_Click},
    {.id = Cmd::mnuTSS, .kind = K::Menu, .in = Cmd::mnuTool, .name = "mnuTSS", .caption = "SourceSafe"},
    {.id = Cmd::mnuTSOpenPrj, .in = Cmd::mnuTSS, .name = "mnuTSOpenPrj", .caption = "Open Project...",
     .run = &F::mnuTSOpenPrj_Click},
    {.id = Cmd::mnuTSGLV, .in = Cmd::mnuTSS, .name = "mnuTSGLV", .caption = "Get Latest Version...",
     .run = &F::mnuTSGLV_Click},
    {.id = Cmd::mnuTSCheckOut, .in = Cmd::mnuTSS, .name = "mnuTSCheckOut", .caption = "Check Out...",
     .run = &F::mnuTSCheckOut_Click},
    {.id = Cmd::mnuTSCheckIn, .in = Cmd::mnuTSS, .name = "mnuTSCheckIn", .caption = "Check In...",
     .run = &F::mnuTSCheckIn_Click},
    {.id = Cmd::mnuTSUCO, .in = Cmd::mnuTSS, .name = "mnuTSUCO", .caption = "Undo Check Out...",
     .run = &F::mnuTSUCO_Click},
    {.id = Cmd::mnuTSBar0, .kind = K::Separator, .in = Cmd::mnuTSS, .name = "mnuTSBar0"},
    {.id = Cmd::mnuTSSHistory, .in = Cmd::mnuTSS, .name = "mnuTSSHistory", .caption = "Show History...",
     .run = &F::mnuTSSHistory_Click},
    {.id = Cmd::mnuTSSDiff, .in = Cmd::mnuTSS, .name = "mnuTSSDiff", .caption = "Show Differences...",
     .run = &F::mnuTSSDiff_Click},
    {.id = Cmd::mnuTSSSProp, .in = Cmd::mnuTSS, .name = "mnuTSSSProp", .caption = "SourceSafe Properties...",
     .run = &F::mnuTSSSProp_Click},
    {.id = Cmd::mnuTSBar1, .kind = K::Separator, .in = Cmd::mnuTSS, .name = "mnuTSBar1"},
    {.id = Cmd::mnuTSAFToSS, .in = Cmd::mnuTSS, .name = "mnuTSAFToSS", .caption = "Add Files to SourceSafe...",
     .run = &F::mnuTSAFToSS_Click},
    {.id = Cmd::mnuTSSFiles, .in = Cmd::mnuTSS, .name = "mnuTSSFiles", .caption = "Share Files...",
     .run = &F::mnuTSSFiles_Click},
    {.id = Cmd::mnuTSBar2, .kind = K::Separator, .in = Cmd::mnuTSS, .name = "mnuTSBar2"},
    {.id = Cmd::mnuTSCPfSS, .in = Cmd::mnuTSS, .name = "mnuTSCPfSS", .caption = "Create Project from SourceSafe...",
     .run = &F::mnuTSCPfSS_Click},
    {.id = Cmd::mnuTSRunSS, .in = Cmd::mnuTSS, .name = "mnuTSRunSS", .caption = "Run SourceSafe...",
     .run = &F::mnuTSRunSS_Click},
    {.id = Cmd::mnuTSRefreshFS, .in = Cmd::mnuTSS, .name = "mnuTSRefreshFS", .caption = "Refresh File Status",
     .run = &F::mnuTSRefreshFS_Click},

    // ------------------------------------------------------------ Window
    {.id = Cmd::mnuWindow, .kind = K::Menu, .name = "mnuWindow", .caption = "&Window"},
    {.id = Cmd::mnuWinSplit, .in = Cmd::mnuWindow, .name = "mnuWinSplit", .caption = "Split",
     .run = &F::mnuWinSplit_Click},
    {.id = Cmd::mnuWinBar0, .kind = K::Separator, .in = Cmd::mnuWindow, .name = "mnuWinBar0"},
    {.id = Cmd::mnuWindowCascade, .in = Cmd::mnuWindow, .name = "mnuWindowCascade", .caption = "&Cascade",
     .run = &F::mnuWindowCascade_Click},
    {.id = Cmd::mnuWindowTileHorizontal, .in = Cmd::mnuWindow, .name = "mnuWindowTileHorizontal",
     .caption = "Tile &Horizontal", .run = &F::mnuWindowTileHorizontal_Click},
    {.id = Cmd::mnuWindowTileVertical, .in = Cmd::mnuWindow, .name = "mnuWindowTileVertical",
     .caption = "Tile &Vertical", .run = &F::mnuWindowTileVertical_Click},
    {.id = Cmd::mnuWindowArrangeIcons, .in = Cmd::mnuWindow, .name = "mnuWindowArrangeIcons",
     .caption = "&Arrange Icons", .run = &F::mnuWindowArrangeIcons_Click},

    // ------------------------------------------------------------ Help
    {.id = Cmd::mnuHelp, .kind = K::Menu, .name = "mnuHelp", .caption = "&Help"},
    {.id = Cmd::mnuHelpContents, .in = Cmd::mnuHelp, .name = "mnuHelpContents", .caption = "&Contents",
     .run = &F::mnuHelpContents_Click},
    {.id = Cmd::mnuShowonlinehelp, .in = Cmd::mnuHelp, .name = "mnuShowonlinehelp", .caption = "Show Online Help",
     .hidden = true, .run = &F::mnuShowonlinehelp_Click},
    {.id = Cmd::mnuHelpBar0, .kind = K::Separator, .in = Cmd::mnuHelp, .name = "mnuHelpBar0"},
    {.id = Cmd::mnuHelpAbout, .in = Cmd::mnuHelp, .name = "mnuHelpAbout", .caption = "&About ",
     .run = &F::mnuHelpAbout_Click},

    // ------------------------------------------------------------ toolbars
    // A button's caption is its tooltip; its twin is the menu item whose
    // state it takes (and whose command the common and file bars run).
    {.id = Cmd::tbFileEdit, .kind = K::Toolbar, .name = "tbFileEdit", .runKey = &F::tbFileEdit_ButtonClick},
    {.id = Cmd::tbFileEdit_newfile, .kind = K::Button, .in = Cmd::tbFileEdit, .name = "tbFileEdit_newfile",
     .caption = "New File", .picture = "new", .twin = Cmd::mnuFileNew},
    {.id = Cmd::tbFileEdit_openfile, .kind = K::Button, .in = Cmd::tbFileEdit, .name = "tbFileEdit_openfile",
     .caption = "Open File", .picture = "open", .twin = Cmd::mnuFileOpen},
    {.id = Cmd::tbFileEdit_savefile, .kind = K::Button, .in = Cmd::tbFileEdit, .name = "tbFileEdit_savefile",
     .caption = "Save File", .picture = "save", .twin = Cmd::mnuFileSave},
    {.id = Cmd::tbFileEdit_print, .kind = K::Button, .in = Cmd::tbFileEdit, .name = "tbFileEdit_print",
     .caption = "Print", .picture = "print", .twin = Cmd::mnuFilePrint},
    {.kind = K::Separator, .in = Cmd::tbFileEdit},
    // The views button only opens its drop-down; its entries run its handler.
    {.id = Cmd::tbFileEdit_listview, .kind = K::Button, .in = Cmd::tbFileEdit, .name = "tbFileEdit_listview",
     .caption = "Views", .picture = "listview", .runKey = &F::tbFileEdit_ButtonMenuClick},
    {.id = Cmd::tbFileEdit_listview_details, .kind = K::Entry, .in = Cmd::tbFileEdit_listview,
     .name = "tbFileEdit_listview_details", .caption = "Details"},
    {.id = Cmd::tbFileEdit_listview_icons, .kind = K::Entry, .in = Cmd::tbFileEdit_listview,
     .name = "tbFileEdit_listview_icons", .caption = "Icons"},
    {.id = Cmd::tbFileEdit_listview_list, .kind = K::Entry, .in = Cmd::tbFileEdit_listview,
     .name = "tbFileEdit_listview_list", .caption = "List"},

    {.id = Cmd::tbCommonEdit, .kind = K::Toolbar, .name = "tbCommonEdit", .runKey = &F::tbCommonEdit_ButtonClick},
    {.id = Cmd::tbCommonEdit_cut, .kind = K::Button, .in = Cmd::tbCommonEdit, .name = "tbCommonEdit_cut",
     .caption = "Cut", .picture = "cut", .twin = Cmd::mnuEditCut, .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::tbCommonEdit_copy, .kind = K::Button, .in = Cmd::tbCommonEdit, .name = "tbCommonEdit_copy",
     .caption = "Copy", .picture = "copy", .twin = Cmd::mnuEditCopy, .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::tbCommonEdit_paste, .kind = K::Button, .in = Cmd::tbCommonEdit, .name = "tbCommonEdit_paste",
     .caption = "Paste", .picture = "paste", .twin = Cmd::mnuEditPaste, .onTheEditor = EditorUse::Clipboard},
    {.id = Cmd::tbCommonEdit_delete, .kind = K::Button, .in = Cmd::tbCommonEdit, .name = "tbCommonEdit_delete",
     .caption = "Delete", .picture = "delete", .twin = Cmd::mnuDelete, .onTheEditor = EditorUse::Clipboard},
    {.kind = K::Separator, .in = Cmd::tbCommonEdit},
    {.id = Cmd::tbCommonEdit_undo, .kind = K::Button, .in = Cmd::tbCommonEdit, .name = "tbCommonEdit_undo",
     .caption = "Undo", .picture = "undo", .twin = Cmd::mnuEditUndo},
    {.id = Cmd::tbCommonEdit_redo, .kind = K::Button, .in = Cmd::tbCommonEdit, .name = "tbCommonEdit_redo",
     .caption = "Redo", .picture = "redo", .twin = Cmd::mnuRedo},
    {.kind = K::Separator, .in = Cmd::tbCommonEdit},
    {.id = Cmd::tbCommonEdit_find, .kind = K::Button, .in = Cmd::tbCommonEdit, .name = "tbCommonEdit_find",
     .caption = "Find", .picture = "find", .twin = Cmd::mnuFindReplace},
    {.kind = K::Separator, .in = Cmd::tbCommonEdit},
    {.id = Cmd::tbCommonEdit_az, .kind = K::Button, .in = Cmd::tbCommonEdit, .name = "tbCommonEdit_az",
     .caption = "Sort Ascending", .picture = "az", .twin = Cmd::mnuSortAZ},
    {.id = Cmd::tbCommonEdit_za, .kind = K::Button, .in = Cmd::tbCommonEdit, .name = "tbCommonEdit_za",
     .caption = "Sort Descending", .picture = "za", .twin = Cmd::mnuSortZA},

    {.id = Cmd::tbListEdit, .kind = K::Toolbar, .name = "tbListEdit", .runKey = &F::tbListEdit_ButtonClick},
    {.id = Cmd::tbListEdit_uponelevel, .kind = K::Button, .in = Cmd::tbListEdit, .name = "tbListEdit_uponelevel",
     .caption = "Go To Parent Node", .picture = "uponelevel"},
    {.kind = K::Separator, .in = Cmd::tbListEdit},
    {.id = Cmd::tbListEdit_newelement, .kind = K::Button, .in = Cmd::tbListEdit, .name = "tbListEdit_newelement",
     .caption = "New Element", .picture = "element", .twin = Cmd::mnuNewNode},
    {.id = Cmd::tbListEdit_newattribute, .kind = K::Button, .in = Cmd::tbListEdit, .name = "tbListEdit_newattribute",
     .caption = "New Attribute", .picture = "attribute", .twin = Cmd::mnuNewAttr},
    {.id = Cmd::tbListEdit_newcomment, .kind = K::Button, .in = Cmd::tbListEdit, .name = "tbListEdit_newcomment",
     .caption = "New Comment", .picture = "comment2", .twin = Cmd::mnuNewComment},
    {.id = Cmd::tbListEdit_newtext, .kind = K::Button, .in = Cmd::tbListEdit, .name = "tbListEdit_newtext",
     .caption = "New Node Text", .picture = "text", .twin = Cmd::mnuNewNodeText},
    {.kind = K::Separator, .in = Cmd::tbListEdit},
    {.id = Cmd::tbListEdit_moveup, .kind = K::Button, .in = Cmd::tbListEdit, .name = "tbListEdit_moveup",
     .caption = "Move Up", .picture = "moveup", .twin = Cmd::mnuMoveUP},
    {.id = Cmd::tbListEdit_movedown, .kind = K::Button, .in = Cmd::tbListEdit, .name = "tbListEdit_movedown",
     .caption = "Move Down", .picture = "movedown", .twin = Cmd::mnuMoveDown},
    {.id = Cmd::tbListEdit_moveuplevel, .kind = K::Button, .in = Cmd::tbListEdit, .name = "tbListEdit_moveuplevel",
     .caption = "Set Node As Parent", .picture = "moveuplevel"},
    {.id = Cmd::tbListEdit_movedownlevel, .kind = K::Button, .in = Cmd::tbListEdit,
     .name = "tbListEdit_movedownlevel", .caption = "Set Node As Child", .picture = "movedownlevel"},
    {.kind = K::Separator, .in = Cmd::tbListEdit},
    {.id = Cmd::tbListEdit_popedit, .kind = K::Button, .in = Cmd::tbListEdit, .name = "tbListEdit_popedit",
     .caption = "Edit Node One By One", .picture = "popedit", .twin = Cmd::mnuEditPopupEditNode},

    {.id = Cmd::tbTextEdit, .kind = K::Toolbar, .name = "tbTextEdit", .runKey = &F::tbTextEdit_ButtonClick},
    {.id = Cmd::tbTextEdit_closetag, .kind = K::Button, .in = Cmd::tbTextEdit, .name = "tbTextEdit_closetag",
     .caption = "Close Tag", .picture = "closetag", .twin = Cmd::mnuXMLCloseTag},
    {.id = Cmd::tbTextEdit_validate, .kind = K::Button, .in = Cmd::tbTextEdit, .name = "tbTextEdit_validate",
     .caption = "Validate XML", .picture = "validate", .twin = Cmd::mnuXMLValidate},
    {.kind = K::Separator, .in = Cmd::tbTextEdit},
    // The entity buttons put their entity where the user edits.
    {.id = Cmd::tbTextEdit_quote, .kind = K::Button, .in = Cmd::tbTextEdit, .name = "tbTextEdit_quote",
     .caption = "&quot;", .picture = "quote", .onTheEditor = EditorUse::Insertion},
    {.id = Cmd::tbTextEdit_apostraphe, .kind = K::Button, .in = Cmd::tbTextEdit, .name = "tbTextEdit_apostraphe",
     .caption = "&apos;", .picture = "apostraphe", .onTheEditor = EditorUse::Insertion},
    {.id = Cmd::tbTextEdit_lt, .kind = K::Button, .in = Cmd::tbTextEdit, .name = "tbTextEdit_lt", .caption = "&lt;",
     .picture = "lt", .onTheEditor = EditorUse::Insertion},
    {.id = Cmd::tbTextEdit_gt, .kind = K::Button, .in = Cmd::tbTextEdit, .name = "tbTextEdit_gt", .caption = "&gt;",
     .picture = "gt", .onTheEditor = EditorUse::Insertion},
    {.id = Cmd::tbTextEdit_amp, .kind = K::Button, .in = Cmd::tbTextEdit, .name = "tbTextEdit_amp",
     .caption = "&amp;", .picture = "amp", .onTheEditor = EditorUse::Insertion},

    {.id = Cmd::tbNavigate, .kind = K::Toolbar, .name = "tbNavigate", .runKey = &F::tbNavigate_ButtonClick},
    {.id = Cmd::tbNavigate_go, .kind = K::Button, .in = Cmd::tbNavigate, .name = "tbNavigate_go", .caption = "Go",
     .picture = "go"},
    {.kind = K::Separator, .in = Cmd::tbNavigate},
    {.id = Cmd::tbNavigate_back, .kind = K::Button, .in = Cmd::tbNavigate, .name = "tbNavigate_back",
     .caption = "Back", .picture = "back"},
    {.id = Cmd::tbNavigate_forward, .kind = K::Button, .in = Cmd::tbNavigate, .name = "tbNavigate_forward",
     .caption = "Forward", .picture = "forward"},
};

// The rows by id, and by object name, checked once: every command has
// exactly one row.
struct Index {
    // The number of the id is the position in this array, so the rows may stand in another order
    // than the enum's. The braces set every slot to null, and both assertions in the constructor
    // rely on that to tell a free slot from a filled one. The pointers lead into kRows, which
    // lives as long as the program, so they never dangle.
    std::array<const CommandRow*, std::size_t(Cmd::Count)> byId{};
    // The keys are the object names exactly as the rows spell them, including forms such as
    // "mnuFileMRU(1)" and "mnuViewChart(0)". A name has to be unique in the table: inserting an
    // existing key into a QHash replaces its value, so the later row would win.
    QHash<QString, Cmd> byName;
    // Runs opposite to the `twin` member of the rows: the key is the pop-up item and the value is
    // the main menu item that names it. The row of mnuEditCut has the twin mnuCutP, so the entry
    // stored here is mnuCutP to mnuEditCut.
    QHash<Cmd, Cmd> mainTwin;
    // Fills all three lookups in a single pass over the table and then checks that no command was
    // left out. Nothing changes them afterwards, as the index is only handed out as const.
    Index()
    {
        // The loop takes the address of each row, so the variable must stay a reference. With a
        // copy, the array would be left holding pointers to a variable that is gone after each
        // step.
        for (const CommandRow& row : kRows) {
            // The separators inside the toolbars carry no id, for example the one between Print
            // and Views. They share the value None, so they cannot be looked up and must be passed
            // over before the id is used as an array position. The separators of the menus do have
            // ids and are indexed like other rows.
            if (row.id == Cmd::None)
                continue;
            // Stops at a second row with the same id, as can happen when a row is copied and its
            // id is left as it was. Q_ASSERT does nothing in a build with QT_NO_DEBUG; there the
            // later row would silently take the slot, so a new row should be tried in a debug
            // build first.
            Q_ASSERT(!byId[std::size_t(row.id)]);
            byId[std::size_t(row.id)] = &row;
            // The names are plain char literals, so they are turned into QString here, once, and
            // later lookups compare QString with QString. QHash compares exactly, which makes the
            // case of the name matter.
            byName.insert(QString::fromLatin1(row.name), row.id);
            // The test of the kind is needed because toolbar buttons have twins too, and theirs
            // are main menu items. Without it the button tbCommonEdit_cut, whose twin is
            // mnuEditCut, would add mnuEditCut as a key, and MainMenuTwinOf would answer a toolbar
            // button for it instead of None. Each pop-up item is named by one menu item, so no
            // entry overwrites another.
            if (row.kind == K::Item && row.twin != Cmd::None)
                mainTwin.insert(row.twin, row.id);
        }
        // Catches the opposite mistake to the assertion in the loop: an id added to Cmd for which
        // no row was written. CommandRowOf depends on this, since it follows the pointer in the
        // slot without testing it for null.
        Q_ASSERT(std::all_of(byId.begin(), byId.end(), [](const CommandRow* r) { return r != nullptr; }));
    }
};

// The single way to the index for the four lookups that need it: by id, by name, by pop-up twin
// and, through CommandRowOf, the holder of a row in Key.
const Index& TheIndex()
{
    // A static local variable is built when the function is first called and not at program start,
    // so the table is indexed when someone first asks. The language guarantees that it is built
    // once, even if two threads make the first call together. The assertions in the constructor
    // therefore fire at the first lookup.
    static const Index index;
    return index;
}

}  // namespace

// Tells whether the route has a function for a view. Call does not make this test itself, so it
// should be asked first. A true answer for the compact view says only that the function exists;
// whether there is a schema window to run it on is found out in Call.
bool CommandRoute::Has(int16_t viewCode) const
{
    // The cells are function pointers, and a pointer turns into true when it is set and false when
    // it is null. For mnuSelectAll, which gives the cells list, table and text, kList answers true
    // and kTree answers false.
    switch (viewCode) {
    // Of the rows with a route, only mnuSelectAll leaves this cell empty; the two Move commands
    // and all the pop-up items fill it.
    case PopupContext::kTree: return tree;
    case PopupContext::kList: return list;
    // mnuNewAttrP is the one pop-up item without this cell, so a new attribute cannot be routed
    // from the table. The four other new-node commands fill it with the tree's functions.
    case PopupContext::kTable: return table;
    // Filled by Select All, Cut, Copy, Paste and Delete. The commands that add nodes, rename, move
    // or edit a value have no cell for the text view, so Has answers false for them there.
    case PopupContext::kText: return text;
    case PopupContext::kSchema: return schema;
    // mnuDeleteP is the only row that sets this cell. With the browser view's code, Has is false
    // for every other route in the table.
    case PopupContext::kBrowser: return browser;
    // Each of the pop-up items fills this cell, but Select All and the two Move commands do not.
    // Its function takes a frmSXMLEdit and not a DocWindow, which is the reason Call treats this
    // view apart.
    case PopupContext::kCompact: return compact;
    // A code that names none of these views counts as having no command. This matters because Call
    // uses the code as an array position, and a false answer here keeps an unknown number from
    // getting that far.
    default: return false;
    }
}

// Runs the function for the view and tells whether it ran. Has must have answered true for the
// same code: neither an empty cell nor a code outside the array is tested for here. False comes
// back in just one case, when the compact view is asked for and the window has no schema window.
bool CommandRoute::Call(int16_t viewCode, DocWindow& window) const
{
    // This case has to be dealt with before the array below is used. The compact function has
    // another parameter type, so it cannot be stored among the others, and the array has no slot
    // for its code.
    if (viewCode == PopupContext::kCompact) {
        frmSXMLEdit* schema = window.SchemaWindow();
        // Without a schema window there is no object to pass by reference. Nothing has been run at
        // this point, and the caller learns that from the false result.
        if (!schema)
            return false;
        compact(*schema);
        return true;
    }
    // The position in this array is the view code itself, so the order must match the values in
    // PopupContext: tree is 1, list 2, table 3, text 4, schema 5 and browser 6. Slot 0 is a filler
    // that holds no function. If a code is renumbered or added, this line and the switch in Has
    // must change together, or a command would run for the wrong view.
    const Cell cells[] = {nullptr, tree, list, table, text, schema, browser};
    // For mnuCopyP in the table view the code is 3, so the fourth slot is taken and its function
    // calls CopyAtTableView on the window. The function's own outcome is not reported: true means
    // only that it was called.
    cells[viewCode](window);
    return true;
}

// Gives the part of a toolbar row's name that follows its holder's name. It suits buttons and
// drop-down entries, whose names are the holder's name, an underscore and the key. Menu items are
// not named that way: mnuFileNew in mnuFile would give "ew". The row must have a holder, so it
// cannot be asked of a toolbar or a top-level menu.
QString CommandRow::Key() const
{
    // The holder is the direct one, which for a drop-down entry is its button and not the toolbar.
    // That is what makes the key of tbFileEdit_listview_details come out as "details" and not as
    // "listview_details".
    const CommandRow& holder = CommandRowOf(in);
    // The 1 skips the underscore. For tbFileEdit_newfile the holder's name tbFileEdit has 10
    // characters, so the text from position 11 on is returned: "newfile". The prefix is not
    // compared, only its length is used, so a button whose name does not begin with its holder's
    // name would get a wrong piece of text.
    return QString::fromLatin1(name).mid(int(std::strlen(holder.name)) + 1);
}

// Builds the text from the row's name alone and does not look at which function the row runs. For
// mnuFileSave it gives "frmMDIMain@mnuFileSave_Click". Renaming a row therefore changes this text
// as well as the name that CommandByName finds.
QString CommandRow::HandlerName() const
{
    return QStringLiteral("frmMDIMain@") + QLatin1String(name) + QStringLiteral("_Click");
}

// A view of the table itself, not a copy, valid for the whole run of the program. It includes the
// toolbar separators without an id, which the lookups below cannot reach. A holder stands above
// the rows it holds throughout the table, so code that makes the controls in this order finds the
// holder already made; keep to that when adding rows.
std::span<const CommandRow> CommandRows() { return kRows; }

// The id must be that of a real command. None has no row, and neither None nor a number outside
// the enum is checked for, so a caller that got its id from one of the lookups below has to test
// it for None first.
const CommandRow& CommandRowOf(Cmd id) { return *TheIndex().byId[std::size_t(id)]; }

// The name must match in full and in case. An unknown name, or an empty one, gives None and is no
// error, so the caller decides what that means.
Cmd CommandByName(const QString& name) { return TheIndex().byName.value(name, Cmd::None); }

// Answers for the pop-up items, for example mnuEditName for mnuEditP. The names differ without a
// pattern, so the answer comes from the twins in the table and cannot be worked out from the text.
// Any other command, a main menu item included, gives None.
Cmd MainMenuTwinOf(Cmd popupItem) { return TheIndex().mainTwin.value(popupItem, Cmd::None); }

// Counts from 1, as the `index` members of these rows do: 3 gives mnuFileMRU1 + 3 - 1, which is
// mnuFileMRU3. The four ids must stay next to each other and in order in the enum. The index is
// not checked, so it has to lie between 1 and 4, or the result is some other command.
Cmd RecentFileItem(int index) { return Cmd(int(Cmd::mnuFileMRU1) + index - 1); }

// Counts from 0, unlike the recent files, so nothing is subtracted: 8 gives mnuViewChart8, the
// item "3D Combination". The twelve chart ids must be consecutive in the enum, and the index must
// lie between 0 and 11, since it is not checked here.
Cmd ChartTypeItem(int index) { return Cmd(int(Cmd::mnuViewChart0) + index); }
