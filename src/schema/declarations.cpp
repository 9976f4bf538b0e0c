/*
 * Finds declarations in the tree of a schema document, and the references that name them.
 * SchemaLookup starts from the schema node below the root key: global names are looked up among
 * that node's direct children, while the search by attribute value walks the whole subtree. These
 * lookups drop prefixes and compare local names only. The free functions further down also resolve
 * a prefix through the xmlns attributes of a node and its ancestors, so that a rename touches only
 * names in the target namespace. The tree is only read here: a rename is returned as a new
 * attribute value for the caller to store.
 */
#include "schema/declarations.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "platform/text.h"

namespace {

const QString kName = QStringLiteral("name");

QString LocalName(TreeNode node)
{
    QString prefix;
    return GetPureName(node.Text(), prefix);
}

// The null character cannot occur in an XML name, so two different pairs never share a key, as
// "ab" with "c" and "a" with "bc" would if simply joined.
QString IndexKey(const QString& construct, const QString& name) { return construct + QChar(0) + name; }

}  // namespace

SchemaLookup::SchemaLookup(const TreeStore& tree, const QString& rootKey, bool indexed)
    : m_tree(tree), m_rootKey(rootKey), m_indexed(indexed)
{
}

TreeNode SchemaLookup::GetSchemaNode() const
{
    try {
        // Once the index exists its schema node is the answer, even when it is empty. An indexed
        // lookup therefore does not notice a schema node added or replaced later.
        if (m_indexMade)
            return m_schema;
        const TreeNode root = m_tree.Item(m_rootKey);
        for (TreeNode child = root.Child(); child; child = child.Next())
            if (LocalName(child) == QStringLiteral("schema"))
                return child;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@GetSchemaNode"));
    }
    return {};
}

TreeNode SchemaLookup::FindGlobal(const QString& localName, const QString& construct) const
{
    // The index is built at the first search, not in the constructor, and is not rebuilt. An
    // indexed lookup suits a stretch of work during which the global declarations stay as they
    // are.
    if (m_indexed && !m_indexMade) {
        m_schema = GetSchemaNode();
        for (TreeNode child = m_schema ? m_schema.Child() : TreeNode(); child; child = child.Next()) {
            const QString key = IndexKey(LocalName(child), GetAttributeValue(child.Tag(), kName));
            // The first of two declarations with the same construct and name is kept, which is
            // also the one the unindexed walk below returns.
            if (!m_globals.contains(key))
                m_globals.insert(key, child);
        }
        // Set last, because GetSchemaNode answers from m_schema as soon as this is true. If the
        // loop throws, the flag stays false and the next search builds the index again.
        m_indexMade = true;
    }
    if (m_indexMade)
        return m_globals.value(IndexKey(construct, localName));
    const TreeNode schema = GetSchemaNode();
    for (TreeNode child = schema ? schema.Child() : TreeNode(); child; child = child.Next())
        if (LocalName(child) == construct && GetAttributeValue(child.Tag(), kName) == localName)
            return child;
    return {};
}

// The prefix is dropped, so "a:T" and "b:T" find the same declaration. A caller to whom the
// namespace matters has to check it with NamesTargetNamespace first.
TreeNode SchemaLookup::GetRefNode(const QString& name, const QString& construct) const
{
    try {
        QString prefix;
        return FindGlobal(GetPureName(name, prefix), construct);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@GetRefNode"));
    }
    return {};
}

// A global attribute wins over a complex type of the same name; the type is looked for only when
// there is no such attribute.
TreeNode SchemaLookup::GetRefAttrNode(const QString& name) const
{
    if (TreeNode attribute = GetRefNode(name, QStringLiteral("attribute")))
        return attribute;
    return GetRefNode(name, QStringLiteral("complexType"));
}

TreeNode SchemaLookup::GetRefAttrGroupNode(const QString& name) const
{
    return GetRefNode(name, QStringLiteral("attributeGroup"));
}

TreeNode SchemaLookup::GetRefTypeNode(const QString& name) const { return GetRefNode(name, QStringLiteral("complexType")); }

TreeNode SchemaLookup::GetRefSimpleTypeNode(const QString& name) const
{
    return GetRefNode(name, QStringLiteral("simpleType"));
}

// Depth first in document order: a child is tested before its own children, and those before its
// next sibling, so the first match in the document is returned. The parent itself is not tested.
TreeNode SchemaLookup::SearchBelow(TreeNode parent, const QString& value, const QString& construct,
                                   const QString& attrName) const
{
    for (TreeNode child = parent.Child(); child; child = child.Next()) {
        // A step that fails is passed over; the walk goes on.
        try {
            // A value the string does not hold cannot be read from it.
            if (HasLocalName(child, construct) && (value.isEmpty() || child.TagView().contains(value))
                && GetAttributeValue(child.Tag(), attrName) == value)
                return child;
            if (child.Children() > 0)
                if (TreeNode hit = SearchBelow(child, value, construct, attrName))
                    return hit;
        } catch (...) {
            ReportCurrentError(QStringLiteral("frmSXMLEdit@GetAnyNodeByNNameAttrNameAttrValue"));
        }
    }
    return {};
}

TreeNode SchemaLookup::GetAnyNodeByNNameAttrNameAttrValue(TreeNode start, const QString& value,
                                                          const QString& construct, const QString& attrName) const
{
    try {
        // Without a start node the search covers the whole schema, local declarations included.
        if (!start)
            start = GetSchemaNode();
        if (!start || start.Children() == 0)
            return {};
        QString prefix;
        return SearchBelow(start, GetPureName(value, prefix), construct, attrName);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@GetAnyNodeByNNameAttrNameAttrValue"));
    }
    return {};
}

bool HasLocalName(TreeNode node, QStringView local)
{
    const QString text = node.Text();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return (colon >= 0 ? QStringView(text).mid(colon + 1) : QStringView(text)) == local;
}

// Tells whether the key stands at least twice in a list separated by semicolons. An occurrence
// counts only when a semicolon or the end of the list follows: "K1" in "K1;K12;K1" matches at 0
// and 7, while the one at 3 is followed by "2" and is passed over, so the result is true.
bool HaveTwoAppears(const QString& keySeq, const QString& key)
{
    if (keySeq.isEmpty() || key.isEmpty())
        return false;
    int count = 0;
    for (qsizetype at = keySeq.indexOf(key); at >= 0; at = keySeq.indexOf(key, at + 1)) {
        const qsizetype end = at + key.size();
        if (end == keySeq.size() || keySeq.at(end) == QLatin1Char(';'))
            if (++count >= 2)
                return true;
    }
    return false;
}

// A sample key is the declaration's key, optionally followed by "=" and more: "K5=2" gives "K5",
// and a key without "=" is returned whole. A blank key gives an empty string.
QString GetRealKey(const QString& key)
{
    if (Trim(key).isEmpty())
        return QString();
    const qsizetype eq = key.indexOf(QLatin1Char('='));
    return eq < 0 ? key : key.left(eq);
}

TreeNode SampleDeclaration(const TreeStore& tvXML, TreeNode sample)
{
    if (!sample)
        return {};
    const TreeNode node = tvXML.Find(GetRealKey(sample.Key()));
    // Nodes other than text stand for whatever their key leads to. A text node has a declaration
    // only when its key leads to one of the facets below; otherwise the result is empty.
    if (!node || GetKeyType(sample) != NODE_TEXT)
        return node;
    // The facets whose value a sample text can be made from.
    static const QStringList facets = {
        QStringLiteral("pattern"),      QStringLiteral("enumeration"),  QStringLiteral("minInclusive"),
        QStringLiteral("minExclusive"), QStringLiteral("maxExclusive"), QStringLiteral("maxInclusive"),
        QStringLiteral("length"),       QStringLiteral("minLength"),    QStringLiteral("maxLength"),
        QStringLiteral("fractionDigits"), QStringLiteral("totalDigits")};
    for (const QString& facet : facets)
        if (HasLocalName(node, facet))
            return node;
    return {};
}

QString TargetNamespace(TreeNode schema)
{
    return schema ? GetAttributeValue(schema.Tag(), QStringLiteral("targetNamespace")) : QString();
}

namespace {

// The namespace bound to the prefix ("" the default namespace) on the node or
// its nearest ancestor that declares it; false when none does.
bool BoundNamespace(TreeNode node, QStringView prefix, QString& uri)
{
    // XML binds this prefix by definition, so it needs no xmlns attribute on any node.
    if (prefix == QLatin1String("xml")) {
        uri = QStringLiteral("http://www.w3.org/XML/1998/namespace");
        return true;
    }
    // Walking from the node outwards lets an inner declaration hide an outer one of the same
    // prefix.
    for (; node; node = node.Parent()) {
        const QString tag = node.Tag();
        for (const AttributePairPlace& pair : ReadAttributePairPlaces(tag)) {
            const QStringView name = pair.Name(tag);
            // The 6 is the length of "xmlns:". For the prefix "xs" the name must have 8
            // characters, "xmlns:xs"; the size test keeps "xmlns:xsd" from matching.
            const bool match = prefix.isEmpty()
                                   ? name == QLatin1String("xmlns")
                                   : name.size() == prefix.size() + 6 && name.startsWith(QLatin1String("xmlns:")) &&
                                         name.mid(6) == prefix;
            if (match) {
                // An empty value also ends the search, so xmlns="" cancels a default namespace
                // declared further out.
                uri = pair.Value(tag).toString();
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool NamesTargetNamespace(TreeNode node, QStringView qname, const QString& targetNamespace)
{
    const qsizetype colon = qname.indexOf(QLatin1Char(':'));
    QString uri;
    // A name without a prefix is accepted when no default namespace is in force, whatever the
    // target namespace is; otherwise the default must equal the target. A prefixed name is
    // stricter: its prefix must be bound, and bound to the target.
    if (colon < 0)
        return !BoundNamespace(node, QStringView(), uri) || uri.isEmpty() || uri == targetNamespace;
    return BoundNamespace(node, qname.left(colon), uri) && uri == targetNamespace;
}

namespace {

// Each name of a value that may be a list of names: the runs between blanks.
// A tab or line break is stored as a character reference, which no name can
// hold: it separates names too. `f` is given each name's start and length.
template <typename F>
void ForEachName(QStringView value, F&& f)
{
    qsizetype start = -1;
    bool inReference = false;
    // The loop runs one step past the end, where a made-up blank closes a name that reaches the
    // end of the value.
    for (qsizetype i = 0; i <= value.size(); ++i) {
        const QChar c = i < value.size() ? value.at(i) : QChar(u' ');
        // Taken before inReference changes, so the closing semicolon still counts as part of the
        // reference. In "a&#10;b" the names are found at 0 and 6, each of length 1.
        bool separator = inReference || c == QLatin1Char(' ') || c == QLatin1Char('&');
        if (c == QLatin1Char('&'))
            inReference = true;
        else if (inReference && c == QLatin1Char(';'))
            inReference = false;
        if (separator && start >= 0) {
            f(start, i - start);
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
}

bool NamesIt(TreeNode node, QStringView name, const QString& localName, const QString& targetNamespace)
{
    // The local parts are compared first, which spares the walk up the ancestors for names that
    // differ anyway.
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return (colon < 0 ? name : name.mid(colon + 1)) == localName && NamesTargetNamespace(node, name, targetNamespace);
}

// The constructs whose attribute refers to a global declaration of the
// construct, in its symbol space.
struct ReferenceKind {
    QString construct;
    QString attribute;
};

std::vector<ReferenceKind> ReferenceKinds(const QString& construct)
{
    const auto k = [](const char* c, const char* a) { return ReferenceKind{QString::fromLatin1(c), QString::fromLatin1(a)}; };
    if (construct == QLatin1String("element"))
        return {k("element", "ref"), k("element", "substitutionGroup")};
    if (construct == QLatin1String("attribute"))
        return {k("attribute", "ref")};
    // Complex and simple types share one symbol space, so a reference does not show which kind it
    // names, and both are searched for in the same places.
    if (construct == QLatin1String("complexType") || construct == QLatin1String("simpleType"))
        return {k("element", "type"),   k("attribute", "type"), k("restriction", "base"),
                k("extension", "base"), k("list", "itemType"),  k("union", "memberTypes")};
    if (construct == QLatin1String("group"))
        return {k("group", "ref")};
    if (construct == QLatin1String("attributeGroup"))
        return {k("attributeGroup", "ref")};
    // Any other construct has no references to look for; FindDeclarationAndReferences then finds
    // its declaration alone.
    return {};
}

}  // namespace

QString ReferenceRenamed(TreeNode node, QStringView value, const QString& localName, const QString& newName,
                         const QString& targetNamespace)
{
    QString renamed;
    // The end of the last name replaced, and so the start of the text still to be copied. Zero at
    // the end means that nothing matched, since a replaced name ends at 1 or later.
    qsizetype copied = 0;
    ForEachName(value, [&](qsizetype start, qsizetype length) {
        const QStringView name = value.mid(start, length);
        // A list can mix names that match with names that do not. Renaming "Old" to "New" in
        // "t:Old xs:string" copies "t:", adds "New", sets copied to 5 and finally appends "
        // xs:string".
        if (!NamesIt(node, name, localName, targetNamespace))
            return;
        // The prefix stays; the local part is the new name.
        const qsizetype local = start + name.indexOf(QLatin1Char(':')) + 1;
        renamed += value.mid(copied, local - copied);
        renamed += newName;
        copied = start + length;
    });
    if (copied == 0)
        return value.toString();
    renamed += value.mid(copied);
    return renamed;
}

DeclarationAndReferences FindDeclarationAndReferences(TreeNode schema, const QString& construct,
                                                      const QString& localName)
{
    DeclarationAndReferences found;
    if (!schema || localName.isEmpty())
        return found;
    const std::vector<ReferenceKind> kinds = ReferenceKinds(construct);
    const QString targetNamespace = TargetNamespace(schema);
    TreeNode node = schema.Child();
    while (node) {
        // A value the string does not hold cannot be read from it.
        if (node.TagView().contains(localName)) {
            const QString tag = node.Tag();
            // The first match in document order is kept, whether it is global or local. The walk
            // goes on afterwards, because references can stand before or after the declaration.
            if (!found.declaration && HasLocalName(node, construct) && GetAttributeValue(tag, kName) == localName)
                found.declaration = node;
            for (const ReferenceKind& kind : kinds) {
                if (!HasLocalName(node, kind.construct))
                    continue;
                for (const AttributePairPlace& pair : ReadAttributePairPlaces(tag)) {
                    if (pair.Name(tag) != kind.attribute)
                        continue;
                    // An attribute that lists the name twice is still recorded once;
                    // ReferenceRenamed then replaces each occurrence in its value.
                    bool refers = false;
                    ForEachName(pair.Value(tag), [&](qsizetype start, qsizetype length) {
                        refers = refers || NamesIt(node, pair.Value(tag).mid(start, length), localName, targetNamespace);
                    });
                    if (refers)
                        found.references.push_back({node, kind.attribute});
                }
            }
        }
        // Pre-order: down, else along, else up to the next sibling of an ancestor.
        if (TreeNode child = node.Child()) {
            node = child;
            continue;
        }
        // Climbs until a node has a next sibling. Stopping at the schema node keeps the walk from
        // running on into what follows the schema in the tree.
        while (node && node != schema && !node.Next())
            node = node.Parent();
        node = node && node != schema ? node.Next() : TreeNode();
    }
    return found;
}

// Gives the places that use a global element declaration through "ref". The result is empty for a
// local declaration, for one without a name and for anything other than an element.
std::vector<TreeNode> ElementReferencesTo(TreeNode schema, TreeNode declaration)
{
    std::vector<TreeNode> out;
    const QString element = QStringLiteral("element");
    if (!schema || !declaration || declaration.Parent() != schema || !HasLocalName(declaration, element))
        return out;
    const QString name = GetAttributeValue(declaration.Tag(), kName);
    if (name.isEmpty())
        return out;
    // With a second global element of the same name, a reference cannot be assigned to one of
    // them, so none is returned.
    for (TreeNode global = schema.Child(); global; global = global.Next())
        if (global != declaration && HasLocalName(global, element) && GetAttributeValue(global.Tag(), kName) == name)
            return out;
    const DeclarationAndReferences found = FindDeclarationAndReferences(schema, element, name);
    for (const DeclarationReference& reference : found.references) {
        // A substitutionGroup names the element as head of a group and does not put it into a
        // content, so it is left out.
        if (reference.attribute != QLatin1String("ref"))
            continue;
        // References within the declaration itself, as in an element that contains itself, are not
        // returned. The climb starts at the reference and ends at the schema node.
        bool inside = false;
        for (TreeNode a = reference.node; a && a != schema && !inside; a = a.Parent())
            inside = a == declaration;
        if (!inside)
            out.push_back(reference.node);
    }
    return out;
}
