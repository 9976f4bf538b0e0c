/*
 * Declares or drops a mode's namespace prefix by editing the schema element's attribute string as
 * plain text. SwitchAnnotationMode drives the rest: it reads the schema node's tag, has one of the
 * two string functions build a changed copy, and writes that copy back. Before a removal is
 * accepted, the tree is searched for names that still carry the prefix.
 */
#include "schema/annotationmodes.h"

#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "platform/error.h"
#include "platform/statusbar.h"
#include "platform/treestore.h"
#include "schema/declarations.h"
#include "schema/compactview.h"

#include <QRegularExpression>
#include <QStringList>

const AnnotationMode& MsSqlAnnotations()
{
    static const AnnotationMode mode{QStringLiteral("sql"),
                                     QStringLiteral("xmlns:sql=\"urn:schemas-microsoft-com:mapping-schema\"")};
    return mode;
}

const AnnotationMode& OracleAnnotations()
{
    static const AnnotationMode mode{QStringLiteral("xdb"), QStringLiteral("xmlns:xdb=\"http://xmlns.oracle.com/xdb\"")};
    return mode;
}

namespace {

QStringList AttributeNames(const QString& attributeString)
{
    QStringList names;
    QStringList values;
    GetAllAttributesNameAndValue(attributeString, names, values);
    return names;
}

}  // namespace

QString TagWithAnnotationMode(const QString& attributeString, const AnnotationMode& mode)
{
    // Any declaration of the prefix, whatever its quotes and spacing.
    const QRegularExpression declared(QStringLiteral("(^|\\s)xmlns:") + mode.prefix + QStringLiteral("\\s*="));
    // The second test catches a form such as xmlns:sql = 'urn:x', where appending would declare
    // the prefix twice on one element.
    if (attributeString.contains(mode.declaration) || attributeString.contains(declared))
        return attributeString;
    return attributeString + QLatin1Char(' ') + mode.declaration;
}

QString TagWithoutAnnotationMode(const QString& attributeString, const AnnotationMode& mode)
{
    QString tag = attributeString;
    if (!tag.contains(mode.declaration))
        return tag;
    // The pass with the blank runs first, so a="1" xmlns:sql="..." b="2" keeps a single blank
    // between a and b. The second pass catches a declaration at the start or after a line break.
    tag.remove(QLatin1Char(' ') + mode.declaration);
    tag.remove(mode.declaration);
    return tag;
}

bool UsesAnnotationPrefix(TreeNode node, const AnnotationMode& mode)
{
    if (!node)
        return false;
    const QString qualified = mode.prefix + QLatin1Char(':');
    // Depth first, without recursion, below `node` and the node itself.
    TreeNode n = node;
    while (n) {
        if (GetKeyType(n) == NODE_ELEMENT) {
            if (n.Text().startsWith(qualified))
                return true;
            // The declaration itself is no use of the prefix: its name starts with xmlns:, not
            // sql:.
            for (const QString& name : AttributeNames(n.Tag())) {
                if (name.startsWith(qualified))
                    return true;
            }
        }
        if (TreeNode child = n.Child()) {
            n = child;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling, stopping at the start node so that
        // its own siblings are not searched.
        while (n && n != node && !n.Next())
            n = n.Parent();
        if (!n || n == node)
            break;
        n = n.Next();
    }
    return false;
}

void CompactView::SwitchAnnotationMode(const AnnotationMode& mode, bool on)
{
    TreeNode schema = SchemaLookup(m_form.tvXML, m_form.Tag).GetSchemaNode();
    if (!schema)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    const QString tag = schema.Tag();
    // When the copy equals the tag, no search is made and no message appears.
    QString changed = on ? TagWithAnnotationMode(tag, mode) : TagWithoutAnnotationMode(tag, mode);
    // Without its declaration the prefix in use would leave the text not
    // well-formed.
    const bool kept = !on && changed != tag && UsesAnnotationPrefix(schema, mode);
    if (kept)
        changed = tag;
    if (changed != tag)
        schema.SetTag(changed);
    // Reached even when the tag stays as it was.
    m_form.mbTreeChanged = true;
    m_form.DoTree();
    if (kept)
        StatusBar1().SetPanelText(1, QStringLiteral("The declaration of the prefix ") + mode.prefix +
                                         QStringLiteral(" stays: the schema uses it."));
}
