// Insertion of schema constructs by name into a schema window's main tree:
// what the Schema Design menu and the declaration edits of the compact view
// use. A construct is an element node named with the schema's prefix, without
// attributes, appended as the last child of the selected node (the tree's, or
// the list's selected element item's).

#include "docwindow/frmxmledit.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "listview/listview.h"

QString frmSXMLEdit::SchemaConstructName(const QString& i_sLocal) const
{
    return msPrefix.isEmpty() ? i_sLocal : msPrefix + QLatin1Char(':') + i_sLocal;
}

bool frmSXMLEdit::DecideIsChild(const QString&, const QString&) { return true; }

QString frmSXMLEdit::AddNewTreeElementByXSDName(const QString& i_sName)
{
    QString key;
    try {
        const TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            return QString();
        const bool asChild = DecideIsChild(LocalPart(selected.Text()), i_sName);
        if (IsTreeRoot(selected) && selected.Children() > 0) {
            // The document's root offers only the schema element, for a
            // document that has none: it goes in at the top level, after a
            // declaration or comments there, rather than under the first of them.
            key = NewNodeKey(NODE_ELEMENT);
            tvXML.Add(selected, tvwChild, key, SchemaConstructName(i_sName), QStringLiteral("element"),
                      QStringLiteral("openelement"))
                .SetSelected(true);
            mbTreeChanged = true;
        } else {
            key = AddNewTreeNode(true, false, SchemaConstructName(i_sName), asChild);
        }
        // The views follow the new selection; the caller writes the text.
        DoTree(false);
    } catch (...) {
        ReportFailure("AddNewTreeElementByXSDName");
    }
    return key;
}

void frmSXMLEdit::AddNewListViewElementByXSDName(const QString& i_sName)
{
    try {
        // The list's new child node, named: below the selected element
        // item's tree node, the text written.
        AddNewListViewChildNode(SchemaConstructName(i_sName), QString());
        DoTree(true);
    } catch (...) {
        ReportFailure("AddNewListViewElementByXSDName");
    }
}
