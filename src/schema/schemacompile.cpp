// The schema window's compile check of its saved schema file.

#include "schema/compactview.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "platform/files.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"

#include <QFileInfo>

namespace {

// The node at the element places: the nth element child at each step, from
// the tree's root down; nothing when the tree does not hold one.
TreeNode NodeAtElementPlaces(const TreeStore& tree, const QList<int>& places)
{
    TreeNode node = tree.Root();
    for (const int place : places) {
        int count = 0;
        TreeNode found;
        for (TreeNode c = node ? node.Child() : TreeNode(); c; c = c.Next()) {
            if (GetKeyType(c) == NODE_ELEMENT && ++count == place) {
                found = c;
                break;
            }
        }
        if (!found)
            return TreeNode();
        node = found;
    }
    return places.isEmpty() ? TreeNode() : node;
}

// The declaration selected in the tree (when there is one), the caret of
// the text at it and the first pane focused.
void ShowDeclaration(frmSXMLEdit& form, const HeldTreeNode& declaration)
{
    try {
        if (const TreeNode node = declaration.Node()) {
            form.tvXML.SetSelectedItem(node);
            form.DoTree(true);
        }
        form.NavToNodeRelatedText();
        form.rtxtXML->SetFocus();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit.ValidateSchema"));
    }
}

}  // namespace

bool CompactView::ValidateSchema(const QString& location, const QStringList& namespaces)
{
    try {
        if (namespaces.isEmpty())
            return true;
        const QString title = QStringLiteral("Schema error!");
        if (!IsDrivePath(location) || !QFileInfo(location).isFile()) {
            MsgBox(QStringLiteral("The schema cannot be compiled: ") + location + QStringLiteral(" is not a saved file."),
                   vbOKOnly | vbCritical, title);
            return false;
        }
        const SchemaCompileResult result = CompileSchema(location);
        if (result.compiled)
            return true;
        if (!result.read) {
            MsgBox(result.description, vbOKOnly | vbCritical, title);
            return false;
        }
        frmSXMLEdit& form = m_form;
        form.SelectTab(TabKey::kText);
        // The path in the document's own prefix.
        QString path = result.path;
        if (!form.msPrefix.isEmpty())
            path.replace(QLatin1Char('/'), QLatin1Char('/') + form.msPrefix + QLatin1Char(':'));
        MsgBox(result.description + (path.isEmpty() ? QString() : QStringLiteral("\r\n#") + path),
               vbOKOnly | vbCritical, title);
        // The declaration by its place: the path alone finds nothing where
        // the XML Schema namespace is the default namespace.
        const HeldTreeNode declaration = NodeAtElementPlaces(form.tvXML, result.elementPlaces);
        ShowDeclaration(form, declaration);
        // A window still being loaded has its activation to come (after
        // the open's work), which selects the root: the declaration is shown
        // again after it.
        if (!form.bLoaded)
            AfterWork(&form, [&form, declaration] { ShowDeclaration(form, declaration); });
        return false;
    } catch (...) {
        MsgBox(CurrentError().Description(), vbOKOnly | vbCritical, QStringLiteral("Schema error!"));
    }
    return false;
}
