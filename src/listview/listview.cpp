/*
 * Keeps the document window's node list in step with tvXML and turns what the user does in the
 * list back into a tree selection. Rows are made and looked up by the listrows functions, which
 * are handed the window, ListView1 and the tree; the methods here add the events, the menu state
 * and the rebuild. Two values tie the list to the tree: ListView1's Tag, the key of the node
 * shown, and m_filledAt, the tree's change version at the last fill. ShowListView sets both, and
 * DocumentRenamed carries them over a key change. Opening an element or going up a level selects
 * the node in the tree first and then calls DoTree.
 */
#include "listview/listview.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "listview/listeditors.h"
#include "listview/listplacement.h"
#include "listview/listrows.h"
#include "listview/xsdattributes.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/text.h"
#include "textview/textview.h"

#include <QApplication>
#include <QTimer>

#include <cmath>
#include <vector>

NodeListView::NodeListView(DocWindow& form, QWidget* parent) : m_form(form)
{
    ListView1 = new ListControl(parent);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->SetColumnHeaders({QStringLiteral("Name"), QStringLiteral("Node Attributes / Attribute Value"),
                                 QStringLiteral("Node Text")});
    ListView1->SetImageList(&form.ImageList1);
    ListView1->SetEvents(this);
    // A click on the selected row's name renames it (F2 is the menu's Move
    // Down).
    ListView1->SetLabelEditAutomatic(true);
    CreateEditors(parent);
}

// The list's widget goes with its parent, which may outlive this.
NodeListView::~NodeListView()
{
    ListView1->SetEvents(nullptr);
}


void NodeListView::SetColumnWidth(ListColumn column, double twips) { ListView1->SetColumnWidth(column, twips); }
double NodeListView::ColumnWidth(ListColumn column) const { return ListView1->ColumnWidth(column); }

int NodeListView::ItemCount() const { return ListView1->Count(); }
// Callers count rows from 0 and the list counts its items from 1, so row 0 is Item(1); each row
// method here makes the same shift.
QString NodeListView::ItemKey(int row) const { return ListView1->Item(row + 1).Key(); }

QString NodeListView::ItemText(int row, ListColumn column) const
{
    const ListItem item = ListView1->Item(row + 1);
    return column == ListColumn::Name ? item.Text() : item.SubItem(column);
}

XmlNodeType NodeListView::ItemSmallIcon(int row) const { return ListView1->Item(row + 1).SmallIcon(); }
void NodeListView::SetItemSelected(int row, bool selected) { ListView1->Item(row + 1).SetSelected(selected); }

// The 0-based row of the selected item, or -1 with none selected: Index() 1 gives 0.
int NodeListView::SelectedRow() const
{
    const ListItem item = ListView1->SelectedItem();
    return item ? item.Index() - 1 : -1;
}

void NodeListView::SelectRow(int row) { ListView1->SetSelectedItem(ListView1->Item(row + 1)); }

// ------------------------------------------------------------ events

void NodeListView::SetMenuState()
{
    frmMDIMain& main = frmMDIMain::Current();
    if (!ListView1->SelectedItem())
        main.DisableMenuListViewUnselected();
    else
        main.EnableMenuListviewSelected();
}

// The part click and focus share: the popup context goes to the list and the menus follow its
// selection. The procedure name serves only the error report.
void NodeListView::ListInUse(const char* procedure)
{
    try {
        m_form.miPopupContext = PopupContext::kList;
        SetMenuState();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QLatin1Char('@') + QString::fromLatin1(procedure));
    }
}

void NodeListView::ListView1_Click()
{
    m_form.miPopupContext = PopupContext::kList;
    // A compositor combo left open over a row's name is committed first.
    if (m_form.IsSchemaWindow())
        CommitCompositor();
    ListInUse("ListView1_Click");
    // The events already queued run before the click returns.
    QApplication::processEvents();
}

void NodeListView::ListView1_GotFocus() { ListInUse("ListView1_GotFocus"); }

void NodeListView::ListView1_KeyDown(int16_t&, int16_t)
{
    try {
        if (m_form.IsSchemaWindow())
            m_form.DoMenu();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@ListView1_KeyDown"));
    }
}

void NodeListView::ListView1_DblClick()
{
    try {
        m_form.miPopupContext = PopupContext::kList;
        const ListItem selected = ListView1->SelectedItem();
        if (selected) {
            // The item where the button was last released: a double click on
            // an empty part of the list opens nothing.
            const ListItem hit = ListView1->HitTest(float(mlListMouseX), float(mlListMouseY));
            // The key of an element row is its tree node's key, so it can be looked up in tvXML.
            // An attribute row's key is the element's key, a slash and the name, which is why
            // other kinds of row are turned away here.
            if (hit && hit.Key() == selected.Key() && selected.SmallIcon() == NODE_ELEMENT) {
                m_form.tvXML.SetSelectedItem(m_form.tvXML.Item(hit.Key()));
                m_form.DoTree();  // the schema window's with i_bNeedChange set
            }
        }
        m_form.miPopupContext = PopupContext::kList;
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_DblClick"));
    }
}

// ------------------------------------------------------------ the fill

void NodeListView::ShowListView()
{
    ListControl& list = *ListView1;
    // A step that cannot find an element goes on with the next step; any
    // other error ends the rebuild where it happened.
    ReportAndStop step(m_form.ClassName() + QStringLiteral(".ShowListView"));
    step.PassOver(ErrNo::ElementNotFound);
    // The key alone cannot tell a selected row with an empty key from no selection, hence the
    // separate flag.
    QString keptKey;
    bool kept = false;
    const TreeNode shown = m_form.tvXML.SelectedItem();
    // The node shown already, filled anew after a change (the list's own
    // command, or one the refresh hub follows): the user's place in it stays.
    const bool again = shown && !list.Tag.isEmpty() && shown.Key() == list.Tag;
    // Both the place and the selected key have to be read before Clear empties the list.
    const ListControl::Place place = again ? list.KeptPlace() : ListControl::Place();
    // The whole fill reaches the views as one change.
    list.BeginUpdate();
    step([&] {
        if (const ListItem selected = list.SelectedItem()) {
            keptKey = selected.Key();
            kept = true;
        }
    });
    step([&] { list.Clear(); });
    // The next rebuild compares this key with the tree's selection to decide whether it shows the
    // same node again; with nothing selected it is empty, and that rebuild starts afresh.
    step([&] { list.Tag = shown ? shown.Key() : QString(); });
    // Child rows come before the node's own. GetCurrentListViewKey relies on this when it reads
    // the last row: after an element's fill that is an attribute row, whose Tag is the element's
    // key, or without attributes a child row.
    step([&] { AddAllSubNodesToListView(); });
    step([&] { AddAllPropertiesToListView(); });
    m_filledAt = m_form.tvXML.ChangeVersion();
    list.EndUpdate();
    // Has to precede the next step, or it would undo the selection restored there.
    step([&] { ClearListViewSelected(); });
    // The same node gets its place back; for another node the old selection returns only if the
    // new rows include its key.
    step([&] {
        if (again)
            list.ReturnToPlace(place);
        else if (kept && HaveItemByKey(keptKey))
            list.SetSelectedItem(list.Item(keptKey));
    });
}

bool NodeListView::ShowsTreeAsItIs() const { return m_filledAt == m_form.tvXML.ChangeVersion(); }

// `before` is the tree's version just ahead of the rename. A list that was current then stays
// current: filled at 7, with `before` 7 and the tree now at 8, it is marked 8. One filled at 5
// keeps 5 and still counts as out of date.
void NodeListView::DocumentRenamed(const QString& oldKey, const QString& newKey, uint64_t before)
{
    if (ListView1->Tag == oldKey)
        ListView1->Tag = newKey;
    if (m_filledAt == before)
        m_filledAt = m_form.tvXML.ChangeVersion();
}

void NodeListView::AddAllSubNodesToListView() { listrows::AddAllSubNodesToListView(m_form, *ListView1, m_form.tvXML); }

void NodeListView::AddAllPropertiesToListView()
{
    listrows::AddAllPropertiesToListView(m_form, *ListView1, m_form.tvXML);
}

ListItem NodeListView::AddOneItemToListView(const QString& i_sKey, const QString& i_sText, XmlNodeType i_iIcon,
                                            const QString& i_sValue, const QString& i_sNodeText)
{
    return listrows::AddOneItemToListView(m_form, *ListView1, i_sKey, i_sText, i_iIcon, i_sValue, i_sNodeText);
}

bool NodeListView::HaveItemByKey(const QString& i_sKey) { return listrows::HaveItemByKey(m_form, *ListView1, i_sKey); }

QString NodeListView::GetFirstNodeText(TreeNode i_oNode, QString& i_sKey)
{
    return listrows::GetFirstNodeText(m_form, i_oNode, i_sKey);
}

// Splits one name="value" pair, returning the name and putting the value in io_sValue; a refused
// pair returns an empty name and leaves io_sValue as it was. For id="a1" the equals sign is at
// position 3, the text after it is "a1" with its quotes, cutting one character from each end gives
// a1, and the two characters on the left give id.
QString NodeListView::GetAttributeNameAndValue(const QString& i_sPair, QString& io_sValue)
{
    try {
        const QString trimmed = Trim(i_sPair);
        // Positions count from 1: 0 means no equals sign followed by a double quote, and 1 means
        // no name before it. A value in single quotes is refused as well.
        const int at = InStr(i_sPair, QStringLiteral("=\""));
        if (trimmed.isEmpty() || at < 2 || !trimmed.endsWith(QLatin1Char('"')))
            return QString();
        const int equals = InStr(i_sPair, QStringLiteral("="));
        const QString after = Mid(i_sPair, equals + 1);
        io_sValue = after.mid(1, after.size() - 2);
        return Left(i_sPair, equals - 1);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".GetAttributeNameAndValue"));
    }
    return QString();
}

QString NodeListView::GetCurrentListViewKey(bool i_bListOnly)
{
    return listrows::GetCurrentListViewKey(m_form, *ListView1, m_form.tvXML, i_bListOnly);
}

// ------------------------------------------------------------ views and navigation

void NodeListView::SetListViewStyle(int16_t i_iStyle) { ListView1->SetView(i_iStyle); }

void NodeListView::GoBackToTreeUpLevel()
{
    try {
        const TreeNode selected = m_form.tvXML.SelectedItem();
        if (!selected || IsTreeRoot(selected))
            return;
        m_form.tvXML.SetSelectedItem(selected.Parent());
        m_form.DoTree();  // the schema window's with i_bNeedChange set
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@GoBackToTreeUpLevel"));
    }
}

// The leading :: reaches the free function; without it the name would resolve to this method,
// which takes no argument.
void NodeListView::ClearListViewSelected() { ::ClearListViewSelected(*ListView1); }

bool NodeListView::IsSpecialAttribute()
{
    try {
        const ListItem item = ListView1->SelectedItem();
        if (!item || item.SmallIcon() != NODE_ATTRIBUTE)
            return false;
        return IsSpecialAttributeName(item.Text());
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".IsSpecialAttribute"));
    }
    return false;
}
