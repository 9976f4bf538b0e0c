// The document window's members that the main window's commands call, each
// handing the command to its view (the tree's edits are in treeedit.cpp and
// treeclipboard.cpp, the node editor's in frmeditnodes.cpp): the node
// list's, the table's, the text panes' undo and redo, the schema window's
// compact view commands (their work in schema/compactedit.cpp), sample
// document and annotation modes, and the XML window's schema links. The
// members of one kind are that kind's own (DocWindow::XmlWindow and
// SchemaWindow find them).

#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "core/errorreporter.h"
#include "schema/annotationmodes.h"
#include "schema/compactview.h"
#include "schema/schemaview.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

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

// Schema windows: the compact view's (schema/compactedit.cpp). A copy is the sample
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

// XML windows.
void frmXMLEdit::ShowSchema() { schemaView->ShowSchema(); }
void frmXMLEdit::ApplySchema(const QString& i_sFile) { schemaView->ApplySchema(i_sFile); }
void frmXMLEdit::GenerateSchema() { schemaView->GenerateSchema(); }
