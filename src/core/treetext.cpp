#include "core/treetext.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "platform/xmldom.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Character data stands inline: no line break or indent is added around it.
bool IsInline(int type) { return type == NODE_TEXT || type == NODE_CDATA_SECTION || type == NODE_ENTITY_REFERENCE; }

bool IsInlineNode(TreeNode node) { return node && IsInline(GetKeyType(node)); }

void AppendIndent(QString& out, const QString& indent, int level)
{
    for (int i = 1; i < level; ++i)
        out += indent;
}

// Appends the pieces in turn, with no whole string built in between.
template <typename... Pieces>
void Append(QString& out, const Pieces&... pieces)
{
    (out.append(pieces), ...);
}

void RemoveTrailingBlanks(QString& out, qsizetype from)
{
    qsizetype n = out.size();
    while (n > from && out[n - 1] == QLatin1Char(' '))
        --n;
    out.truncate(n);
}

// Whether white space is content inside an element with this attribute
// string, given what its parent says: xml:space="preserve" keeps it for the
// element and its descendants, "default" lets it go again. (Values are
// escaped, so `xml:space="` starts a pair wherever it stands.)
bool PreservesSpace(const QString& attributes, bool inherited)
{
    static const QString pair = QStringLiteral("xml:space=\"");
    qsizetype at = attributes.startsWith(pair) ? 0 : attributes.indexOf(QLatin1Char(' ') + pair);
    if (at < 0)
        return inherited;
    at = attributes.indexOf(pair, at) + pair.size();
    const QStringView value = QStringView(attributes).mid(at);
    if (value.startsWith(QLatin1String("preserve\"")))
        return true;
    if (value.startsWith(QLatin1String("default\"")))
        return false;
    return inherited;
}

// What the ancestors of a node say about white space.
bool PreservedAbove(TreeNode node)
{
    QList<TreeNode> ancestors;
    for (TreeNode p = node.Parent(); p; p = p.Parent())
        ancestors.prepend(p);
    bool preserve = false;
    for (const TreeNode& a : ancestors)
        if (GetKeyType(a) == NODE_ELEMENT)
            preserve = PreservesSpace(a.Tag(), preserve);
    return preserve;
}

// Appends the text of `node` (at `level`) and its subtree to `out`. Where
// white space is content (`preserve`, from the parent), no line break or
// indent is added around the node, nor inside it.
void WriteNode(QString& out, TreeNode node, const QString& indent, int level, bool preserve)
{
    int type = 0;
    try {
        type = GetKeyType(node);
        switch (type) {
        case NODE_COMMENT:
            Append(out, QLatin1String("<!--"), node.Tag(), QLatin1String("-->"));
            break;
        case NODE_PROCESSING_INSTRUCTION:
            Append(out, QLatin1String("<?"), node.Text(), QLatin1Char(' '), node.Tag(), QLatin1String("?>"));
            break;
        case NODE_TEXT:
            out += node.Tag();
            break;
        case NODE_CDATA_SECTION:
            Append(out, QLatin1String("<![CDATA["), node.Tag(), QLatin1String("]]>"));
            break;
        case NODE_ENTITY_REFERENCE:
            Append(out, QLatin1Char('&'), node.Text(), QLatin1Char(';'));
            break;
        case NODE_DOCUMENT_TYPE: {
            const QString declaration = node.Tag();
            Append(out, QLatin1String("<!DOCTYPE "), declaration.isEmpty() ? node.Text() : declaration,
                   QLatin1Char('>'));
            break;
        }
        case NODE_ELEMENT: {
            const QString name = node.Text();
            if (!preserve && !IsInlineNode(node.Previous()))
                AppendIndent(out, indent, level);
            const qsizetype startOfTag = out.size();
            const QString attributes = node.Tag();
            Append(out, QLatin1Char('<'), name, QLatin1Char(' '), attributes);
            RemoveTrailingBlanks(out, startOfTag);
            const TreeNode first = node.Child();
            if (!first) {
                Append(out, QLatin1String("></"), name, QLatin1Char('>'));
                break;
            }
            const bool inside = PreservesSpace(attributes, preserve);
            out += QLatin1Char('>');
            if (!inside && !IsInlineNode(first))
                out += kCrLf;
            for (TreeNode c = first; c; c = c.Next())
                WriteNode(out, c, indent, level + 1, inside);
            if (!inside && !IsInlineNode(node.LastChild())) {
                out += kCrLf;
                AppendIndent(out, indent, level);
            }
            Append(out, QLatin1String("</"), name, QLatin1Char('>'));
            break;
        }
        case 0:  // the top node: its children only, nothing between them
            for (TreeNode c = node.Child(); c; c = c.Next())
                WriteNode(out, c, indent, level, false);
            break;
        default:
            break;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetTreeNodesXML"));
    }
    try {
        if (!preserve && !IsInline(type)) {
            const TreeNode next = node.Next();
            if (next && !IsInlineNode(next))
                out += kCrLf;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetTreeNodesXML"));
    }
}

}  // namespace

int16_t GetNodeLevel(TreeNode node)
{
    int16_t level = 0;
    try {
        if (!node)
            return 0;
        level = 1;
        const TreeNode top = node.Root();
        for (TreeNode p = node.Parent(); p && p != top; p = p.Parent())
            ++level;
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetNodeLevel"));
    }
    return level;
}

QString GetTreeNodesXML(TreeNode node, const QString& indent)
{
    QString out;
    if (!node)
        return out;
    WriteNode(out, node, indent, GetNodeLevel(node), GetKeyType(node) != 0 && PreservedAbove(node));
    return out;
}
