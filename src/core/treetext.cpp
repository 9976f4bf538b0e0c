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

// Appends the text of `node` (at `level`) and its subtree to `out`.
void WriteNode(QString& out, TreeNode node, const QString& indent, int level)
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
            if (!IsInlineNode(node.Previous()))
                AppendIndent(out, indent, level);
            const qsizetype startOfTag = out.size();
            Append(out, QLatin1Char('<'), name, QLatin1Char(' '), node.Tag());
            RemoveTrailingBlanks(out, startOfTag);
            const TreeNode first = node.Child();
            if (!first) {
                Append(out, QLatin1String("></"), name, QLatin1Char('>'));
                break;
            }
            out += QLatin1Char('>');
            if (!IsInlineNode(first))
                out += kCrLf;
            for (TreeNode c = first; c; c = c.Next())
                WriteNode(out, c, indent, level + 1);
            if (!IsInlineNode(node.LastChild())) {
                out += kCrLf;
                AppendIndent(out, indent, level);
            }
            Append(out, QLatin1String("</"), name, QLatin1Char('>'));
            break;
        }
        case 0:  // the top node: its children only, nothing between them
            for (TreeNode c = node.Child(); c; c = c.Next())
                WriteNode(out, c, indent, level);
            break;
        default:
            break;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetTreeNodesXML"));
    }
    try {
        if (!IsInline(type)) {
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
    WriteNode(out, node, indent, GetNodeLevel(node));
    return out;
}
