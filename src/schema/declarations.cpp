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

QString IndexKey(const QString& construct, const QString& name) { return construct + QChar(0) + name; }

}  // namespace

SchemaLookup::SchemaLookup(const TreeStore& tree, const QString& rootKey, bool indexed)
    : m_tree(tree), m_rootKey(rootKey), m_indexed(indexed)
{
}

TreeNode SchemaLookup::GetSchemaNode() const
{
    try {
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
    if (m_indexed && !m_indexMade) {
        m_schema = GetSchemaNode();
        for (TreeNode child = m_schema ? m_schema.Child() : TreeNode(); child; child = child.Next()) {
            const QString key = IndexKey(LocalName(child), GetAttributeValue(child.Tag(), kName));
            if (!m_globals.contains(key))
                m_globals.insert(key, child);
        }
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

QString GetRealKey(const QString& key)
{
    if (Trim(key).isEmpty())
        return QString();
    const qsizetype eq = key.indexOf(QLatin1Char('='));
    return eq < 0 ? key : key.left(eq);
}
