// The tree's copy, cut and paste, the program's clipboard protocol, the
// pasting of XML text under a node and the deep copy of a node with its
// subtree.

#include "docwindow/treeclipboard.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/sources.h"
#include "core/treebuild.h"
#include "core/treetext.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "platform/error.h"
#include "platform/statusbar.h"
#include "tableview/tableview.h"

#include <QClipboard>
#include <QGuiApplication>

int16_t giClipKind = 0;
QPointer<DocWindow> goClipSource;
std::vector<ListClipItem> gtListClip;

void ResetClipboardGlobals()
{
    giClipKind = 0;
    goClipSource = nullptr;
    gtListClip.clear();
}

namespace {

const QString kTab = QStringLiteral("\t");

// The older, undated name of the XML Schema namespace, which the paste
// wrapper of a schema window declares for its prefix.
const QString kWrapperSchemaNamespace = QStringLiteral("http://www.w3.org/XMLSchema");

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

// One node of a subtree as it was before a copy of it was added anywhere.
struct NodeCopy {
    int parent = -1;  // index of the parent's record; -1 for the top node
    bool leaf = true;  // no records below it
    int16_t type = 0;
    QString text;
    QString image;
    QString selectedImage;
    QString tag;
};

// The node and everything below it, each node before its children and the
// children in their order (the order in which the copies are added).
std::vector<NodeCopy> Snapshot(TreeNode top)
{
    std::vector<NodeCopy> records;
    // Iterative walk: deep documents must not exhaust the stack.
    std::vector<std::pair<TreeNode, int>> pending;
    pending.emplace_back(top, -1);
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        records.push_back({parent, true, GetKeyType(node), node.Text(), node.Image(), node.SelectedImage(), node.Tag()});
        const int index = int(records.size()) - 1;
        std::vector<TreeNode> children;
        for (TreeNode c = node.Child(); c; c = c.Next())
            children.push_back(c);
        if (!children.empty())
            records.back().leaf = false;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, index);
    }
    return records;
}

// Adds copies of the snapshot's nodes below its top node, whose copy is
// `topCopy`; every copy gets a new key of its node's type. `leafAdded` runs
// after the copy of each node that has no children of its own.
template <typename LeafAdded>
void AddSnapshotChildren(const std::vector<NodeCopy>& records, TreeNode topCopy, TreeStore& tree,
                         LeafAdded&& leafAdded)
{
    std::vector<TreeNode> copies(records.size());
    copies[0] = topCopy;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const NodeCopy& r = records[i];
        TreeNode added = tree.Add(copies[std::size_t(r.parent)], tvwChild, NewNodeKey(r.type), r.text, r.image,
                                  r.selectedImage);
        added.SetTag(r.tag);
        copies[i] = added;
        if (r.leaf)
            leafAdded();
    }
}

// Adds the copy of the snapshot's top node, with the key given, at the place
// given, and then the copies of its subtree.
template <typename LeafAdded>
TreeNode AddSnapshot(const std::vector<NodeCopy>& records, TreeStore& tree, TreeNode relative,
                     TreeRelationship relationship, const QString& key, LeafAdded&& leafAdded)
{
    const NodeCopy& top = records[0];
    TreeNode copy = tree.Add(relative, relationship, key, top.text, top.image, top.selectedImage);
    copy.SetTag(top.tag);
    AddSnapshotChildren(records, copy, tree, leafAdded);
    return copy;
}

}  // namespace

bool DocWindow::CanHoldChildren(TreeNode node)
{
    return node && (IsTreeRoot(node) || GetKeyType(node) == NODE_ELEMENT);
}

QString DocWindow::TempWrapper(const QString& text) const
{
    return QStringLiteral("<temp>") + text + QStringLiteral("</temp>");
}

QString frmSXMLEdit::TempWrapper(const QString& text) const
{
    if (msPrefix.isEmpty())
        return DocWindow::TempWrapper(text);
    return QLatin1Char('<') + msPrefix + QStringLiteral(":temp ") + QStringLiteral(" xmlns:") + msPrefix +
           QStringLiteral("=\"") + kWrapperSchemaNamespace + QStringLiteral("\">") + text + QStringLiteral("</") +
           msPrefix + QStringLiteral(":temp>");
}

// ------------------------------------------------------------ copy, cut, paste

void DocWindow::CopyNodeToClipboard(TreeNode node)
{
    goClipSource = this;
    QGuiApplication::clipboard()->clear();
    if (!node)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    QGuiApplication::clipboard()->setText(GetTreeNodesXML(node, kTab));
    giClipKind = 1;
    moNodeClip = node;
}

void DocWindow::CopyTreeNode()
{
    try {
        CopyNodeToClipboard(tvXML.SelectedItem());
    } catch (...) {
        ReportFailure("CopyTreeNode");
    }
}

void DocWindow::CutTreeNode()
{
    try {
        CopyTreeNode();
        DeleteTreeNode();
        RegenerateText();
    } catch (...) {
        ReportFailure("CutTreeNode");
    }
}

void DocWindow::PasteTreeNode()
{
    try {
        if (ClipboardText().isEmpty())
            return;
        const int before = tvXML.Count();
        PasteXMLStringToTree(tvXML.SelectedItem(), true);
        // Nothing pasted: the tree is as it was, and the regeneration's check
        // would only take away what the status bar says about it.
        if (tvXML.Count() == before)
            return;
        if (IsSchemaWindow()) {
            mbTreeChanged = true;
            DoTree();  // the schema window's runs with i_bNeedChange set
        } else {
            RegenerateText();
        }
        Delay(10);
    } catch (...) {
        ReportFailure("PasteTreeNode");
    }
}

void DocWindow::PasteXMLStringToTree(TreeNode i_oNode, bool i_bIsChild)
{
    try {
        // The pasted text is parsed first, on its own, with the parser's safe
        // settings (a text that does not parse says so, wherever it was to go);
        // its nodes become new nodes of this tree.
        const XmlNode wrapper = tableView->ConvertStringToXMLNode(TempWrapper(ClipboardText()));
        if (!i_oNode)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        TreeNode parent;
        if (i_bIsChild) {
            if (!CanHoldChildren(i_oNode)) {
                // The tree stays as it is: no refresh, whose check of the
                // text would take the message away again.
                StatusBar1().SetPanelText(1, QStringLiteral("Nothing was pasted: only an element can hold other nodes."));
                return;
            }
            parent = i_oNode;
        } else if (!IsTreeRoot(i_oNode)) {
            parent = i_oNode.Parent();
        }
        if (parent && wrapper) {
            if (IsSchemaWindow())
                SXMLChildNodesToTree(wrapper, parent.Key(), tvXML);
            else
                XMLChildNodesToTree(wrapper, parent.Key(), tvXML);
        }
        // The tree counts as changed in both kinds, so that a caller that
        // does not regenerate the text cannot leave the paste out of a save.
        mbTreeChanged = true;
        DoTree();
    } catch (...) {
        ReportFailure("PasteXMLStringToTree");
    }
}

// ------------------------------------------------------------ list items as text

QString DocWindow::GetCopiedListViewItemsXML()
{
    try {
        DocWindow* source = goClipSource.data();
        if (!source || gtListClip.size() < 2)
            return {};
        const TreeNode here = tvXML.SelectedItem();
        if (here) {
            const int16_t type = GetKeyType(here);
            if (type == NODE_COMMENT || type == NODE_PROCESSING_INSTRUCTION || type == NODE_TEXT)
                return {};
        }
        QString text;
        for (std::size_t i = 1; i < gtListClip.size(); ++i) {
            const ListClipItem& record = gtListClip[i];
            if (record.nodeType != NODE_ELEMENT && record.nodeType != NODE_TEXT && record.nodeType != NODE_COMMENT)
                continue;
            // A node gone since the copy is left out.
            const TreeNode node = source->tvXML.Find(record.key);
            if (node)
                text += GetTreeNodesXML(node, kTab);
        }
        return text;
    } catch (...) {
        return {};
    }
}

// ------------------------------------------------------------ deep copies

QString DocWindow::PasteNodetoNode(TreeNode source, TreeNode target, TreeStore& tree)
{
    QString key;
    try {
        if (target.Key() == source.Key())
            return {};
        const std::vector<NodeCopy> records = Snapshot(source);
        const QString newKey = NewNodeKey(GetKeyType(source));
        mbTreeChanged = true;
        // The text follows the copy leaf by leaf: it is regenerated after the
        // copy of every node that has no children, the copied top node
        // included when it has none.
        AddSnapshot(records, tree, target, tvwChild, newKey, [this] { RegenerateText(); });
        key = newKey;
        if (records.size() == 1)
            RegenerateText();
    } catch (...) {
        ReportFailure("PasteNodetoNode");
    }
    return key;
}

TreeNode DocWindow::PasteNodetoNodeBeforeOrAfter(TreeNode node, TreeStore& tree, bool before)
{
    TreeNode copy;
    try {
        const QString key = NewNodeKey(GetKeyType(node));
        const TreeNode neighbour = before ? node.Previous() : node.Next();
        if (!neighbour)
            return {};
        if (before && GetKeyType(neighbour) == NODE_PROCESSING_INSTRUCTION)
            return {};
        mbTreeChanged = true;
        // The copy's subtree regenerates the text at each leaf, as a copy
        // under a node does, and the whole copy once more at the end.
        copy = AddSnapshot(Snapshot(node), tree, neighbour, before ? tvwPrevious : tvwNext, key,
                           [this] { RegenerateText(); });
        RegenerateText();
    } catch (...) {
        ReportFailure("PasteNodetoNodeBeforeOrAfter");
    }
    return copy;
}
