// The document window's members that the main window's commands call and
// whose work comes with each view's own commands (the tree's edits are in
// treeedit.cpp and treeclipboard.cpp, the node editor's in frmeditnodes.cpp):
// the node list's, the table's and the text panes' undo and redo, the compact
// view's commands (its work in schema/compactedit.cpp), the schema links and
// the annotation modes.
// Until a view's commands are built, its members here do nothing; each
// group is replaced by its view's own when that is built. A member that one
// window kind lacks raises error 438 in the other kind, as a call by name on
// the wrong kind would.

#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "core/errorreporter.h"
#include "platform/error.h"
#include "schema/annotationmodes.h"
#include "schema/compactview.h"
#include "schema/schemaview.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

namespace {
[[noreturn]] void NoSuchMember() { throw AppError::FromNumber(ErrNo::NoSuchMember); }
}  // namespace

// The node list's commands (both kinds).
void DocWindow::CopyListViewItems() { listView->CopyListViewItems(); }
void DocWindow::PasteListViewItems() { listView->PasteListViewItems(); }
void DocWindow::PasteTreeNodeToListView() { listView->PasteTreeNodeToListView(); }
QString DocWindow::GetCopiedListViewItemsXML() { return listView->GetCopiedListViewItemsXML(); }
void DocWindow::DeleteListViewItems() { listView->DeleteListViewItems(); }
void DocWindow::EditListViewItemName() { listView->EditListViewItemName(); }
void DocWindow::EditListViewAttribute() { listView->EditListViewAttribute(); }
void DocWindow::AddNewListViewAttribute(bool i_bSilent, const QString& i_sName, const QString& i_sValue)
{
    listView->AddNewListViewAttribute(i_bSilent, i_sName, i_sValue);
}
void DocWindow::AddNewListViewChildNode(const QString& i_sNodeName, const QString& i_sValue)
{
    listView->AddNewListViewChildNode(i_sNodeName, i_sValue);
}
void DocWindow::AddNewListViewNode(const QString& i_sNodeName, const QString& i_sValue)
{
    listView->AddNewListViewNode(i_sNodeName, i_sValue);
}
void DocWindow::AddNewListViewNodeText(bool i_bIsSilent, const QString& i_sValue)
{
    listView->AddNewListViewNodeText(i_bIsSilent, i_sValue);
}
void DocWindow::AddNewListViewCommentNode(bool i_bIsSilent, const QString& i_sValue)
{
    listView->AddNewListViewCommentNode(i_bIsSilent, i_sValue);
}
void DocWindow::SelectAllAtListView() { listView->SelectAllAtListView(); }

// The table's commands (both kinds): the clipboard and the deletes.
void DocWindow::CopyAtTableView() { tableView->CopyAtTableView(); }
void DocWindow::CutAtTableView()
{
    CopyAtTableView();
    DeleteAtTableView();
}
void DocWindow::PasteAtTableView() { tableView->PasteAtTableView(); }
void DocWindow::DeleteAtTableView() { tableView->DeleteAtTableView(); }
void DocWindow::SelectAllAtTableView() { tableView->SelectAllAtTableView(); }
QString DocWindow::CopyTableAsHTML() { return tableView->CopyTableAsHTML(); }
void DocWindow::GridEdit(int16_t i_iGrid, int16_t KeyAscii)
{
    tableView->GridEdit(tableView->hfgrdTableView(i_iGrid), tableView->txtTView, KeyAscii);
}
void DocWindow::GridEditHeader(int16_t i_iGrid, int16_t KeyAscii)
{
    tableView->GridEditHeader(tableView->hfgrdTableView(i_iGrid), tableView->txtTViewHeader, KeyAscii);
}
void DocWindow::hfgrdTableView_DblClick(int16_t Index) { tableView->hfgrdTableView_DblClick(Index); }
void DocWindow::Ascending() { tableView->Ascending(); }
void DocWindow::Descending() { tableView->Descending(); }

// Undo and redo (both kinds). The text panes' clipboard is in
// textview/textclipboard.cpp, find and replace in textview/frmfind.cpp.
void DocWindow::rUndo() { textView->rUndo(); }
void DocWindow::rRedo() { textView->rRedo(); }

// Schema windows only.
void DocWindow::CopyAtCompactView() { NoSuchMember(); }
void DocWindow::PasteAtCompactView() { NoSuchMember(); }
void DocWindow::DeleteAtCompactView() { NoSuchMember(); }
void DocWindow::EditAtCompactView() { NoSuchMember(); }
void DocWindow::EditValueAtCompactView() { NoSuchMember(); }
void DocWindow::AddNewNodeAtCV(bool) { NoSuchMember(); }
void DocWindow::AddNewAttrAtCV() { NoSuchMember(); }
void DocWindow::AddNewCommentAtCV() { NoSuchMember(); }
void DocWindow::AddNewNodeTextAtCV() { NoSuchMember(); }
void DocWindow::GenXMLBySchema() { NoSuchMember(); }
void DocWindow::EnableMSSQL() { NoSuchMember(); }
void DocWindow::DisableMSSQL() { NoSuchMember(); }
void DocWindow::EnableOracle() { NoSuchMember(); }
void DocWindow::DisableOracle() { NoSuchMember(); }

// The compact view's (schema/compactedit.cpp). A copy is the sample
// instance XML of the sample tree's selected node, whichever part is in use.
void frmSXMLEdit::CopyAtCompactView()
{
    try {
        CopyNodeToClipboard(compactView->tvRes.SelectedItem());
    } catch (...) {
        ReportFailure("CopyAtCompactView");
    }
}
void frmSXMLEdit::PasteAtCompactView() { compactView->PasteAtCompactView(); }
void frmSXMLEdit::DeleteAtCompactView() { compactView->DeleteAtCompactView(); }
void frmSXMLEdit::EditAtCompactView() { compactView->EditAtCompactView(); }
void frmSXMLEdit::EditValueAtCompactView() { compactView->EditValueAtCompactView(); }
void frmSXMLEdit::AddNewNodeAtCV(bool i_bIsChild) { compactView->AddNewNodeAtCV(i_bIsChild); }
void frmSXMLEdit::AddNewAttrAtCV() { compactView->AddNewAttrAtCV(); }
// A comment or a text has no place in the compact view: these two stay empty.
void frmSXMLEdit::AddNewCommentAtCV() {}
void frmSXMLEdit::AddNewNodeTextAtCV() {}
void frmSXMLEdit::GenXMLBySchema() { compactView->GenXMLBySchema(); }

// The annotation modes: the flag changes first, whatever follows.
namespace {
void SwitchMode(frmSXMLEdit& w, bool& flag, const AnnotationMode& mode, bool on, const char* name)
{
    flag = on;
    try {
        w.compactView->SwitchAnnotationMode(mode, on);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit.") + QLatin1String(name));
    }
}
}  // namespace

void frmSXMLEdit::EnableMSSQL() { SwitchMode(*this, mbEnabledMsSQL, MsSqlAnnotations(), true, "EnableMSSQL"); }
void frmSXMLEdit::DisableMSSQL() { SwitchMode(*this, mbEnabledMsSQL, MsSqlAnnotations(), false, "DisableMSSQL"); }
void frmSXMLEdit::EnableOracle() { SwitchMode(*this, mbEnabledOracle, OracleAnnotations(), true, "EnableOracle"); }
void frmSXMLEdit::DisableOracle() { SwitchMode(*this, mbEnabledOracle, OracleAnnotations(), false, "DisableOracle"); }

// XML windows only.
void DocWindow::ShowSchema() { NoSuchMember(); }
void DocWindow::ApplySchema(const QString&) { NoSuchMember(); }
void DocWindow::GenerateSchema() { NoSuchMember(); }

void frmXMLEdit::ShowSchema() { schemaView->ShowSchema(); }
void frmXMLEdit::ApplySchema(const QString& i_sFile) { schemaView->ApplySchema(i_sFile); }
void frmXMLEdit::GenerateSchema() { schemaView->GenerateSchema(); }
