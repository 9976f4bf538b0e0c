// The sample instance of a schema: the compact view's tree tvRes, built from
// the declarations in the schema window's main tree, and the sample XML
// document generated from it.
//
// The build starts at the root element declaration and follows element and
// group references, named complex types and extension bases, takes one
// alternative of every choice, and ends at reference cycles and after 1,024
// expansions. Occurrence counts, use, default, fixed and nillable are not
// read: every element reached is built once, every attribute declared once.
//
// Keys of the sample nodes: the first node for a declaration carries the
// declaration's main-tree key; a later one that key, "=" and a new element
// key; a sample text the key of the facet that gave its value (or, under a
// later node, of the declaration), "=" and a new text key, else a new text
// key alone. GetRealKey gives back the main-tree key.
//
// The key path holds the main-tree keys of the referenced declarations, named
// types and extension bases on the chain being expanded; an expansion stops
// where a key would be there twice. It is one path for the whole build: what
// an expansion that stopped leaves in it stays until an outer expansion
// that began before it ends.

#include "schema/compactview.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/treebuild.h"
#include "core/treetext.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "schema/declarations.h"
#include "schema/samplevalues.h"
#include "schema/schemalocation.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace {

const QString kName = QStringLiteral("name");
const QString kRef = QStringLiteral("ref");
const QString kType = QStringLiteral("type");
const QString kText = QStringLiteral("#text");
const QString kTextImage = QStringLiteral("text");
const QString kOpenTextImage = QStringLiteral("opentext");
const QString kRootImage = QStringLiteral("xmlrootelement");
const QString kOpenRootImage = QStringLiteral("openxmlrootelement");

// Expansion calls in one build; the calls beyond return at once.
constexpr int kLoopLimit = 1024;

// The key path. Its text form is the keys each followed by ";", which
// HaveTwoAppears reads; as every key in it is a main-tree node key, and a
// node key cannot hold another's "key;" inside it, counting the nodes in it
// gives the same answers without reading the text.
class KeyPath {
public:
    std::size_t Size() const { return m_nodes.size(); }
    int Occurrences(TreeNode node) const { return m_count.value(node.Id()); }
    void Push(TreeNode node)
    {
        m_nodes.push_back(node.Id());
        ++m_count[node.Id()];
    }
    void TruncateTo(std::size_t size)
    {
        while (m_nodes.size() > size) {
            if (--m_count[m_nodes.back()] == 0)
                m_count.remove(m_nodes.back());
            m_nodes.pop_back();
        }
    }

private:
    std::vector<uint32_t> m_nodes;
    QHash<uint32_t, int> m_count;
};

class Builder {
public:
    Builder(const SchemaLookup& lookup, TreeStore& tvRes, int32_t& loopCount, QSet<QString>& inNamespace)
        : m_lookup(lookup), m_tvRes(tvRes), m_loopCount(loopCount), m_inNamespace(inNamespace)
    {
        m_schema = lookup.GetSchemaNode();
        m_namespaced = !TargetNamespace(m_schema).isEmpty();
        m_qualified = GetAttributeValue(m_schema ? m_schema.Tag() : QString(), QStringLiteral("elementFormDefault")) ==
                      QLatin1String("qualified");
    }

    // Notes the sample element of the declaration as one of the target
    // namespace: a global one, or a local one qualified by its form or the
    // schema's elementFormDefault.
    void NoteNamespace(TreeNode declaration, const QString& sampleKey)
    {
        if (!m_namespaced)
            return;
        const QString form = GetAttributeValue(declaration.Tag(), QStringLiteral("form"));
        if (declaration.Parent() == m_schema || form == QLatin1String("qualified") || (form.isEmpty() && m_qualified))
            m_inNamespace.insert(sampleKey);
    }

    // Expands `node` and its following siblings under the sample node keyed
    // `parentKey`, stopping at a node already twice in the key path.
    void TreeNodesToTree(TreeNode node, const QString& parentKey, KeyPath& path)
    {
        try {
            for (; node; node = node.Next()) {
                if (path.Occurrences(node) >= 2)
                    return;
                TreeNodeToTree(node, parentKey, path);
            }
        } catch (...) {
            ReportCurrentError(QStringLiteral("frmSXMLEdit@TreeNodesToTree"));
        }
    }

    void TreeNodeToTree(TreeNode node, const QString& parentKey, KeyPath& path)
    {
        if (++m_loopCount > kLoopLimit)
            return;
        try {
            if (!node || path.Occurrences(node) >= 2)
                return;
            const QString local = LocalPart(node.Text());
            if (local == QStringLiteral("element") || local == QStringLiteral("group"))
                Declaration(node, local, parentKey, path);
            else if (local == QStringLiteral("complexType") || local == QStringLiteral("sequence") ||
                     local == QStringLiteral("all") || local == QStringLiteral("complexContent") ||
                     local == QStringLiteral("simpleContent") || local == QStringLiteral("restriction"))
                TreeNodesToTree(node.Child(), parentKey, path);
            else if (local == QStringLiteral("choice"))
                Choice(node, parentKey, path);
            else if (local == QStringLiteral("extension"))
                Extension(node, parentKey, path);
        } catch (...) {
            ReportCurrentError(QStringLiteral("frmSXMLEdit@TreeNodeToTree"));
        }
    }

    // Expands a type's (or base's) children under `parentKey` with the type
    // on the key path; when the type is on it already, the path keeps it
    // once more and nothing is expanded. False in that case.
    bool ExpandType(TreeNode type, const QString& parentKey, KeyPath& path)
    {
        if (path.Occurrences(type) >= 1) {
            path.Push(type);
            return false;
        }
        const std::size_t kept = path.Size();
        path.Push(type);
        TreeNodesToTree(type.Child(), parentKey, path);
        path.TruncateTo(kept);
        return true;
    }

private:
    void Declaration(TreeNode node, const QString& local, const QString& parentKey, KeyPath& path)
    {
        const QString tag = node.Tag();
        const QString name = GetAttributeValue(tag, kName);
        if (name.isEmpty()) {
            const QString ref = GetAttributeValue(tag, kRef);
            if (!ref.isEmpty())
                Reference(node, local, ref, parentKey, path);
            else
                Nameless(node, GetAttributeValue(tag, kType), parentKey, path);
            return;
        }
        if (local == QStringLiteral("group")) {
            // A group definition reached through a reference: its content in place.
            TreeNodesToTree(node.Child(), parentKey, path);
            return;
        }

        // An element.
        const TreeNode first = m_tvRes.Find(node.Key());
        const QString ownKey = OccurrenceKey(node, first);
        TreeNode added;
        if (const TreeNode parent = m_tvRes.Find(parentKey)) {
            const QString image = node.Image();
            added = m_tvRes.Add(parent, tvwChild, ownKey, name, image, QStringLiteral("open") + image);
            added.SetTag(GetRealXMLNodeAttributesString(m_lookup, node));
            NoteNamespace(node, ownKey);
        }

        // A sample is made only for a node that was added: an ID handed out
        // is one the document holds.
        const QString type = GetAttributeValue(tag, kType);
        if (!type.isEmpty()) {
            if (const TreeNode complexType = m_lookup.GetRefTypeNode(type)) {
                ExpandType(complexType, ownKey, path);
                return;
            }
            TreeNode link = first;
            if (added)
                AddSampleText(added, GetSampleData(m_lookup, LocalPart(type), link), link);
            return;
        }
        TreeNode link = first;
        if (added)
            AddSampleText(added, GetSimpleTypeSample(m_lookup, node, link), link);
        if (node.Children() > 0)
            TreeNodesToTree(node.Child(), ownKey, path);
    }

    // The key of a node for the declaration: the declaration's own for its
    // first node, a key of its own for a later one (`first` is the first
    // node, nothing when there is none yet). A declaration is met again
    // wherever a named type or a reference brings it in once more: two
    // elements of one type, a declaration that holds a copy of itself.
    static QString OccurrenceKey(TreeNode declaration, TreeNode first)
    {
        return first ? declaration.Key() + QLatin1Char('=') + NewNodeKey(NODE_ELEMENT) : declaration.Key();
    }

    // A sample text under the element's node, keyed after the link (the
    // facet that gave the value, or the declaration's first node).
    void AddSampleText(TreeNode element, const QString& sample, TreeNode link)
    {
        if (sample.isEmpty() || !element)
            return;
        const QString key = link ? link.Key() + QLatin1Char('=') + NewNodeKey(NODE_TEXT) : NewNodeKey(NODE_TEXT);
        TreeNode text = m_tvRes.Add(element, tvwChild, key, kText, kTextImage, kOpenTextImage);
        text.SetTag(sample);
    }

    void Reference(TreeNode node, const QString& local, const QString& ref, const QString& parentKey,
                   KeyPath& path)
    {
        const TreeNode target =
            m_lookup.GetRefNode(ref, local == QStringLiteral("group") ? QStringLiteral("group") : QStringLiteral("element"));
        if (!target) {
            // Walked under its own key, which names no sample node: the calls
            // count, nothing is added.
            TreeNodesToTree(node.Child(), node.Key(), path);
            return;
        }
        if (path.Occurrences(target) >= 1) {
            path.Push(target);
            return;
        }
        const std::size_t kept = path.Size();
        path.Push(target);
        TreeNodeToTree(target, parentKey, path);
        path.TruncateTo(kept);
    }

    // An element or group with neither name nor ref.
    void Nameless(TreeNode node, const QString& type, const QString& parentKey, KeyPath& path)
    {
        if (!type.isEmpty()) {
            // The type's content goes under the construct's own key, which
            // names no sample node.
            if (const TreeNode complexType = m_lookup.GetRefTypeNode(type))
                ExpandType(complexType, node.Key(), path);
            return;
        }
        // Its first node carries its key, a later one a key of its own, as
        // a named element's.
        const QString ownKey = OccurrenceKey(node, m_tvRes.Find(node.Key()));
        if (const TreeNode parent = m_tvRes.Find(parentKey)) {
            try {
                const QString image = node.Image();
                TreeNode added = m_tvRes.Add(parent, tvwChild, ownKey, node.Text(), image, QStringLiteral("open") + image);
                added.SetTag(GetRealXMLNodeAttributesString(m_lookup, node));
            } catch (...) {
                ReportCurrentError(QStringLiteral("frmSXMLEdit@TreeNodeToTree"));
            }
        }
        TreeNodesToTree(node.Child(), ownKey, path);
    }

    // One alternative: the first element, else the first group, else the
    // first sequence, else the first choice; with none of them every child.
    void Choice(TreeNode node, const QString& parentKey, KeyPath& path)
    {
        if (node.Children() == 0)
            return;
        for (const char* kind : {"element", "group", "sequence", "choice"}) {
            for (TreeNode c = node.Child(); c; c = c.Next()) {
                if (LocalPart(c.Text()) == QLatin1String(kind)) {
                    TreeNodeToTree(c, parentKey, path);
                    return;
                }
            }
        }
        TreeNodesToTree(node.Child(), parentKey, path);
    }

    void Extension(TreeNode node, const QString& parentKey, KeyPath& path)
    {
        const QString base = GetAttributeValue(node.Tag(), QStringLiteral("base"));
        if (const TreeNode baseType = base.isEmpty() ? TreeNode() : m_lookup.GetRefTypeNode(base))
            if (!ExpandType(baseType, parentKey, path))
                return;
        if (node.Children() > 0)
            TreeNodesToTree(node.Child(), parentKey, path);
    }

    const SchemaLookup& m_lookup;
    TreeStore& m_tvRes;
    int32_t& m_loopCount;
    QSet<QString>& m_inNamespace;
    TreeNode m_schema;
    bool m_namespaced = false;
    bool m_qualified = false;
};

// The view takes the rebuilt tree as one reset.
class UpdateBatch {
public:
    explicit UpdateBatch(TreeStore& tree) : m_tree(tree) { m_tree.BeginUpdate(); }
    ~UpdateBatch() { m_tree.EndUpdate(); }

private:
    TreeStore& m_tree;
};

// The prefix the sample binds to the target namespace when only its
// qualified elements carry it: the schema's own for it, else "tns".
QString PrefixOfTargetNamespace(TreeNode schema, const QString& targetNamespace)
{
    const QString tag = schema.Tag();
    for (const AttributePairPlace& pair : ReadAttributePairPlaces(tag)) {
        const QStringView name = pair.Name(tag);
        if (name.startsWith(QLatin1String("xmlns:")) && name.size() > 6 && name.mid(6) != QLatin1String("xsi") &&
            pair.Value(tag) == targetNamespace)
            return name.mid(6).toString();
    }
    return QStringLiteral("tns");
}

// The sample written as a document of its own. With a target namespace the
// root declares it: as the default namespace where the schema's local
// elements are qualified (elementFormDefault), an element out of it (declared
// form="unqualified") and one back in declaring that again; otherwise bound
// to a prefix that the elements in it carry. Which elements are in it the
// build noted (`inNamespace`, by sample key): the tree shown may be older
// than the main tree.
QString SampleDocumentText(const TreeStore& tvRes, TreeNode schema, const QSet<QString>& inNamespace)
{
    const TreeNode root = tvRes.Root();
    const QString targetNamespace = TargetNamespace(schema);
    if (!root || targetNamespace.isEmpty())
        return GetTreeNodesXML(root, QStringLiteral("\t"));
    const bool qualified =
        GetAttributeValue(schema.Tag(), QStringLiteral("elementFormDefault")) == QLatin1String("qualified");
    const QString prefix = qualified ? QString() : PrefixOfTargetNamespace(schema, targetNamespace);
    const QString declared = (qualified ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix) +
                             QStringLiteral("=\"") + targetNamespace + QStringLiteral("\" ");

    TreeStore document;
    // Each sample node with its copy's parent and whether the default
    // namespace there is the target namespace.
    struct Step {
        TreeNode sample;
        TreeNode parent;
        bool defaultIsTarget;
    };
    std::vector<Step> steps{{root, TreeNode(), false}};
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        const TreeNode sample = step.sample;
        QString text = sample.Text();
        QString tag = sample.Tag();
        bool defaultIsTarget = step.defaultIsTarget;
        if (GetKeyType(sample) == NODE_ELEMENT) {
            const bool in = sample == root || inNamespace.contains(sample.Key());
            if (!qualified) {
                if (in)
                    text = prefix + QLatin1Char(':') + text;
                if (sample == root)
                    tag = declared + tag;
            } else if (in != defaultIsTarget) {
                tag = (in ? declared : QStringLiteral("xmlns=\"\" ")) + tag;
                defaultIsTarget = in;
            }
        }
        TreeNode copy = document.Add(step.parent, step.parent ? tvwChild : tvwLast, sample.Key(), text,
                                     sample.Image(), sample.SelectedImage());
        copy.SetTag(tag);
        // Children in order: the last pushed first.
        for (TreeNode child = sample.LastChild(); child; child = child.Previous())
            steps.push_back({child, copy, defaultIsTarget});
    }
    return GetTreeNodesXML(document.Root(), QStringLiteral("\t"));
}

}  // namespace

TreeNode CompactView::MarkedRootElement() const
{
    const TreeNode schema = SchemaLookup(m_form.tvXML, m_form.Tag).GetSchemaNode();
    for (TreeNode c = schema ? schema.Child() : TreeNode(); c; c = c.Next()) {
        const QString image = c.Image();
        if ((image == kRootImage || image == kOpenRootImage) && !GetAttributeValue(c.Tag(), kName).isEmpty())
            return c;
    }
    return {};
}

TreeNode CompactView::GetRootElementNode(bool readAgain)
{
    try {
        for (int retry = 0;; retry = 1) {
            const TreeNode schema = SchemaLookup(m_form.tvXML, m_form.Tag).GetSchemaNode();
            if (!schema || schema.Children() == 0)
                return {};
            if (const TreeNode root = MarkedRootElement())
                return root;
            if (retry != 0)
                break;
            if (!readAgain)
                return {};
            // The marks the loader made are renewed for the tree as it is.
            RenewRootElementMarks(m_form.tvXML);
        }
        MsgBox(QStringLiteral("This schema does not have root element."));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@GetRootElementNode"));
    }
    return {};
}

void CompactView::TreeToCompactTree(bool readAgain)
{
    // However the build ends, the sample is what the main tree gives now
    // (the search for the root element may read the document again).
    struct Stamp {
        CompactView& view;
        ~Stamp() { view.m_sampleBuiltAt = view.m_form.tvXML.ChangeVersion(); }
    } stamp{*this};
    try {
        if (m_form.tvXML.Count() == 0)
            return;
        tvRes.Clear();
        if (const TreeNode root = GetRootElementNode(readAgain))
            BuildSampleTree(root, tvRes, miLoopCount, m_sampleInNamespace);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@TreeToCompactTree"));
    }
}

void CompactView::BuildSampleTree(TreeNode root, TreeStore& into, int32_t& loopCount, QSet<QString>& inNamespace)
{
    try {
        into.Clear();
        const SchemaLookup lookup(m_form.tvXML, m_form.Tag, true);
        const QString rootTag = root.Tag();
        const QString name = GetAttributeValue(rootTag, kName);
        const QString path = m_form.Tag;
        const TreeNode schema = lookup.GetSchemaNode();
        const QString targetNamespace = schema ? GetAttributeValue(schema.Tag(), QStringLiteral("targetNamespace")) : QString();
        if (name.isEmpty()) {
            // No sample root: nothing below it could be added either.
            MsgBox(QStringLiteral("System error! frmSXMLEdit.TreeToCompactView!"));
            return;
        }

        UpdateBatch batch(into);
        const QString rootKey = root.Key();
        TreeNode sampleRoot = into.Add(TreeNode(), tvwLast, rootKey, name, kRootImage, kOpenRootImage);
        QString tag = GetRealXMLNodeAttributesString(lookup, root);
        // The location attributes: after one blank when there is a target
        // namespace, each pair already ending in a blank.
        const bool located = IsLocationName(path);
        if (!targetNamespace.isEmpty())
            tag += QLatin1Char(' ');
        if (located)
            tag += QLatin1Char(' ') + SchemaLocationAttributes(targetNamespace, path);
        sampleRoot.SetTag(tag);

        KeyPath keyPath;
        loopCount = 0;
        inNamespace.clear();
        Builder builder(lookup, into, loopCount, inNamespace);
        builder.NoteNamespace(root, rootKey);
        const QString type = GetAttributeValue(rootTag, kType);
        if (const TreeNode complexType = type.isEmpty() ? TreeNode() : lookup.GetRefTypeNode(type))
            builder.TreeNodesToTree(complexType.Child(), rootKey, keyPath);
        builder.TreeNodesToTree(root.Child(), rootKey, keyPath);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@TreeToCompactTree"));
    }
}

void CompactView::GenXMLBySchema()
{
    try {
        // Cancelled, it makes no window and leaves the schema as it was.
        const LongWork work;
        if (m_form.SaveXMLFile(false)) {
            DocWindow* window = &m_form;
            OpenFile(m_form.Tag, window);
        }
        // The compact view on screen shows its tree as it is.
        if (m_form.SelectedTabKey() != TabKey::kCompact)
            TreeToCompactTree();
        if (tvRes.Count() == 0)
            return;
        const QString text =
            SampleDocumentText(tvRes, SchemaLookup(m_form.tvXML, m_form.Tag).GetSchemaNode(), m_sampleInNamespace);
        if (text.isEmpty()) {
            MsgBox(QStringLiteral("XML is empty!"));
            return;
        }
        frmMDIMain::Current().NewXMLFile(text, QString());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@GenXMLBySchema"));
    }
}
