// The list's clipboard: the selected rows copied as the program's list
// records (element, text and comment rows by their keys, attribute rows with
// their name and value) with their XML on the system clipboard, the records
// as XML text for a text pane, and the records pasted into the node the list
// shows. Both the copy text and the paste read the records' nodes from the
// copying window's tree as it is then, and both keep to one rule of where
// nodes go (ListPasteTakes).

#include "listview/listview.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "docwindow/treeclipboard.h"
#include "listview/listeditors.h"
#include "platform/interaction.h"
#include "platform/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTimer>

namespace {

// Nodes go only into the root or an element: never into a comment, an
// instruction, a text, a CDATA section or a document type.
bool HoldsNoRows(TreeNode node) { return !DocWindow::CanHoldChildren(node); }

}  // namespace

bool NodeListView::ListPasteTakes(TreeNode listNode, XmlNodeType nodeType)
{
    if (!listNode || !IsTreeRoot(listNode))
        return true;
    if (nodeType == NODE_TEXT)
        return false;
    return listNode.Children() == 0 || !m_form.HaveElementNodeAtXMLRootLevel();
}

QString NodeListView::GetCopiedListViewItemsXML()
{
    try {
        if (gtListClip.size() < 2)
            return {};
        return ListRecordsXML(std::vector<ListClipItem>(gtListClip.begin() + 1, gtListClip.end()), goClipSource.data());
    } catch (...) {
        return {};
    }
}

QString NodeListView::ListRecordsXML(const std::vector<ListClipItem>& records, DocWindow* source)
{
    try {
        if (!source)
            return {};
        // The node this window's list shows, without moving the tree's
        // selection.
        const TreeNode here = m_form.tvXML.Find(GetCurrentListViewKey(false));
        if (here && HoldsNoRows(here))
            return {};
        QString text;
        for (const ListClipItem& record : records) {
            if (record.nodeType != NODE_ELEMENT && record.nodeType != NODE_TEXT && record.nodeType != NODE_COMMENT)
                continue;
            if (!ListPasteTakes(here, record.nodeType))
                continue;
            // A node gone since the copy is left out.
            const TreeNode node = source->tvXML.Find(record.key);
            if (node)
                text += ClipboardXML(node);
        }
        return text;
    } catch (...) {
        return {};
    }
}

ListClipItem NodeListView::RecordOf(const ListItem& row)
{
    ListClipItem record;
    record.nodeType = row.SmallIcon();
    record.name = row.Text();
    switch (record.nodeType) {
    case NODE_ATTRIBUTE:
        record.key = row.Tag();
        record.value = row.SubItem(ListColumn::Value);
        break;
    case NODE_TEXT:
        record.key = row.Key();
        record.value = row.SubItem(ListColumn::Value);
        break;
    case NODE_ELEMENT:
    case NODE_COMMENT:
        record.key = row.Key();
        if (const TreeNode node = m_form.tvXML.Find(record.key))
            record.value = node.Tag();
        break;
    default:
        break;
    }
    return record;
}

void NodeListView::CopyListViewItems()
{
    try {
        ListControl& list = *ListView1;
        if (list.Count() == 0)
            return;
        // An open editor copies its text, and the program's copy stays.
        if (!txtListView->isHidden()) {
            QTextCursor cursor = txtListView->textCursor();
            cursor.setPosition(cursor.selectionStart());
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            txtListView->setTextCursor(cursor);
            QGuiApplication::clipboard()->setText(txtListView->toPlainText());
            return;
        }
        goClipSource = &m_form;
        gtListClip.assign(1, ListClipItem());
        const QList<ListItem> rows = list.SelectedItems();
        gtListClip.reserve(std::size_t(rows.size()) + 1);
        for (const ListItem& row : rows)
            gtListClip.push_back(RecordOf(row));
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(GetCopiedListViewItemsXML());
        giClipKind = 2;
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".CopyListViewItems"));
    }
}

void NodeListView::PasteListViewItems()
{
    try {
        if (!txtListView->isHidden()) {
            txtListView->SetSelText(QGuiApplication::clipboard()->text());
            return;
        }
        // After a copy of another kind the clipboard's text is pasted as the
        // tree pastes it, under the tree's selected node.
        if (giClipKind != 2) {
            m_form.PasteTreeNode();
            return;
        }
        if (gtListClip.size() < 2)
            return;
        PasteRecords(std::vector<ListClipItem>(gtListClip.begin() + 1, gtListClip.end()), goClipSource.data());
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".PasteListViewItems"));
    }
}

void NodeListView::PasteRecords(const std::vector<ListClipItem>& records, DocWindow* source)
{
    TreeStore& tree = m_form.tvXML;
    const QString nodeKey = GetCurrentListViewKey(false);
    TreeNode node = tree.Find(nodeKey);
    if (!source || records.empty() || !node || HoldsNoRows(node))
        return;
    if (m_form.RefuseTreeEdit(false))
        return;
    const bool element = GetKeyType(node) == NODE_ELEMENT;
    // The whole paste is one change of the text; the list is filled once,
    // at the end. Attribute rows are added to the list showing the node.
    OneRegeneration once(m_form);
    tree.SetSelectedItem(node);
    if (ListView1->Tag != nodeKey)
        ShowListView();
    QString lastKey;
    bool attributes = false;
    for (const ListClipItem& record : records) {
        // A step that fails is passed over; the paste goes on.
        try {
            switch (record.nodeType) {
            case NODE_ELEMENT:
            case NODE_TEXT:
            case NODE_COMMENT: {
                if (!ListPasteTakes(node, record.nodeType))
                    break;
                // A node gone since the copy (or its window closed) is passed over.
                const TreeNode from = source->tvXML.Find(record.key);
                if (!from)
                    break;
                // A copy into the copied element's own subtree copies it as
                // it was before the paste.
                const QString key = m_form.PasteNodetoNode(from, node, tree);
                lastKey = key.isEmpty() ? QStringLiteral(" ") : key;
                break;
            }
            case NODE_ATTRIBUTE:
                AddNewListViewAttribute(true, record.name, record.value);
                attributes = true;
                break;
            default:
                MsgBox(QStringLiteral("This type of data can not paste!"), vbOKOnly);
                break;
            }
        } catch (...) {
            ReportCurrentError(m_form.ClassName() + QStringLiteral(".PasteListViewItems"));
        }
    }
    if (attributes && element && tree.Find(nodeKey))
        node.SetTag(GetAttrsFromListViewAllItems());
    if (TreeNode shown = tree.Find(nodeKey))
        tree.SetSelectedItem(shown);
    once.Finish();
    // The regeneration took the flag; the refresh hub fills the list anew.
    m_form.mbTreeChanged = true;
    m_form.DoTree();
    // The last node pasted is the list's one selected row (the refill kept
    // the rows selected before, which a Delete would take with it).
    if (!Trim(lastKey).isEmpty() && tree.Find(lastKey))
        if (const ListItem row = ListView1->Find(lastKey)) {
            ListView1->ClearSelection();
            ListView1->SetSelectedItem(row);
        }
}

void NodeListView::PasteTreeNodeToListView()
{
    try {
        TreeStore& tree = m_form.tvXML;
        const TreeNode node = tree.Find(GetCurrentListViewKey(false));
        if (!node || HoldsNoRows(node))
            return;
        tree.SetSelectedItem(node);
        m_form.PasteTreeNode();
        if (const TreeNode again = tree.Find(node.Key()))
            tree.SetSelectedItem(again);
        m_form.DoTree();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".PasteTreeNodeToListView"));
    }
}
