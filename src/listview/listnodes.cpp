// New nodes from the list, and deleting, moving and selecting its rows. The
// list builds no node itself: it chooses which tree node is selected and
// which placement the tree's creators are asked for, then shows the result
// and puts the user into an editor on the new node. Each command writes the
// text once, at its end, as one undo step.

#include "listview/listview.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "listview/listeditors.h"
#include "listview/listplacement.h"
#include "listview/listrows.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"

#include <QTimer>

#include <algorithm>

// ------------------------------------------------------------ helpers

namespace {

// The same attributes in the same order with the same values: rows written
// back that would change no attribute (an unnamed new row gone, an empty
// placeholder of a schema construct) change nothing in the tree.
bool SameAttributes(const QString& a, const QString& b)
{
    const QList<AttributePair> x = ReadAttributePairs(a);
    const QList<AttributePair> y = ReadAttributePairs(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const AttributePair& p, const AttributePair& q) {
        return p.name == q.name && p.value == q.value;
    });
}

// The element's attribute string from the rows, when that changes it.
void WriteAttributesFromRows(TreeNode element, const QString& rows)
{
    if (element && !SameAttributes(element.Tag(), rows))
        element.SetTag(rows);
}

}  // namespace

bool NodeListView::OpenEditorOnNewRow(ListItem row)
{
    if (row)
        OpenEditorOnItem(row);
    if (!row || txtListView->isHidden()) {
        // No value is typed: the new node's text is written as it is.
        m_awaitedKey.clear();
        return false;
    }
    return true;
}

void NodeListView::NameInTree(const QString& i_sKey)
{
    TreeNode node = m_form.tvXML.Find(i_sKey);
    if (!node || !node.Text().isEmpty())
        return;
    m_form.tvXML.SetSelectedItem(node);
    m_form.EditTreeNode();
}

// ------------------------------------------------------------ new nodes

void NodeListView::AddNewListViewCommentNode(bool i_bIsSilent, const QString& i_sValue)
{
    try {
        ListControl& list = *ListView1;
        TreeStore& tree = m_form.tvXML;
        ListItem item = list.SelectedItem();
        if (!item) {
            // An empty list: the comment goes after the node shown, which
            // the tree and the list then show.
            if (list.Count() == 0) {
                m_form.AddNewTreeCommentNode(i_bIsSilent, i_sValue);
                return;
            }
            item = list.Item(1);
            list.SetSelectedItem(item);
        }
        OneRegeneration once(m_form);
        QString backKey;
        QString newKey;
        switch (item.SmallIcon()) {
        case NODE_ELEMENT:
        case NODE_COMMENT:
        case NODE_PROCESSING_INSTRUCTION:
        case NODE_TEXT: {
            // Directly after the row's node.
            const TreeNode node = tree.Item(item.Key());
            tree.SetSelectedItem(node);
            backKey = node.Parent().Key();
            newKey = m_form.AddNewTreeCommentNode(true, i_sValue);
            break;
        }
        case NODE_ATTRIBUTE:
            // The element's last child.
            backKey = item.Tag();
            tree.SetSelectedItem(tree.Item(backKey));
            newKey = m_form.AddNewTreeCommentSubNode(i_sValue);
            break;
        default:
            if (gbDebug)
                MsgBox(m_form.ClassName() + QStringLiteral(".AddNewListViewCommentNode error 1!"), vbOKOnly);
            return;
        }
        tree.SetSelectedItem(tree.Item(backKey));
        m_form.DoTree();
        once.Finish();
        if (!i_bIsSilent && !newKey.isEmpty())
            OpenEditorOnNewRow(FindListNodeCommentItemByKey(newKey));
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".AddNewListViewCommentNode"));
    }
}

void NodeListView::AddNewListViewNodeText(bool i_bIsSilent, const QString&)
{
    try {
        ListControl& list = *ListView1;
        TreeStore& tree = m_form.tvXML;
        const TreeNode shown = tree.SelectedItem();
        if (!shown)
            return;
        if (!m_form.IsSchemaWindow() && IsTreeRoot(shown))
            return;
        const int16_t type = GetKeyType(shown);
        if (type == NODE_COMMENT || type == NODE_TEXT)
            return;
        ListItem item = list.SelectedItem();
        bool lastChild = false;
        if (!item) {
            if (list.Count() == 0) {
                lastChild = true;
            } else {
                item = list.Item(1);
                list.SetSelectedItem(item);
            }
        }
        if (!lastChild) {
            if (item.SmallIcon() == NODE_PROCESSING_INSTRUCTION) {
                if (gbDebug)
                    MsgBox(m_form.ClassName() + QStringLiteral(".AddNewListViewNodeText error 1!"), vbOKOnly);
                return;
            }
            if (type != NODE_ELEMENT)
                return;
            lastChild = item.SmallIcon() == NODE_ATTRIBUTE;
        }
        OneRegeneration once(m_form);
        if (lastChild) {
            // The shown node's last child, the editor opened on its row.
            m_form.AddNewTreeNodeText(false, true, QString());
            return;
        }
        // Directly after the row's node.
        const QString shownKey = shown.Key();
        tree.SetSelectedItem(tree.Item(item.Key()));
        const QString newKey = m_form.AddNewTreeNodeText(true, false, QString());
        if (!i_bIsSilent)
            AwaitValue(newKey);
        tree.SetSelectedItem(tree.Item(shownKey));
        m_form.mbTreeChanged = true;
        m_form.DoTree();
        once.Finish();
        if (!i_bIsSilent && !newKey.isEmpty() &&
            !OpenEditorOnNewRow(FindListNodeTextItemByKey(newKey)))
            m_form.TreeChangeTextView();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".AddNewListViewNodeText"));
    }
}

void NodeListView::AddNewListViewChildNode(const QString& i_sNodeName, const QString&)
{
    try {
        const ListItem item = ListView1->SelectedItem();
        if (!item || item.SmallIcon() != NODE_ELEMENT)
            return;
        m_form.tvXML.SetSelectedItem(m_form.tvXML.Item(item.Key()));
        // The new element is the tree's selection; without a name it is named
        // in the tree. The list follows at the next refresh.
        if (!m_form.IsSchemaWindow())
            m_form.AddNewTreeSubNode(false, QString(), QString());
        else
            m_form.AddNewTreeSubNode(!i_sNodeName.isEmpty(), i_sNodeName, QString());
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".AddNewListViewChildNode"));
    }
}

void NodeListView::AddNewListViewNode(const QString& i_sNodeName, const QString& i_sValue)
{
    try {
        ListControl& list = *ListView1;
        TreeStore& tree = m_form.tvXML;
        // No node to add beside or under: nothing to do.
        const TreeNode selected = tree.SelectedItem();
        if (!selected)
            return;
        OneRegeneration once(m_form);
        // An empty document: its element, named in the tree.
        if (list.Count() == 0 && IsTreeRoot(selected)) {
            NameInTree(m_form.AddNewTreeSubNode(true, i_sNodeName, i_sValue));
            return;
        }
        const int16_t type = GetKeyType(selected);
        if (list.Count() > 0 && (type == NODE_PROCESSING_INSTRUCTION || type == NODE_COMMENT || type == NODE_TEXT))
            return;
        const QString shownKey = GetCurrentListViewKey(false);
        const TreeNode shown = tree.Item(shownKey);
        tree.SetSelectedItem(shown);
        QString newKey;
        const auto after = [&](const ListItem& row, bool before) {
            tree.SetSelectedItem(tree.Item(row.Key()));
            newKey = m_form.AddNewTreeNode(true, before);
        };
        if (list.Count() == 0) {
            newKey = m_form.AddNewTreeSubNode(true, i_sNodeName, i_sValue);
        } else {
            ListItem item = list.SelectedItem();
            if (!item) {
                item = list.Item(1);
                list.SetSelectedItem(item);
            }
            switch (item.SmallIcon()) {
            case NODE_ELEMENT:
            case NODE_COMMENT:
                after(item, false);
                break;
            case NODE_TEXT:
                after(item, true);
                break;
            case NODE_ATTRIBUTE:
                // After the last child row; the only child when there is none.
                if (const ListItem last = GetAnyNonAttibuteItemAtListView())
                    after(last, false);
                else
                    newKey = m_form.AddNewTreeSubNode(true, i_sNodeName, i_sValue);
                break;
            default:
                break;
            }
        }
        const TreeNode added = newKey.isEmpty() ? TreeNode() : tree.Find(newKey);
        // An element that went elsewhere (a child of the row's node, after
        // the single-root question) is named in the tree before the text
        // is written: it is no row of this list.
        if (added && added.Parent() != shown) {
            NameInTree(newKey);
            return;
        }
        tree.SetSelectedItem(shown);
        m_form.DoTree();
        once.Finish();
        if (!added)
            return;
        // The list takes the focus before the label edit does: the tree
        // losing it would fill the list anew and close the edit.
        TakeFocus();
        // The rows of the document's top level are not renamed in the list.
        const ListItem row = FindListNodeElementItemByKey(newKey);
        if (!row || IsTreeRoot(shown)) {
            NameInTree(newKey);
            return;
        }
        ::ClearListViewSelected(list);
        list.SetSelectedItem(row);
        row.EnsureVisible();
        list.StartLabelEdit();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".AddNewListViewNode"));
    }
}

ListItem NodeListView::GetAnyNonAttibuteItemAtListView()
{
    try {
        // The last row that is no attribute: the first one from the end.
        const ListControl& list = *ListView1;
        for (int i = list.Count(); i >= 1; --i) {
            const ListItem row = list.Item(i);
            if (row.SmallIcon() != NODE_ATTRIBUTE)
                return row;
        }
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".GetAnyNonAttibuteItemAtListView"));
    }
    return {};
}

// ------------------------------------------------------------ delete

QString NodeListView::DeleteListRow(ListItem row, QStringList* io_sOwners)
{
    ListControl& list = *ListView1;
    TreeStore& tree = m_form.tvXML;
    switch (row.SmallIcon()) {
    case NODE_ATTRIBUTE: {
        const QString owner = row.Tag().isEmpty() ? list.Tag : row.Tag();
        // A schema construct's row for an attribute it allows and the
        // element does not carry stands for nothing: it stays, as every
        // fill of the list shows it.
        if (m_form.IsSchemaWindow() && row.SubItem(1).isEmpty() && !row.Text().isEmpty()) {
            const TreeNode element = tree.Find(owner);
            const QList<AttributePair> pairs = element ? ReadAttributePairs(element.Tag()) : QList<AttributePair>();
            if (std::none_of(pairs.begin(), pairs.end(), [&](const AttributePair& p) { return p.name == row.Text(); }))
                return {};
        }
        list.Remove(row.Index());
        if (!io_sOwners)
            WriteAttributesFromRows(tree.Item(owner), GetAttrsFromListViewAllItems());
        else if (!io_sOwners->contains(owner))
            io_sOwners->append(owner);
        return {};
    }
    // Their text is their declaration: it is changed in the text.
    case NODE_DOCUMENT_TYPE:
        return QStringLiteral("The document type was not deleted: it is changed in the text.");
    case NODE_NOTATION:
        return QStringLiteral("The notation was not deleted: it is changed in the text.");
    default:
        // The row's node with everything below it.
        if (const TreeNode node = tree.Find(row.Key()); node && !IsTreeRoot(node)) {
            tree.Remove(node);
            m_form.mbTreeChanged = true;
        }
        list.Remove(row.Index());
        return {};
    }
}

bool NodeListView::AttributeRowsMayGo(const QList<ListItem>& rows)
{
    const ListControl& list = *ListView1;
    QString owner;
    for (const ListItem& row : rows)
        if (row.Exists() && row.SmallIcon() == NODE_ATTRIBUTE)
            owner = row.Tag().isEmpty() ? list.Tag : row.Tag();
    const TreeNode element = owner.isEmpty() ? TreeNode() : m_form.tvXML.Find(owner);
    if (!element)
        return true;
    // The rows that stay, as the write-back writes them.
    QString left;
    for (int i = 1; i <= list.Count(); ++i) {
        const ListItem row = list.Item(i);
        if (row.SmallIcon() == NODE_ATTRIBUTE && !rows.contains(row))
            listrows::AppendAttributePair(m_form, left, row);
    }
    return SameAttributes(element.Tag(), left) ||
           m_form.AttributesWriteFits(element, left, QStringLiteral("This is not valid attributes"));
}

// A schema construct's list shows every attribute the construct allows, an
// empty row where the element carries none: an attribute deleted there
// shows as that empty row again, as any fill of the list shows it.
void NodeListView::RowsOfAConstructAgain(uint64_t versionBefore)
{
    if (m_form.IsSchemaWindow() && m_form.tvXML.ChangeVersion() != versionBefore &&
        m_form.tvXML.Find(ListView1->Tag))
        ShowListView();
}

void NodeListView::DeleteListViewItems()
{
    try {
        ListControl& list = *ListView1;
        if (list.Count() == 0)
            return;
        // With the editor open, Delete empties it.
        if (!txtListView->isHidden()) {
            txtListView->selectAll();
            txtListView->SetSelText(QString());
            return;
        }
        const QList<ListItem> rows = list.SelectedItems();
        if (rows.isEmpty() || !AttributeRowsMayGo(rows))
            return;
        TreeStore& tree = m_form.tvXML;
        const TreeNode shown = tree.SelectedItem();
        const QString shownKey = shown ? shown.Key() : QString();
        const QString parentKey = shown && shown.Parent() ? shown.Parent().Key() : QString();
        const uint64_t before = tree.ChangeVersion();
        OneRegeneration once(m_form);
        // Many rows reach the list's views as one change; the elements whose
        // attribute rows went are written once, from the rows left.
        QStringList owners;
        QString kept;
        const bool batch = rows.size() > 1;
        if (batch)
            list.BeginUpdate();
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            try {
                if (it->Exists())
                    if (const QString why = DeleteListRow(*it, &owners); !why.isEmpty())
                        kept = why;
            } catch (...) {
                ReportCurrentError(m_form.ClassName() + QStringLiteral(".DeleteListViewSelectedItem"));
            }
        }
        if (batch)
            list.EndUpdate();
        for (const QString& owner : owners)
            WriteAttributesFromRows(tree.Find(owner), GetAttrsFromListViewAllItems());
        // Rows that stood for nothing in the tree write no text.
        if (tree.ChangeVersion() != before)
            m_form.TreeChangeTextView();
        once.Finish();
        RowsOfAConstructAgain(before);
        // The node shown went with its own row: the list shows its parent.
        if (!shownKey.isEmpty() && !tree.Find(shownKey)) {
            if (const TreeNode parent = tree.Find(parentKey))
                tree.SetSelectedItem(parent);
            m_form.DoTree();
        }
        // Said once the text is written, which clears the status bar.
        if (!kept.isEmpty())
            StatusBar1().SetPanelText(1, kept);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".DeleteListViewItems"));
    }
}

void NodeListView::DeleteListViewSelectedItem()
{
    try {
        if (!txtListView->isHidden()) {
            if (!txtListView->textCursor().hasSelection())
                txtListView->selectAll();
            txtListView->SetSelText(QString());
            return;
        }
        const ListItem row = ListView1->SelectedItem();
        if (!row || !AttributeRowsMayGo({row}))
            return;
        const uint64_t before = m_form.tvXML.ChangeVersion();
        OneRegeneration once(m_form);
        const QString kept = DeleteListRow(row, nullptr);
        if (m_form.tvXML.ChangeVersion() != before)
            m_form.TreeChangeTextView();
        once.Finish();
        RowsOfAConstructAgain(before);
        if (!kept.isEmpty())
            StatusBar1().SetPanelText(1, kept);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".DeleteListViewSelectedItem"));
    }
}

// ------------------------------------------------------------ move

QString NodeListView::GetChangedAttrsByIndexFromListViewAllItems(int i_iIndex, bool i_bUp)
{
    return listrows::GetChangedAttrsByIndexFromListViewAllItems(m_form, *ListView1, i_iIndex, i_bUp);
}

void NodeListView::MoveUpDownOneAttributeItemAtListView(ListItem row, bool i_bUp)
{
    ListControl& list = *ListView1;
    const int i = row.Index();
    const int count = list.Count();
    if (i_bUp) {
        if (i == 1 || list.Item(i - 1).SmallIcon() != NODE_ATTRIBUTE)
            return;
    } else {
        if (i == count)
            return;
        if (list.Item(i + 1).SmallIcon() != NODE_ATTRIBUTE) {
            ReportError(AppError(ErrNo::InvalidProcedureCall,
                                 QStringLiteral("MoveUpDownOneAttributeItemAtListView. Never should be here! ")),
                        m_form.ClassName() + QStringLiteral(".MoveUpDownOneAttributeItemAtListView"));
            return;
        }
    }
    const QString owner = row.Tag();
    const QString name = row.Text();
    OneRegeneration once(m_form);
    m_form.tvXML.Item(owner).SetTag(GetChangedAttrsByIndexFromListViewAllItems(i, i_bUp));
    // Both kinds write the text from the tree and fill the list anew.
    m_form.mbTreeChanged = true;
    m_form.DoTree();
    once.Finish();
    if (const ListItem again = FindAttributeAtListView(name)) {
        ::ClearListViewSelected(list);
        list.SetSelectedItem(again);
    }
}

TreeNode NodeListView::MoveUpDownOneNodeItemAtListView(ListItem row, bool i_bUp)
{
    TreeStore& tree = m_form.tvXML;
    const TreeNode node = tree.Item(row.Key());
    // An instruction and the document type keep their place at the head of
    // their siblings.
    if (i_bUp) {
        const TreeNode previous = node.Previous();
        if (!previous || DocWindow::KeepsItsPlace(previous))
            return {};
    } else if (!node.Next() || DocWindow::KeepsItsPlace(node)) {
        return {};
    }
    const TreeNode copy = m_form.PasteNodetoNodeBeforeOrAfter(node, tree, i_bUp);
    if (copy)
        m_form.DeleteTreeNode(node);
    return copy;
}

void NodeListView::MoveUpDownOneItemAtListView(bool i_bUp)
{
    const QString where = m_form.ClassName() + QStringLiteral(".MoveUpDownOneItemAtListView");
    try {
        ListControl& list = *ListView1;
        TreeStore& tree = m_form.tvXML;
        const ListItem row = CommitAndKeepSelection();
        if (!row)
            return;
        const TreeNode shown = tree.SelectedItem();
        const QString shownKey = shown ? shown.Key() : QString();
        const int16_t kind = row.SmallIcon();
        if (kind == NODE_PROCESSING_INSTRUCTION && !i_bUp)
            return;
        if (kind == NODE_ATTRIBUTE) {
            MoveUpDownOneAttributeItemAtListView(row, i_bUp);
            return;
        }
        OneRegeneration once(m_form);
        const TreeNode moved = MoveUpDownOneNodeItemAtListView(row, i_bUp);
        if (!moved)
            return;
        const QString movedKey = moved.Key();
        if (row.Exists())
            list.Remove(row.Index());
        // The node shown again; when it was the moved node itself (the list
        // showed its own row), its copy.
        const TreeNode again = tree.Find(shownKey);
        tree.SetSelectedItem(again ? again : moved);
        m_form.mbTreeChanged = true;
        m_form.DoTree();
        once.Finish();
        if (const ListItem movedRow = list.Find(movedKey)) {
            ::ClearListViewSelected(list);
            list.SetSelectedItem(movedRow);
        }
    } catch (...) {
        ReportCurrentError(where);
    }
}

// ------------------------------------------------------------ select all

void NodeListView::SelectAllAtListView()
{
    try {
        if (ListView1->Count() > 0)
            ListView1->SelectAll();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".SelectAllAtListView"));
    }
}
