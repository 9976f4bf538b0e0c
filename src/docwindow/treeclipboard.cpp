// The tree's copy, cut and paste, the program's clipboard protocol, the
// pasting of XML text under a node and the deep copy of a node with its
// subtree. The list's records as text are the list's own
// (listview/listclipboard.cpp).

#include "docwindow/treeclipboard.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/sources.h"
#include "core/treebuild.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/xmldom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <optional>

int16_t giClipKind = 0;
QPointer<DocWindow> goClipSource;
std::vector<ListClipItem> gtListClip;

void ResetClipboardGlobals()
{
    giClipKind = 0;
    goClipSource = nullptr;
    gtListClip.clear();
}

QString ClipboardXML(TreeNode node) { return GetTreeNodesXML(node, QStringLiteral("\t")); }

namespace {

// The older, undated name of the XML Schema namespace, which the paste
// wrapper of a schema window declares for its prefix.
const QString kWrapperSchemaNamespace = QStringLiteral("http://www.w3.org/XMLSchema");

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

// Elements from the document element down to the node, itself included.
int ElementDepth(TreeNode node)
{
    int depth = 0;
    for (TreeNode n = node; n; n = n.Parent())
        if (GetKeyType(n) == NODE_ELEMENT)
            ++depth;
    return depth;
}

// The most elements nested in one another below `top` (its children's level
// counts 1), walked without recursion.
int DepthBelow(const XmlNode& top)
{
    int deepest = 0;
    std::vector<std::pair<XmlNode, int>> pending;
    for (XmlNode c = top.FirstChild(); c; c = c.NextSibling())
        pending.emplace_back(c, 1);
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (node.NodeType() != NODE_ELEMENT)
            continue;
        deepest = std::max(deepest, depth);
        for (XmlNode c = node.FirstChild(); c; c = c.NextSibling())
            pending.emplace_back(c, depth + 1);
    }
    return deepest;
}

// What the status bar says when nodes would nest deeper than a parse reads.
QString TooDeep(const char* what)
{
    return QStringLiteral("Nothing was %1: its elements would be nested more than %2 deep, which the parser does not "
                          "read back.")
        .arg(QString::fromLatin1(what))
        .arg(kXmlDepthLimit);
}

// Whether the nodes of a fragment may stand at the document's top level,
// which holds one element and no character data: never a text, a CDATA
// section or an entity reference, and an element only while the document
// has none (one at most).
bool TopLevelTakes(const XmlNode& wrapper, bool haveElement)
{
    for (XmlNode n = wrapper.FirstChild(); n; n = n.NextSibling()) {
        switch (n.NodeType()) {
        case NODE_TEXT:
        case NODE_CDATA_SECTION:
        case NODE_ENTITY_REFERENCE:
            return false;
        case NODE_ELEMENT:
            if (haveElement)
                return false;
            haveElement = true;
            break;
        default:
            break;
        }
    }
    return true;
}

// One node of a subtree as it was before a copy of it was added anywhere.
struct NodeCopy {
    int parent = -1;  // index of the parent's record; -1 for the top node
    XmlNodeType type = NODE_INVALID;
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
        records.push_back({parent, GetKeyType(node), node.Text(), node.Image(), node.SelectedImage(), node.Tag()});
        const int index = int(records.size()) - 1;
        std::vector<TreeNode> children;
        for (TreeNode c = node.Child(); c; c = c.Next())
            children.push_back(c);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, index);
    }
    return records;
}

// The most elements nested in one another in the snapshot, its top included.
int SnapshotDepth(const std::vector<NodeCopy>& records)
{
    std::vector<int> depth(records.size(), 0);
    int deepest = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int above = records[i].parent < 0 ? 0 : depth[std::size_t(records[i].parent)];
        depth[i] = above + (records[i].type == NODE_ELEMENT ? 1 : 0);
        deepest = std::max(deepest, depth[i]);
    }
    return deepest;
}

// Adds copies of the snapshot's nodes below its top node, whose copy is
// `topCopy`; every copy gets a new key of its node's type.
void AddSnapshotChildren(const std::vector<NodeCopy>& records, TreeNode topCopy, TreeStore& tree)
{
    std::vector<TreeNode> copies(records.size());
    copies[0] = topCopy;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const NodeCopy& r = records[i];
        TreeNode added = tree.Add(copies[std::size_t(r.parent)], tvwChild, NewNodeKey(r.type), r.text, r.image,
                                  r.selectedImage);
        added.SetTag(r.tag);
        copies[i] = added;
    }
}

// Adds the copy of the snapshot's top node, with the key given, at the place
// given, and then the copies of its subtree.
TreeNode AddSnapshot(const std::vector<NodeCopy>& records, TreeStore& tree, TreeNode relative,
                     TreeRelationship relationship, const QString& key)
{
    const NodeCopy& top = records[0];
    TreeNode copy = tree.Add(relative, relationship, key, top.text, top.image, top.selectedImage);
    copy.SetTag(top.tag);
    AddSnapshotChildren(records, copy, tree);
    return copy;
}

}  // namespace

bool DocWindow::CanHoldChildren(TreeNode node)
{
    return node && (IsTreeRoot(node) || GetKeyType(node) == NODE_ELEMENT);
}

bool DocWindow::KeepsItsPlace(TreeNode node)
{
    const XmlNodeType type = GetKeyType(node);
    return type == NODE_PROCESSING_INSTRUCTION || type == NODE_DOCUMENT_TYPE;
}

QString DocWindow::PieceInPlace(const QString& text, TreeNode under)
{
    return DocumentTypeLine() + TempWrapper(text, under);
}

QString DocWindow::TempWrapper(const QString& text, TreeNode under) const
{
    return QStringLiteral("<temp") + NamespaceDeclarationsInScope(under) + QLatin1Char('>') + text +
           QStringLiteral("</temp>");
}

QString frmSXMLEdit::TempWrapper(const QString& text, TreeNode under) const
{
    // Where the document declares the schema's prefix nowhere (its top, with
    // no element there yet), the wrapper declares it neither: a piece that
    // uses the prefix without declaring it itself would go in with its
    // prefix undeclared, and is refused with the parser's reason.
    if (msPrefix.isEmpty() ||
        !NamespaceDeclarationsInScope(under).contains(QStringLiteral(" xmlns:") + msPrefix + QStringLiteral("=\"")))
        return DocWindow::TempWrapper(text, under);
    // The wrapper's own declaration of the prefix holds: the one in scope
    // is left out, as an attribute may not stand twice.
    const QString own = QStringLiteral("xmlns:") + msPrefix + QStringLiteral("=\"") + kWrapperSchemaNamespace +
                        QLatin1Char('"');
    return QLatin1Char('<') + msPrefix + QStringLiteral(":temp ") + QLatin1Char(' ') + own +
           NamespaceDeclarationsInScope(under, own) + QLatin1Char('>') + text + QStringLiteral("</") + msPrefix +
           QStringLiteral(":temp>");
}

// ------------------------------------------------------------ copy, cut, paste

void DocWindow::CopyNodeToClipboard(TreeNode node)
{
    // Nothing selected (an empty tree): nothing to copy, and the clipboard
    // keeps what it holds.
    if (!node)
        return;
    goClipSource = this;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(ClipboardXML(node));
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
        // A node the delete would refuse is not taken: nothing is copied.
        if (const TreeNode selected = tvXML.SelectedItem(); selected && !IsTreeRoot(selected) &&
                                                             !NodeDeletionFits(selected))
            return;
        // The delete writes the text when it takes a node, and the hold makes
        // that the cut's one write: one step for Undo, also when the
        // document is left empty. A cut that takes nothing (the root) only
        // copies: the text stays as it is. The views then show the node
        // selected after the delete, as after Delete.
        OneRegeneration once(*this);
        CopyTreeNode();
        DeleteTreeNode();
        once.Finish();
        DoTree();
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
            TreeChangeTextView();
        }
        Delay(10);
    } catch (...) {
        ReportFailure("PasteTreeNode");
    }
}

void DocWindow::PasteXMLStringToTree(TreeNode i_oNode, bool i_bIsChild)
{
    try {
        // A paste that adds nothing changes nothing: no refresh, which would
        // write the text anew from the tree and take away what the status
        // bar says about it.
        if (!AddXMLText(ClipboardText(), i_oNode, i_bIsChild, "pasted"))
            return;
        // The tree counts as changed in both kinds, so that a caller that
        // does not regenerate the text cannot leave the paste out of a save.
        mbTreeChanged = true;
        DoTree();
    } catch (...) {
        ReportFailure("PasteXMLStringToTree");
    }
}

bool DocWindow::AddXMLText(const QString& text, TreeNode node, bool asChild, const char* what)
{
    // The text is parsed first, with the parser's safe settings, the
    // document's own type declaration and the prefixes declared where it is
    // to land (its entities and prefixes read as they do in the document),
    // so a text that does not parse says so wherever it was to go; its nodes
    // become new nodes of this tree.
    if (!node)
        return false;  // nothing selected (an empty tree): nowhere to go
    const TreeNode landing = asChild ? node : IsTreeRoot(node) ? TreeNode() : node.Parent();
    XmlDocument doc;
    if (!LoadXMLDocFromString(PieceInPlace(text, landing), doc, false))
        return false;
    const XmlNode wrapper = doc.DocumentElement();
    if (!wrapper)
        return false;
    TreeNode parent;
    if (asChild) {
        if (!CanHoldChildren(node)) {
            StatusBar1().SetPanelText(1, QStringLiteral("Nothing was %1: only an element can hold other nodes.")
                                             .arg(QString::fromLatin1(what)));
            return false;
        }
        parent = node;
    } else if (!IsTreeRoot(node)) {
        parent = node.Parent();
    }
    if (!parent)
        return false;
    if (IsTreeRoot(parent) && !TopLevelTakes(wrapper, HaveElementNodeAtXMLRootLevel())) {
        StatusBar1().SetPanelText(1, QStringLiteral("Nothing was %1: the document's top level holds one element and no "
                                                    "text.")
                                         .arg(QString::fromLatin1(what)));
        Beep();
        return false;
    }
    if (ElementDepth(parent) + DepthBelow(wrapper) > kXmlDepthLimit) {
        StatusBar1().SetPanelText(1, TooDeep(what));
        Beep();
        return false;
    }
    const int before = tvXML.Count();
    if (IsSchemaWindow())
        SXMLChildNodesToTree(wrapper, parent.Key(), tvXML);
    else
        XMLChildNodesToTree(wrapper, parent.Key(), tvXML);
    return tvXML.Count() != before;
}

bool DocWindow::TextMarkupToNodes(TreeNode text, QString* firstKey)
{
    // Character data holds no "<": its "<" is written "&lt;".
    if (!text || GetKeyType(text) != NODE_TEXT || !text.Tag().contains(QLatin1Char('<')))
        return false;
    const TreeNode parent = text.Parent();
    if (!parent)
        return false;
    // Read where it stands: with the document's entities and the prefixes
    // declared around it.
    XmlDocument doc;
    if (!doc.LoadXml(PieceInPlace(text.Tag(), parent)))
        return false;
    const XmlNode wrapper = doc.DocumentElement();
    bool markup = false;
    for (XmlNode c = wrapper ? wrapper.FirstChild() : XmlNode(); c && !markup; c = c.NextSibling())
        markup = c.NodeType() != NODE_TEXT && c.NodeType() != NODE_ENTITY_REFERENCE;
    if (!markup)
        return false;
    // Its nodes as the window's loader makes them, below a stand-in for the
    // parent in a tree of their own (the schema loader tells the active
    // window the prefix it meets: the window keeps its own).
    TreeStore made;
    const TreeNode top = made.Add(TreeNode(), tvwLast, QStringLiteral("r"), QStringLiteral("r"));
    const TreeNode under = made.Add(top, tvwChild, NewNodeKey(NODE_ELEMENT), parent.Text());
    if (IsSchemaWindow()) {
        SchemaForm* active = ActiveForm() ? ActiveForm()->SchemaMembers() : nullptr;
        std::optional<QString> prefix;
        if (active)
            prefix = active->GetmsPrefix();
        SXMLChildNodesToTree(wrapper, under.Key(), made);
        if (prefix)
            active->SetmsPrefix(*prefix);
    } else {
        XMLChildNodesToTree(wrapper, under.Key(), made);
    }
    if (!under.Child())
        return false;
    // They take the text's place, each with a key of this tree.
    const bool selected = tvXML.SelectedItem() == text;
    TreeNode at = text;
    TreeNode first;
    for (TreeNode c = under.Child(); c; c = c.Next()) {
        at = AddSnapshot(Snapshot(c), tvXML, at, tvwNext, NewNodeKey(GetKeyType(c)));
        if (!first)
            first = at;
    }
    tvXML.Remove(text);
    if (selected)
        tvXML.SetSelectedItem(first);
    if (firstKey)
        *firstKey = first.Key();
    mbTreeChanged = true;
    return true;
}

// ------------------------------------------------------------ deep copies

QString DocWindow::PasteNodetoNode(TreeNode source, TreeNode target, TreeStore& tree)
{
    QString key;
    try {
        if (target.Key() == source.Key())
            return {};
        const std::vector<NodeCopy> records = Snapshot(source);
        if (ElementDepth(target) + SnapshotDepth(records) > kXmlDepthLimit) {
            StatusBar1().SetPanelText(1, TooDeep("copied"));
            Beep();
            return {};
        }
        const QString newKey = NewNodeKey(GetKeyType(source));
        mbTreeChanged = true;
        // The whole copy is one change of the text: it is regenerated once,
        // after the last node was added.
        AddSnapshot(records, tree, target, tvwChild, newKey);
        key = newKey;
        TreeChangeTextView();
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
        // Nothing goes before an instruction or the document type.
        if (before && KeepsItsPlace(neighbour))
            return {};
        mbTreeChanged = true;
        copy = AddSnapshot(Snapshot(node), tree, neighbour, before ? tvwPrevious : tvwNext, key);
        TreeChangeTextView();
    } catch (...) {
        ReportFailure("PasteNodetoNodeBeforeOrAfter");
    }
    return copy;
}
