// The XML window's schema link: the schema view loaded from the location its
// root element names, Apply Schema, Goto Schema and Generate Schema.

#include "schema/schemaview.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/sources.h"
#include "core/xmlparse.h"
#include "docwindow/frmxmledit.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "schema/inference.h"
#include "schema/schemalocation.h"
#include "textview/rtfcolor.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// After a read that failed (and may have shown a message box), the window
// takes the focus back and runs its activation again. A window still being
// loaded has its activation to come.
void TakeFocusBack(DocWindow& form)
{
    QMdiArea* area = frmMDIMain::Current().MdiArea();
    QMdiSubWindow* sub = form.SubWindow();
    if (sub && area->activeSubWindow() != sub) {
        // The main window runs the activation for the sub-window.
        area->setActiveSubWindow(sub);
        SetActiveForm(&form);
        return;
    }
    SetActiveForm(&form);
    form.setFocus(Qt::OtherFocusReason);
    if (form.bLoaded)
        form.Form_Activate();
}

}  // namespace

void SchemaView::ShowSchemaOrDTD(const XmlNode& root)
{
    if (root.IsNull())
        return;
    LoadSchemaView(SchemaLocationOfElement(root));
}

void SchemaView::ShowSchemaOrDTD(TreeNode root)
{
    if (!root)
        return;
    LoadSchemaView(SchemaLocationOfTag(root.Tag()));
}

void SchemaView::LoadSchemaView(const QString& location)
{
    try {
        const QString name = Trim(location);
        if (name.isEmpty())
            return;
        QString text;
        if (GetData(name, text) && !text.isEmpty()) {
            txtSchema->SetText(text);
            setRichTextXMLColor(txtSchema, m_form.miTextSizeLevel);
            return;
        }
        TakeFocusBack(m_form);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit.ShowSchemaOrDTD"));
    }
}

TreeNode SchemaView::GetXMLRootNode()
{
    try {
        const TreeStore& tree = m_form.tvXML;
        if (tree.Count() == 0 || !tree.Root().Child())
            return TreeNode();
        TreeNode found;
        if (HaveElementNode(tree.Root().Child(), found))
            return found;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit.GetXMLRootNode"));
    }
    return TreeNode();
}

void SchemaView::ApplySchema(const QString& file)
{
    try {
        TreeNode root = GetXMLRootNode();
        if (!root)
            return;
        const QString location = file.isEmpty() ? frmMDIMain::Current().GetFileName(QStringLiteral("xsd")) : file;
        if (location.isEmpty())
            return;
        root.SetTag(TagWithSchemaLocation(root.Tag(), location, [] {
            return MsgBox(QStringLiteral("This file already applied a schema. Do you want to proceed?"), vbYesNo) ==
                   vbYes;
        }));
        m_form.mbTreeChanged = true;
        m_form.TreeChangeTextView();
        ShowSchemaOrDTD(root);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit.ApplySchema"));
    }
}

void SchemaView::ShowSchema()
{
    try {
        m_form.SelectTab(TabKey::kSchema);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit.ShowSchema"));
    }
}

void SchemaView::GenerateSchema()
{
    try {
        // Cancelled, it makes no window and asks nothing.
        const LongWork work;
        // After a failed parse the tree may hold no document at all.
        if (goParseError && !GetXMLRootNode())
            return;
        const QString text = InferredSchemaText(m_form.tvXML.Item(m_form.Tag));
        if (text.isEmpty()) {
            MsgBox(QStringLiteral("Schema is empty!"), vbOKOnly);
            return;
        }
        frmMDIMain::Current().NewSXMLFile(text, QString());
        // The new window's name, or the file it was saved as.
        const QString schemaName = gsCurrentFile;
        if (MsgBox(QStringLiteral("Do you want to assign schema to this XML file?"), vbYesNo) == vbYes)
            ApplySchema(schemaName);
    } catch (...) {
        // A tree without its root node ends the command without a word.
        if (CurrentError().Number() != ErrNo::ElementNotFound)
            ReportCurrentError(QStringLiteral("frmXMLEdit.GenerateSchema"));
    }
}
