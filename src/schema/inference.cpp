#include "schema/inference.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/settings.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "platform/longwork.h"
#include "platform/text.h"
#include "platform/textcodec.h"
#include "platform/xmldom.h"

#include <QSet>
#include <utility>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Repeated(const QString& unit, int times)
{
    return times > 0 ? unit.repeated(times) : QString();
}

// The body's writer: one element of the walk at a time, from its own stack.
class SchemaBodyWriter {
public:
    SchemaBodyWriter(QString& out, const QString& unit) : m_out(out), m_unit(unit) {}

    void Write(TreeNode top)
    {
        if (GetKeyType(top) == 0) {
            // The root: its children's outputs, as the children of an element.
            m_stack.push_back(Frame{top, top.Child(), {}, GetNodeLevel(top) - 1, true});
        } else if (GetKeyType(top) == 1 && top.Previous() && HaveSameNameNodeBefore(top)) {
            return;
        } else {
            Visit(top, GetNodeLevel(top));
        }
        qint64 visited = 0;
        while (!m_stack.empty()) {
            WorkStep(visited++);
            Frame& f = m_stack.back();
            if (!f.next) {
                const Frame done = std::move(f);
                m_stack.pop_back();
                if (!done.root)
                    CloseElement(done);
                continue;
            }
            const TreeNode child = f.next;
            f.next = child.Next();
            if (GetKeyType(child) == 1) {
                const QString name = child.Text();
                if (f.seen.contains(name))
                    continue;  // a repeat: nothing at all
                f.seen.insert(name);
            }
            Visit(child, f.level + 1);
        }
    }

private:
    struct Frame {
        TreeNode element;
        TreeNode next;            // the next child to visit
        QSet<QString> seen;       // names of the child elements declared
        int level = 0;
        bool root = false;
    };

    // A node's output, or for an element with element content the start of
    // it (its children and end follow from the stack).
    void Visit(TreeNode node, int level)
    {
        const int16_t kind = GetKeyType(node);
        switch (kind) {
        case 1: {
            const QString indent = Repeated(m_unit, level - 1);
            const QString head = indent + QStringLiteral("<xsd:element name=\"") + node.Text() + QLatin1Char('"');
            const TreeNode first = node.Child();
            if (first && GetKeyType(first) == 1) {
                m_out += head;
                m_out += QStringLiteral(">\r\n<xsd:complexType>\r\n<xsd:sequence>\r\n");
                m_stack.push_back(Frame{node, first, {}, level, false});
                return;  // the rest when its children are done
            }
            const QString tag = node.Tag();
            if (!tag.isEmpty()) {
                m_out += head;
                m_out += QStringLiteral(">\r\n");
                m_out += indent;
                m_out += QStringLiteral("\t<xsd:complexType>\r\n");
                m_out += ConvertToSchemaAttrElements(tag, indent + m_unit);
                m_out += QStringLiteral("</xsd:complexType>\r\n</xsd:element>");
            } else {
                m_out += head;
                m_out += QStringLiteral("/>");
            }
            break;
        }
        case 8:
            m_out += QStringLiteral("<!--") + node.Tag() + QStringLiteral("-->");
            break;
        case 7:
            if (node.Text() == QStringLiteral("xml"))
                m_out += QStringLiteral("<?xml ") + node.Tag() + QStringLiteral("?>");
            break;
        default:
            break;
        }
        if (kind != 3)
            LineAfter(node);
    }

    void CloseElement(const Frame& f)
    {
        const QString indent = Repeated(m_unit, f.level - 1);
        if (GetKeyType(f.element.LastChild()) != 3)
            m_out += kCrLf + indent;
        m_out += QStringLiteral("</xsd:sequence>");
        const QString tag = f.element.Tag();
        if (!tag.isEmpty()) {
            const QString lines = ConvertToSchemaAttrElements(tag, indent + m_unit);
            if (!lines.isEmpty())
                m_out += kCrLf + lines;
        }
        m_out += QStringLiteral("\r\n</xsd:complexType>\r\n</xsd:element>");
        LineAfter(f.element);
    }

    // A line break after a node that a node other than text follows.
    void LineAfter(TreeNode node)
    {
        const TreeNode next = node.Next();
        if (next && GetKeyType(next) != 3)
            m_out += kCrLf;
    }

    QString& m_out;
    const QString& m_unit;
    std::vector<Frame> m_stack;
};

// Where the copy of the document's XML declaration ends in the body (after
// its "?>"), or -1: only a declaration that opens the body is one (the tree
// writes the document's own first); "<?xml" anywhere else, inside a comment
// for one, is the comment's text.
qsizetype CopiedDeclarationEnd(const QString& body)
{
    const XmlDeclarationSpan declaration = XmlDeclarationAtStart(body);
    return declaration.Found() ? declaration.end : -1;
}

const QString kSchemaStart = QStringLiteral("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">");

}  // namespace

QString GetTreeNodesXMLAndConvertToSchemaLocal(TreeNode node, const QString& unit)
{
    QString out;
    try {
        if (!node)
            return out;
        if (const TreeStore* tree = node.Store())
            WorkStage(QStringLiteral("Inferring the schema ..."), tree->Count());
        SchemaBodyWriter(out, unit).Write(node);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit.GetTreeNodesXMLAndConvertToSchemaLocal"));
    }
    return out;
}

QString ConvertToSchemaAttrElements(const QString& attributeString, const QString& indent)
{
    QString out;
    try {
        QStringList names;
        QStringList values;
        if (GetAllAttributesNameAndValue(attributeString, names, values) == 0)
            return out;
        for (const QString& name : names) {
            if (name.startsWith(QStringLiteral("xsi")) || name.startsWith(QStringLiteral("xmlns")))
                continue;
            out += indent;
            out += QStringLiteral("<xsd:attribute name=\"") + name +
                   QStringLiteral("\" type=\"xsd:string\" use=\"required\"/>\r\n");
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit.ConvertToSchemaAttrElements"));
    }
    return out;
}

bool HaveSameNameNodeBefore(TreeNode node)
{
    try {
        if (!node || node == node.FirstSibling())
            return false;
        const QString name = node.Text();
        for (TreeNode s = node.FirstSibling(); s && s != node; s = s.Next()) {
            if (GetKeyType(s) == 1 && s.Text() == name)
                return true;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit.HaveSameNameNodeBefore"));
    }
    return false;
}

QString WrapInferredSchema(QString body)
{
    // The body is wrapped where it stands: a large one is not copied.
    if (const qsizetype end = CopiedDeclarationEnd(body); end >= 0) {
        // The document's own declaration stays first, unchanged.
        body.insert(end, kCrLf + kSchemaStart);
        return body.append(kCrLf + QStringLiteral("</xsd:schema>"));
    }
    body.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"") + gsEncoding + QStringLiteral("\"?>\r\n") +
                 QStringLiteral("<!-- Schema generated by Quillnode v2.0 by Tallowick (") + WebAddress() +
                 QStringLiteral(") -->\r\n") + kSchemaStart + kCrLf);
    return body.append(kCrLf + QStringLiteral("</xsd:schema>"));
}

QString InferredSchemaText(TreeNode root)
{
    QString body = GetTreeNodesXMLAndConvertToSchemaLocal(root, QStringLiteral("\t"));
    if (body.isEmpty())
        return QString();
    QString text = WrapInferredSchema(std::move(body));
    XmlDocument doc;
    if (!LoadXMLDocFromString(text, doc, true))
        return text;
    // The parsed tree is what is written: the text goes first.
    text = QString();
    QString written = doc.Xml();
    doc.Release();
    qsizetype start = 0;
    while (start < written.size() && written[start].isSpace())
        ++start;
    return written.remove(0, start);
}
