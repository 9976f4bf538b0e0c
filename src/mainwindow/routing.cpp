// The Edit menu, the pop-up menu and the XML and Schema menus' commands on
// the active document window. The edit commands do not know which view the
// user works in: each reads the window's view code once and calls the member
// of that view. Each main-menu item that has a twin in the pop-up menu runs
// its twin's handler.

#include "mainwindow/frmmdimain.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "textview/textview.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTreeView>

namespace {

DocWindow* ActiveWindow() { return dynamic_cast<DocWindow*>(ActiveForm()); }

// What a routed command calls for each view code (PopupContext::kTree
// through kCompact; index 0 is unused); nullptr calls nothing. The compact
// view's members are a schema window's: in an XML window the step fails
// (SchemaWindowOf) and is reported.
using Call = void (*)(DocWindow&);
struct Route {
    Call byCode[8];
};

// Runs a routed command on the active window; an error ends it and is
// reported under the handler's name. A command that changes the tree is
// turned away while the text holds an edit that does not parse.
void RunRoute(const Route& route, const QString& qualifiedName, bool changesTree = true)
{
    try {
        DocWindow* w = ActiveWindow();
        if (!w)
            return;
        const int16_t code = w->miPopupContext;
        // A tree command with the text in use does nothing; while the text
        // holds typing that does not parse, the user is told why, as from
        // the other views (the window brought back from another one leaves
        // its pane in use).
        if (code == PopupContext::kText && !route.byCode[code] && changesTree && w->textView->HoldsUnparsedText()) {
            w->RefuseTreeEdit();
            return;
        }
        if (code >= PopupContext::kTree && code <= PopupContext::kCompact && route.byCode[code]) {
            // A command on another view than the text acts on the tree as it
            // stands: text still being edited goes into it first.
            if (code != PopupContext::kText) {
                w->ParsePendingText();
                if (changesTree && w->RefuseTreeEdit())
                    return;
            }
            route.byCode[code](*w);
        }
    } catch (...) {
        ReportCurrentError(qualifiedName);
    }
}

// A command that calls one member of the active window, whatever its view.
void RunDirect(Call call, const QString& qualifiedName)
{
    try {
        if (DocWindow* w = ActiveWindow())
            call(*w);
    } catch (...) {
        ReportCurrentError(qualifiedName);
    }
}

// A schema command: a window of the kind that lacks the member does nothing
// (the call asks for its kind), and any error ends it without a word. One that writes into the document or
// works from its tree waits for text that does not parse to be mended.
void RunQuietly(Call call, bool readsTree = true)
{
    try {
        if (DocWindow* w = ActiveWindow()) {
            w->ParsePendingText();
            if (readsTree && w->RefuseTreeEdit())
                return;
            call(*w);
        }
    } catch (...) {
    }
}

void DeleteInTree(DocWindow& w)
{
    w.DeleteTreeNode();
    w.DoTree();
}

// The table's current cell opens its value editor.
void EditCellValue(DocWindow& w)
{
    w.mbIsEditValue = true;
    w.hfgrdTableView_DblClick(w.miTableViewIndex);
}

const Route kCopy = {{
    nullptr,
    [](DocWindow& w) { w.CopyTreeNode(); },
    [](DocWindow& w) { w.CopyListViewItems(); },
    [](DocWindow& w) { w.CopyAtTableView(); },
    [](DocWindow& w) { w.Copy(); },
    nullptr,
    nullptr,
    [](DocWindow& w) { SchemaWindowOf(w).CopyAtCompactView(); },
}};

const Route kCut = {{
    nullptr,
    [](DocWindow& w) { w.CutTreeNode(); },
    [](DocWindow& w) {
        w.CopyListViewItems();
        w.DeleteListViewItems();
    },
    [](DocWindow& w) { w.CutAtTableView(); },
    [](DocWindow& w) { w.Cut(); },
    nullptr,
    nullptr,
    [](DocWindow& w) {
        frmSXMLEdit& schema = SchemaWindowOf(w);
        schema.CopyAtCompactView();
        schema.DeleteAtCompactView();
    },
}};

const Route kPaste = {{
    nullptr,
    [](DocWindow& w) { w.PasteTreeNode(); },
    [](DocWindow& w) { w.PasteListViewItems(); },
    [](DocWindow& w) { w.PasteAtTableView(); },
    [](DocWindow& w) { w.Paste(); },
    nullptr,
    nullptr,
    [](DocWindow& w) { SchemaWindowOf(w).PasteAtCompactView(); },
}};

// With the browser view shown, Delete deletes the tree's selected node.
const Route kDelete = {{
    nullptr,
    DeleteInTree,
    [](DocWindow& w) { w.DeleteListViewItems(); },
    [](DocWindow& w) { w.DeleteAtTableView(); },
    [](DocWindow& w) { w.Delete(); },
    nullptr,
    DeleteInTree,
    [](DocWindow& w) { SchemaWindowOf(w).DeleteAtCompactView(); },
}};

const Route kRename = {{
    nullptr,
    [](DocWindow& w) { w.EditTreeNode(); },
    [](DocWindow& w) { w.EditListViewItemName(); },
    // The header editor over the current column, with the header's text.
    [](DocWindow& w) { w.GridEditHeader(w.miTableViewIndex, 32); },
    nullptr,
    nullptr,
    nullptr,
    [](DocWindow& w) { SchemaWindowOf(w).EditAtCompactView(); },
}};

const Route kEditValue = {{
    nullptr,
    // In the tree, the value is edited in the view beside it.
    [](DocWindow& w) {
        const QString tab = w.SelectedTabKey();
        if (tab == TabKey::kList) {
            w.DoTree();
            w.EditListViewAttribute();
        } else if (tab == TabKey::kTable) {
            EditCellValue(w);
        }
    },
    [](DocWindow& w) { w.EditListViewAttribute(); },
    EditCellValue,
    nullptr,
    nullptr,
    nullptr,
    [](DocWindow& w) { SchemaWindowOf(w).EditValueAtCompactView(); },
}};

// The new-node commands add to the tree when the table has the command.
const Route kNewChildNode = {{
    nullptr,
    [](DocWindow& w) { w.AddNewTreeSubNode(); },
    [](DocWindow& w) { w.AddNewListViewChildNode(); },
    [](DocWindow& w) { w.AddNewTreeSubNode(); },
    nullptr,
    nullptr,
    nullptr,
    [](DocWindow& w) { SchemaWindowOf(w).AddNewNodeAtCV(true); },
}};

const Route kNewNode = {{
    nullptr,
    [](DocWindow& w) { w.AddNewTreeNode(); },
    [](DocWindow& w) { w.AddNewListViewNode(); },
    [](DocWindow& w) { w.AddNewTreeNode(); },
    nullptr,
    nullptr,
    nullptr,
    [](DocWindow& w) { SchemaWindowOf(w).AddNewNodeAtCV(); },
}};

// From the tree, the attribute is added through the list.
const Route kNewAttribute = {{
    nullptr,
    [](DocWindow& w) {
        w.listView->ListView1->setFocus();
        w.AddNewListViewAttribute();
    },
    [](DocWindow& w) { w.AddNewListViewAttribute(); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](DocWindow& w) { SchemaWindowOf(w).AddNewAttrAtCV(); },
}};

const Route kNewNodeText = {{
    nullptr,
    [](DocWindow& w) { w.AddNewTreeNodeText(); },
    [](DocWindow& w) { w.AddNewListViewNodeText(); },
    [](DocWindow& w) { w.AddNewTreeNodeText(); },
    nullptr,
    nullptr,
    nullptr,
    [](DocWindow& w) { SchemaWindowOf(w).AddNewNodeTextAtCV(); },
}};

const Route kNewComment = {{
    nullptr,
    [](DocWindow& w) { w.AddNewTreeCommentNode(); },
    [](DocWindow& w) { w.AddNewListViewCommentNode(); },
    [](DocWindow& w) { w.AddNewTreeCommentNode(); },
    nullptr,
    nullptr,
    nullptr,
    [](DocWindow& w) { SchemaWindowOf(w).AddNewCommentAtCV(); },
}};

const Route kMoveUp = {{
    nullptr,
    [](DocWindow& w) { w.MoveUp(); },
    [](DocWindow& w) { w.MoveUp(); },
    nullptr, nullptr, nullptr, nullptr, nullptr,
}};

const Route kMoveDown = {{
    nullptr,
    [](DocWindow& w) { w.MoveDown(); },
    [](DocWindow& w) { w.MoveDown(); },
    nullptr, nullptr, nullptr, nullptr, nullptr,
}};

const Route kSelectAll = {{
    nullptr,
    nullptr,
    [](DocWindow& w) { w.SelectAllAtListView(); },
    [](DocWindow& w) { w.SelectAllAtTableView(); },
    [](DocWindow& w) { w.SelectAllAtTextView(); },
    nullptr,
    nullptr,
    nullptr,
}};

// A main-menu item whose twin in the pop-up menu does the work.
void RunTwin(frmMDIMain& main, void (frmMDIMain::*twin)(), const QString& qualifiedName)
{
    try {
        (main.*twin)();
    } catch (...) {
        ReportCurrentError(qualifiedName);
    }
}

// A schema window's annotation mode: on when it was off, off when it was on,
// the menu item's check mark showing the state chosen last.
void ToggleMode(QAction* item, bool frmSXMLEdit::*flag, void (frmSXMLEdit::*enable)(),
                void (frmSXMLEdit::*disable)(), const QString& qualifiedName)
{
    try {
        DocWindow* w = ActiveWindow();
        if (!w)
            return;
        // An XML window has no annotation modes: the command fails there.
        frmSXMLEdit& schema = SchemaWindowOf(*w);
        schema.ParsePendingText();
        if (schema.RefuseTreeEdit())
            return;
        const bool on = !(schema.*flag);
        (schema.*(on ? enable : disable))();
        // An unchecked item shows no check box.
        item->setCheckable(on);
        item->setChecked(on);
    } catch (...) {
        ReportCurrentError(qualifiedName);
    }
}

}  // namespace

// The pop-up menu and its twins in the Edit and XML menus.
void frmMDIMain::mnuCopyP_Click() { RunRoute(kCopy, QStringLiteral("frmMDIMain@mnuCopyP_Click"), false); }
void frmMDIMain::mnuCutP_Click() { RunRoute(kCut, QStringLiteral("frmMDIMain@mnuCutP_Click")); }
void frmMDIMain::mnuPasteP_Click() { RunRoute(kPaste, QStringLiteral("frmMDIMain@mnuPasteP_Click")); }
void frmMDIMain::mnuDeleteP_Click() { RunRoute(kDelete, QStringLiteral("frmMDIMain@mnuDeleteP_Click")); }
void frmMDIMain::mnuEditP_Click() { RunRoute(kRename, QStringLiteral("frmMDIMain@mnuEditP_Click")); }
void frmMDIMain::mnuEditAttrP_Click() { RunRoute(kEditValue, QStringLiteral("frmMDIMain@mnuEditAttrP_Click")); }
void frmMDIMain::mnuNewCNodeP_Click() { RunRoute(kNewChildNode, QStringLiteral("frmMDIMain@mnuNewCNodeP_Click")); }
void frmMDIMain::mnuNewNodeP_Click() { RunRoute(kNewNode, QStringLiteral("frmMDIMain@mnuNewNodeP_Click")); }
void frmMDIMain::mnuNewAttrP_Click() { RunRoute(kNewAttribute, QStringLiteral("frmMDIMain@mnuNewAttrP_Click")); }
void frmMDIMain::mnuNewNodeTextP_Click()
{
    RunRoute(kNewNodeText, QStringLiteral("frmMDIMain@mnuNewNodeTextP_Click"));
}
void frmMDIMain::mnuNewCommentP_Click()
{
    RunRoute(kNewComment, QStringLiteral("frmMDIMain@mnuNewCommentP_Click"));
}

void frmMDIMain::mnuEditCopy_Click()
{
    RunTwin(*this, &frmMDIMain::mnuCopyP_Click, QStringLiteral("frmMDIMain@mnuEditCopy_Click"));
}
void frmMDIMain::mnuEditCut_Click()
{
    RunTwin(*this, &frmMDIMain::mnuCutP_Click, QStringLiteral("frmMDIMain@mnuEditCut_Click"));
}
void frmMDIMain::mnuEditPaste_Click()
{
    RunTwin(*this, &frmMDIMain::mnuPasteP_Click, QStringLiteral("frmMDIMain@mnuEditPaste_Click"));
}
void frmMDIMain::EditMenuClipboardKey(int16_t KeyCode)
{
    switch (KeyCode) {
    case kKeyC: mnuEditCopy_Click(); break;
    case kKeyX: mnuEditCut_Click(); break;
    case kKeyV: mnuEditPaste_Click(); break;
    default: break;
    }
}
void frmMDIMain::mnuDelete_Click()
{
    RunTwin(*this, &frmMDIMain::mnuDeleteP_Click, QStringLiteral("frmMDIMain@mnuDelete_Click"));
}
void frmMDIMain::mnuEditName_Click()
{
    RunTwin(*this, &frmMDIMain::mnuEditP_Click, QStringLiteral("frmMDIMain@mnuEditName_Click"));
}
void frmMDIMain::mnuEditValue_Click()
{
    RunTwin(*this, &frmMDIMain::mnuEditAttrP_Click, QStringLiteral("frmMDIMain@mnuEditValue_Click"));
}
void frmMDIMain::mnuNewCNode_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewCNodeP_Click, QStringLiteral("frmMDIMain@mnuNewCNode_Click"));
}
void frmMDIMain::mnuNewNode_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewNodeP_Click, QStringLiteral("frmMDIMain@mnuNewNode_Click"));
}
void frmMDIMain::mnuNewAttr_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewAttrP_Click, QStringLiteral("frmMDIMain@mnuNewAttr_Click"));
}
void frmMDIMain::mnuNewNodeText_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewNodeTextP_Click, QStringLiteral("frmMDIMain@mnuNewNodeText_Click"));
}
void frmMDIMain::mnuNewComment_Click()
{
    RunTwin(*this, &frmMDIMain::mnuNewCommentP_Click, QStringLiteral("frmMDIMain@mnuNewComment_Click"));
}

// The Edit menu's own routed commands.
void frmMDIMain::mnuMoveUP_Click() { RunRoute(kMoveUp, QStringLiteral("frmMDIMain@mnuMoveUP_Click")); }
void frmMDIMain::mnuMoveDown_Click() { RunRoute(kMoveDown, QStringLiteral("frmMDIMain@mnuMoveDown_Click")); }
void frmMDIMain::mnuSelectAll_Click()
{
    RunRoute(kSelectAll, QStringLiteral("frmMDIMain@mnuSelectAll_Click"), false);
}

// Commands on the active window whatever its view.
void frmMDIMain::mnuEditUndo_Click()
{
    RunDirect([](DocWindow& w) { w.rUndo(); }, QStringLiteral("frmMDIMain@mnuEditUndo_Click"));
}
void frmMDIMain::mnuRedo_Click()
{
    RunDirect([](DocWindow& w) { w.rRedo(); }, QStringLiteral("frmMDIMain@mnuRedo_Click"));
}
void frmMDIMain::mnuFindReplace_Click()
{
    RunDirect([](DocWindow& w) { w.RFind(); }, QStringLiteral("frmMDIMain@mnuFindReplace_Click"));
}

void frmMDIMain::mnuGotoSchema_Click()
{
    RunQuietly(
        [](DocWindow& w) {
            if (frmXMLEdit* x = w.XmlWindow())
                x->ShowSchema();
        },
        false);
}
void frmMDIMain::mnuApplySchema_Click()
{
    RunQuietly([](DocWindow& w) {
        if (frmXMLEdit* x = w.XmlWindow())
            x->ApplySchema();
    });
}
void frmMDIMain::mnuGenSchema_Click()
{
    RunQuietly([](DocWindow& w) {
        if (frmXMLEdit* x = w.XmlWindow())
            x->GenerateSchema();
    });
}
void frmMDIMain::mnuSGenXML_Click()
{
    RunQuietly([](DocWindow& w) {
        if (frmSXMLEdit* s = w.SchemaWindow())
            s->GenXMLBySchema();
    });
}

void frmMDIMain::mnuEditPopupEditNode_Click()
{
    try {
        if (DocWindow* w = ActiveWindow())
            w->PopupEditNode(w->miPopupContext);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuEditPopupEditNode_Click"));
    }
}

void frmMDIMain::mnuCopyAsHTML_Click()
{
    // A failed step is reported and the next one runs all the same: a table
    // that gives no HTML leaves the clipboard empty.
    ReportAndGoOn step(QStringLiteral("frmMDIMain.mnuCopyAsHTML_Click"));
    DocWindow* w = nullptr;
    bool table = false;
    step([&] {
        w = ActiveWindow();
        table = w && w->SelectedTabKey() == TabKey::kTable;
    });
    if (!table)
        return;
    QString html;
    step([&] { html = w->CopyTableAsHTML(); });
    step([&] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(html);
    });
}

void frmMDIMain::mnuSEnaMsSQL_Click()
{
    ToggleMode(MenuItem(QStringLiteral("mnuSEnaMsSQL")), &frmSXMLEdit::mbEnabledMsSQL, &frmSXMLEdit::EnableMSSQL,
               &frmSXMLEdit::DisableMSSQL, QStringLiteral("frmMDIMain@mnuSEnaMsSQL_Click"));
}

void frmMDIMain::mnuSEnaOra_Click()
{
    ToggleMode(MenuItem(QStringLiteral("mnuSEnaOra")), &frmSXMLEdit::mbEnabledOracle, &frmSXMLEdit::EnableOracle,
               &frmSXMLEdit::DisableOracle, QStringLiteral("frmMDIMain@mnuSEnaOra_Click"));
}
