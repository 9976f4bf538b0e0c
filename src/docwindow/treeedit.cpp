// Editing the tree: new elements, texts and comments, deleting a node with
// its subtree, renaming in place, and moving a node one place among its
// siblings. Every change sets mbTreeChanged; the text follows from the tree.

#include "docwindow/docwindow.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/treemodel.h"

#include <QTreeView>

namespace {

const QString kNoChildren = QStringLiteral("Nothing was added: only an element can hold other nodes.");

TreeNode AddElement(TreeStore& tree, TreeNode relative, TreeRelationship relationship, const QString& key,
                    const QString& caption)
{
    return tree.Add(relative, relationship, key, caption, QStringLiteral("element"), QStringLiteral("openelement"));
}

TreeNode AddComment(TreeStore& tree, TreeNode relative, TreeRelationship relationship, const QString& key)
{
    return tree.Add(relative, relationship, key, QStringLiteral("#comment"), QStringLiteral("comment"),
                    QStringLiteral("opencomment"));
}

// The root redirect of the new-node commands: with the root selected, its
// first child becomes the selected node. True when the root has no children,
// so that the new node can only go under the root.
bool RedirectFromRoot(TreeNode& selected)
{
    if (!IsTreeRoot(selected))
        return false;
    if (selected.Children() == 0)
        return true;
    selected = selected.Child();
    selected.SetSelected(true);
    return false;
}

// Where a new element beside `selected` goes (before it with `before`): at
// the document's top level an element follows the XML declaration and the
// document type, so a place ahead of either is taken right after the last
// of them. Elsewhere the place is the one asked for.
void PlaceBeside(TreeNode selected, bool before, TreeNode& relative, TreeRelationship& relationship)
{
    relative = selected;
    relationship = before ? tvwPrevious : tvwNext;
    if (!IsTreeRoot(selected.Parent()))
        return;
    for (TreeNode n = before ? selected : selected.Next(); n; n = n.Next()) {
        const XmlNodeType type = GetKeyType(n);
        const bool declaration = type == NODE_PROCESSING_INSTRUCTION && n == n.FirstSibling() &&
                                 n.Text() == QLatin1String("xml");
        if (type == NODE_DOCUMENT_TYPE || declaration) {
            relative = n;
            relationship = tvwNext;
        }
    }
}

}  // namespace

void DocWindow::StartLabelEdit(TreeNode node)
{
    const QModelIndex index = tvXMLModel->IndexOf(node);
    tvXMLView->scrollTo(index);
    tvXMLView->setCurrentIndex(index);
    tvXMLView->edit(index);
}

// ------------------------------------------------------------ new nodes

QString DocWindow::AddNewTreeNode(bool i_bIsSilent, bool i_bPrevious, const QString& i_sNodeName, bool i_bIsChild)
{
    QString key;
    try {
        TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            return {};
        bool asChild = RedirectFromRoot(selected);
        if (IsSchemaWindow() && i_bIsChild)
            asChild = true;
        if (!asChild && IsTreeRoot(selected.Parent()) && HaveElementNodeAtXMLRootLevel()) {
            if (MsgBox(QStringLiteral("You already have one root node! Do you want to create a child node?"),
                       vbOKCancel) != vbOK)
                return {};
            asChild = true;
        }
        // A new child goes under an element: at the root level, under the
        // document's element when the selected node cannot hold one.
        TreeNode parent = selected;
        if (asChild && !CanHoldChildren(parent)) {
            TreeNode element;
            if (!IsTreeRoot(selected.Parent()) || !HaveElementNode(selected.FirstSibling(), element)) {
                StatusBar1().SetPanelText(1, kNoChildren);
                return {};
            }
            parent = element;
        }
        key = NewNodeKey(NODE_ELEMENT);
        const QString caption = IsSchemaWindow() ? i_sNodeName : QString();
        TreeNode added;
        if (asChild) {
            added = AddElement(tvXML, parent, tvwChild, key, caption);
        } else {
            TreeNode relative;
            TreeRelationship relationship;
            PlaceBeside(selected, i_bPrevious, relative, relationship);
            added = AddElement(tvXML, relative, relationship, key, caption);
        }
        mbTreeChanged = true;
        added.SetSelected(true);
        if (!i_bIsSilent)
            StartLabelEdit(added);
    } catch (...) {
        ReportFailure("AddNewTreeNode");
    }
    return key;
}

QString DocWindow::AddNewTreeSubNode(bool i_bIsSilent, const QString& i_sNodeName, const QString& i_sValue)
{
    try {
        const TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            return {};
        if (IsTreeRoot(selected) && HaveElementNodeAtXMLRootLevel()) {
            MsgBox(QStringLiteral("You already have one root node!"), vbOKOnly);
            return {};
        }
        if (!CanHoldChildren(selected)) {
            StatusBar1().SetPanelText(1, kNoChildren);
            return {};
        }
        const QString key = NewNodeKey(NODE_ELEMENT);
        TreeNode added = AddElement(tvXML, selected, tvwChild, key, i_sNodeName);
        mbTreeChanged = true;
        added.SetSelected(true);
        added.SetTag(i_sValue);
        if (!i_bIsSilent)
            StartLabelEdit(added);
        if (!i_sNodeName.isEmpty())
            TreeChangeTextView();
        return key;
    } catch (...) {
        ReportFailure("AddNewTreeSubNode");
    }
    return {};
}

QString DocWindow::AddNewTreeNodeText(bool i_bIsSilent, bool i_bIsCurentNodeNodetext, const QString& i_sValue)
{
    QString key;
    try {
        TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            return {};
        if (RedirectFromRoot(selected))
            return {};
        bool asChild = i_bIsCurentNodeNodetext;
        if (IsTreeRoot(selected.Parent())) {
            // No text at the root level: an element there takes it as its child.
            if (GetKeyType(selected) != NODE_ELEMENT)
                return {};
            asChild = true;
        }
        if (asChild && !CanHoldChildren(selected)) {
            StatusBar1().SetPanelText(1, kNoChildren);
            return {};
        }
        key = NewNodeKey(NODE_TEXT);
        TreeNode added = tvXML.Add(selected, asChild ? tvwChild : tvwNext, key, i_sValue, QStringLiteral("text"),
                                   QStringLiteral("opentext"));
        added.SetTag(i_sValue);
        if (!asChild)
            selected.Parent().SetSelected(true);
        mbTreeChanged = true;
        if (i_bIsSilent) {
            TreeChangeTextView();
            return key;
        }
        // On the list tab the new text is typed in the list, on its row: the
        // text is written with its value.
        const bool onList = SelectedTabKey() == TabKey::kList;
        if (onList)
            listView->AwaitValue(key);
        DoTree();
        if (onList && !listView->OpenEditorOnNewRow(listView->ListView1->Find(key)))
            TreeChangeTextView();
    } catch (...) {
        ReportFailure("AddNewTreeNodeText");
    }
    return key;
}

QString DocWindow::AddNewTreeCommentNode(bool i_bIsSilent, const QString& i_sValue)
{
    QString key;
    try {
        TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            return {};
        const bool underRoot = RedirectFromRoot(selected);
        key = NewNodeKey(NODE_COMMENT);
        TreeNode added = AddComment(tvXML, selected, underRoot ? tvwChild : tvwNext, key);
        added.SetTag(i_sValue);
        mbTreeChanged = true;
        if (i_bIsSilent)
            return key;
        added.SetSelected(true);
        DoTree();
        // On the list tab the comment is typed in the list, which shows the
        // new comment's own row.
        if (SelectedTabKey() == TabKey::kList && listView->ListView1->Count() > 0)
            listView->OpenEditorOnNewRow(listView->ListView1->Item(1));
    } catch (...) {
        ReportFailure("AddNewTreeCommentNode");
    }
    return key;
}

QString DocWindow::AddNewTreeCommentSubNode(const QString& i_sValue)
{
    try {
        const TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            return {};
        if (!CanHoldChildren(selected)) {
            StatusBar1().SetPanelText(1, kNoChildren);
            return {};
        }
        const QString key = NewNodeKey(NODE_COMMENT);
        AddComment(tvXML, selected, tvwChild, key).SetTag(i_sValue);
        mbTreeChanged = true;
        TreeChangeTextView();
        return key;
    } catch (...) {
        ReportFailure("AddNewTreeCommentSubNode");
    }
    return {};
}

// ------------------------------------------------------------ delete, rename

void DocWindow::DeleteTreeNode(TreeNode i_oNode)
{
    const QString procedure = ClassName() + QStringLiteral(".DeleteTreeNode");
    try {
        const TreeNode node = i_oNode ? i_oNode : tvXML.SelectedItem();
        // A node the text still needs stays, and nothing is written.
        if (node && !IsTreeRoot(node) && !NodeDeletionFits(node))
            return;
        // Nothing selected, or the root: nothing goes, and the tree does not
        // count as changed, so that no later write lays the text out anew
        // from the tree and no close asks about a change.
        if (!node || IsTreeRoot(node))
            return;
        mbTreeChanged = true;
        const QString parentKey = node.Parent().Key();
        tvXML.Remove(node);
        TreeNode parent = tvXML.Item(parentKey);
        TreeNode element;
        if (parent.Children() == 0)
            parent.SetSelected(true);
        else if (HaveElementNode(parent.Child(), element))
            element.SetSelected(true);
    } catch (...) {
        const AppError e = CurrentError();
        if (e.Number() != ErrNo::ElementNotFound) {
            ReportError(e, procedure);
            if (IsSchemaWindow())
                return;
        }
    }
    try {
        // The sample built anew may write the text itself (its root selected
        // again): the deletion is still one step.
        OneRegeneration once(*this);
        if (frmSXMLEdit* schema = SchemaWindow(); schema && SelectedTabKey() == TabKey::kCompact)
            schema->ShowCompactView();
        TreeChangeTextView();
        once.Finish();
        const TreeNode selected = tvXML.SelectedItem();
        if (SelectedTabKey() == TabKey::kBrowser && selected && !selected.Text().isEmpty())
            ShowSelectedView();
    } catch (...) {
        ReportCurrentError(procedure);
    }
}

void DocWindow::EditTreeNode()
{
    try {
        const TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            return;
        const XmlNodeType type = GetKeyType(selected);
        if (type == NODE_COMMENT || type == NODE_PROCESSING_INSTRUCTION)
            return;
        StartLabelEdit(selected);
    } catch (...) {
        ReportFailure("EditTreeNode");
    }
}

// ------------------------------------------------------------ moving

void DocWindow::MoveUp() { MoveOnePlace(true); }

void DocWindow::MoveDown() { MoveOnePlace(false); }

void DocWindow::MoveOnePlace(bool up)
{
    try {
        if (miPopupContext == PopupContext::kList) {
            listView->MoveUpDownOneItemAtListView(up);
            miPopupContext = PopupContext::kList;
            return;
        }
        MoveUpDownOneNodeAtTree(up);
        miPopupContext = PopupContext::kTree;
    } catch (...) {
        ReportFailure(up ? "MoveUp" : "MoveDown");
    }
}

void DocWindow::MoveUpDownOneNodeAtTree(bool up)
{
    try {
        const TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            return;
        // An instruction and the document type keep their place at the head
        // of their siblings.
        if (up) {
            const TreeNode previous = selected.Previous();
            if (!previous || KeepsItsPlace(previous))
                return;
        } else if (!selected.Next() || KeepsItsPlace(selected)) {
            return;
        }
        // The copy and the deletion are one move: the text follows once, as
        // one undo step.
        OneRegeneration once(*this);
        TreeNode copy = PasteNodetoNodeBeforeOrAfter(selected, tvXML, up);
        if (!copy)
            return;
        DeleteTreeNode(selected);
        copy.SetSelected(true);
        once.Finish();
        DoTree();
    } catch (...) {
        ReportFailure("MoveUpDownOneNodeAtTree");
    }
}
