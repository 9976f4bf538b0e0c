// Renaming in the list: the label edit of a row's name written into the tree
// (an element's caption, an attribute's name in its element's attribute
// string), the commands that start an edit from a menu, the writer of an
// element's attributes from the rows, the searches over the rows, and the
// new attribute row.

#include "listview/listview.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "listview/listeditors.h"
#include "listview/listplacement.h"
#include "listview/listrows.h"
#include "listview/xsdattributes.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/text.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"

#include <QApplication>
#include <QTimer>

// ------------------------------------------------------------ the label edit

void NodeListView::ListView1_BeforeLabelEdit(int16_t& Cancel)
{
    try {
        m_labelItem = {};
        m_labelElementKey.clear();
        m_labelNameTaken = false;
        const ListItem item = ListView1->SelectedItem();
        if (!item) {
            Cancel = 1;
            return;
        }
        const XmlNodeType kind = item.SmallIcon();
        // A compositor's name is chosen from the compositors.
        frmSXMLEdit* schema = m_form.SchemaWindow();
        if (kind == NODE_ELEMENT && schema && schema->IsSpecialNodeByName(item.Text())) {
            Cancel = 1;
            if (m_form.RefuseTreeEdit())
                return;
            ListComboBox& combo = *cmbLVSAC;
            const QString prefix = schema->msPrefix;
            if (!prefix.isEmpty() && combo.currentIndex() >= 0 && !combo.currentText().contains(QLatin1Char(':')))
                for (int i = 0; i < combo.count(); ++i)
                    combo.setItemText(i, prefix + QLatin1Char(':') + combo.itemText(i));
            combo.SetText(item.Text());
            const ListRect rect = GetItemRect(*ListView1, item.Index() - 1, lvirLabel);
            SetTwLeft(&combo, rect.Left * TwipsPerPixelX());
            SetTwTop(&combo, item.Top());
            SetTwWidth(&combo, item.Width());
            combo.raise();
            combo.show();
            combo.setFocus(Qt::OtherFocusReason);
            return;
        }
        // Only an element's or an attribute's name is a name the tree holds;
        // the rows of the document's top level are not renamed here.
        if (kind != NODE_ELEMENT && kind != NODE_ATTRIBUTE) {
            Cancel = 1;
            return;
        }
        if (IsTreeRoot(m_form.tvXML.SelectedItem())) {
            Cancel = 1;
            return;
        }
        if (m_form.RefuseTreeEdit()) {
            Cancel = 1;
            return;
        }
        m_labelItem = item;
        if (kind == NODE_ELEMENT)
            m_labelElementKey = item.Key();
    } catch (...) {
        Cancel = 1;
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_BeforeLabelEdit"));
    }
}

void NodeListView::ListView1_AfterLabelEdit(int16_t& Cancel, QString& NewString)
{
    TreeStore& tree = m_form.tvXML;
    QString ownerKey;
    ListItem item;
    try {
        ownerKey = GetCurrentListViewKey(false);
        item = m_labelItem.Exists() ? m_labelItem : ListView1->SelectedItem();
        if (!item || IsTreeRoot(tree.Find(ownerKey))) {
            Cancel = 1;
            return;
        }
        const XmlNodeType kind = item.SmallIcon();
        if (kind == NODE_ELEMENT) {
            if (NewString == item.Text())
                return;
            if (!ValidateNodeName(NewString)) {
                Cancel = 1;
                return;
            }
            TreeNode node = tree.Item(item.Key());
            // A prefix must be declared where the element stands.
            if (!m_form.ElementEditFits(node, NewString, node.Tag(), QStringLiteral("This is not a valid node name"))) {
                Cancel = 1;
                return;
            }
            // The tree's change and the text: one write.
            OneRegeneration once(m_form);
            node.SetText(NewString);
            m_form.TreeChangeTextView();
            once.Finish();
        } else if (kind == NODE_ATTRIBUTE) {
            if (NewString == item.Text())
                return;
            const QString elementKey = item.Tag().isEmpty() ? ownerKey : item.Tag();
            const TreeNode element = tree.Item(elementKey);
            // An empty or blank name is no name: the check says so.
            if (!ValidateNodeAttributeName(NewString, element.Text())) {
                Cancel = 1;
                return;
            }
            if (HaveSameNameAttributeAtListView(NewString)) {
                MsgBox(QStringLiteral("There already have a same name attribute!"), vbOKOnly);
                Cancel = 1;
                m_labelNameTaken = true;
                return;
            }
            // Where the element stands: prefixes declared (also below it,
            // for a declaration renamed), no attribute twice. The name is
            // checked as it will stand, also while the row has no value yet.
            const QString oldName = item.Text();
            ListItem(item).SetText(NewString);
            const QString attrs = listrows::GetAttrsFromListViewAllItems(m_form, *ListView1, item);
            ListItem(item).SetText(oldName);
            if (!m_form.ElementEditFits(element, element.Text(), attrs,
                                        QStringLiteral("This is not a validate attribute name"))) {
                Cancel = 1;
                return;
            }
            // From here on a failing step is reported and the next one runs:
            // the row may keep its old key, the name still goes into the tree.
            ReportAndGoOn step(m_form.ClassName() + QStringLiteral(".ListView1_AfterLabelEdit key issue."));
            OneRegeneration once(m_form);
            const QString key = item.Key();
            step([&] { ListItem(item).SetKey(key.left(key.lastIndexOf(QLatin1Char('/')) + 1) + NewString); });
            step([&] { ListItem(item).SetText(NewString); });
            step([&] { UpdateAttributesChangeToTree(false, item); });
            step([&] {
                m_form.TreeChangeTextView();
                once.Finish();
            });
            // A schema construct's empty row renamed: the new name is the
            // list's alone until it has a value, and the construct still
            // offers the old one, whose empty row every fill shows. It comes
            // back right after the renamed row, which keeps its place.
            step([&] {
                if (!m_form.IsSchemaWindow() || oldName.isEmpty() || !item.SubItem(ListColumn::Value).isEmpty() ||
                    FindAttributeAtListView(oldName))
                    return;
                QString allowed;
                GetSystemAttributes(LocalPart(element.Text()), allowed, &m_form);
                if (!allowed.split(QLatin1Char(',')).contains(oldName))
                    return;
                ListItem again = ListView1->Add(item.Index() + 1, key, oldName, NODE_ATTRIBUTE, NODE_ATTRIBUTE);
                again.SetTag(elementKey);
            });
        } else {
            Cancel = 1;
            return;
        }
    } catch (...) {
        Cancel = 1;
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_AfterLabelEdit"));
    }
    try {
        if (const TreeNode owner = tree.Find(ownerKey); owner && !owner.Selected())
            tree.SetSelectedItem(owner);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_AfterLabelEdit"));
    }
}

void NodeListView::LabelEditClosed()
{
    // The path box names the row by the name it now has.
    m_form.PathBoxFollows();
    try {
        const ListItem item = m_labelItem;
        const QString key = m_labelElementKey;
        const bool nameTaken = m_labelNameTaken;
        m_labelItem = {};
        m_labelElementKey.clear();
        m_labelNameTaken = false;
        // A new attribute's row given the name of another goes, once the edit
        // has closed. One left without a name otherwise (Enter on no name,
        // Esc, a name refused, the focus gone) stays unnamed with its
        // provisional key until the list is filled again; the element's
        // attributes written from the rows leave it out (AppendAttributePair).
        if (nameTaken && item.Exists() && item.SmallIcon() == NODE_ATTRIBUTE && item.Text().isEmpty()) {
            QTimer::singleShot(0, ListView1, [this, key = item.Key()] {
                if (const ListItem unnamed = ListView1->Find(key); unnamed && unnamed.Text().isEmpty())
                    ListView1->Remove(unnamed.Index());
            });
            return;
        }
        // A schema construct's list shows every attribute the construct
        // allows: an attribute with a value renamed there leaves the empty
        // row of its old name, as any fill shows it, once the edit has
        // closed. (A new attribute, still without a value, is the list's
        // alone until it has one: no fill takes it away meanwhile.)
        if (m_form.IsSchemaWindow() && item.Exists() && item.SmallIcon() == NODE_ATTRIBUTE &&
            !item.SubItem(ListColumn::Value).isEmpty())
            QTimer::singleShot(0, ListView1, [this] {
                if (!ShowsTreeAsItIs() && !EditorOpen() && m_form.tvXML.Find(ListView1->Tag))
                    ShowListView();
            });
        if (key.isEmpty())
            return;
        // However the edit ended (the list may even have been filled anew), a
        // new element does not stay without a name: its text "<></>" would
        // not parse.
        TreeNode node = m_form.tvXML.Find(key);
        if (!node || !node.Text().isEmpty())
            return;
        const QString name = QStringLiteral("Unnamed");
        node.SetText(name);
        if (item.Exists())
            ListItem(item).SetText(name);
        m_form.TreeChangeTextView();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_AfterLabelEdit"));
    }
}

// ------------------------------------------------------------ the commands

void NodeListView::TakeFocus()
{
    const QWidget* focused = QApplication::focusWidget();
    if (focused != ListView1 && !ListView1->isAncestorOf(focused))
        ListView1->setFocus(Qt::OtherFocusReason);
    // The list is the view in use, as its focus makes it, also where it had
    // the focus all along: a node the command selected in the tree may have
    // opened its parent there, and an opened node makes the tree the view
    // in use.
    m_form.miPopupContext = PopupContext::kList;
}

ListItem NodeListView::CommitAndKeepSelection()
{
    CommitOpenEditors();
    return ListView1->SelectedItem();
}

void NodeListView::EditListViewItemName()
{
    try {
        if (!CommitAndKeepSelection())
            return;
        // The list takes the focus before the label edit does: the tree
        // losing it may fill the list anew, which would close the edit.
        TakeFocus();
        if (ListView1->SelectedItem())
            ListView1->StartLabelEdit();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".EditListViewItemName"));
    }
}

void NodeListView::EditListViewAttribute()
{
    try {
        if (ListView1->View() != lvwReport)
            return;
        const ListItem item = CommitAndKeepSelection();
        if (!item)
            return;
        OpenEditorOnItem(item);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".EditListViewAttribute key issue."));
    }
}

// ------------------------------------------------------------ the attributes written back

QString NodeListView::GetAttrsFromListViewAllItems()
{
    return listrows::GetAttrsFromListViewAllItems(m_form, *ListView1);
}

void NodeListView::UpdateAttributesChangeToTree(bool i_bForce, ListItem row)
{
    try {
        const ListItem selected = row ? row : ListView1->SelectedItem();
        if (!selected)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        if (selected.SmallIcon() != NODE_ATTRIBUTE && !i_bForce)
            return;
        const QString attrs = GetAttrsFromListViewAllItems();
        if (!selected.Tag().isEmpty())
            m_form.tvXML.Item(selected.Tag()).SetTag(attrs);
        else if (i_bForce)
            m_form.tvXML.SelectedItem().SetTag(attrs);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".UpdateAttributesChangeToTree"));
    }
}

// ------------------------------------------------------------ the searches

ListItem NodeListView::FindAnyAttributeItem(const QString& i_sKey)
{
    return listrows::FindAnyAttributeItem(*ListView1, i_sKey);
}

ListItem NodeListView::FindListNodeElementItemByKey(const QString& i_sKey)
{
    return listrows::FindListNodeElementItemByKey(*ListView1, i_sKey);
}

ListItem NodeListView::FindListNodeTextItemByKey(const QString& i_sKey)
{
    return listrows::FindListNodeTextItemByKey(*ListView1, i_sKey);
}

ListItem NodeListView::FindListNodeCommentItemByKey(const QString& i_sKey)
{
    return listrows::FindListNodeCommentItemByKey(*ListView1, i_sKey);
}

ListItem NodeListView::FindNodeTextItem() { return listrows::FindNodeTextItem(*ListView1); }

ListItem NodeListView::FindAttributeAtListView(const QString& i_sName)
{
    return listrows::FindAttributeAtListView(*ListView1, i_sName);
}

bool NodeListView::HaveSameNameAttributeAtListView(const QString& i_sName)
{
    return listrows::HaveSameNameAttributeAtListView(*ListView1, i_sName);
}

// ------------------------------------------------------------ a new attribute

void NodeListView::AddNewListViewAttribute(bool i_bSilent, const QString& i_sName, const QString& i_sValue)
{
    try {
        ListControl& list = *ListView1;
        const TreeNode selected = m_form.tvXML.SelectedItem();
        // Only an element has attributes (the root, a text, a comment, an
        // instruction, a CDATA section or a document type has none).
        if (!selected || IsTreeRoot(selected) || GetKeyType(selected) != NODE_ELEMENT)
            return;
        const QString owner = GetCurrentListViewKey(false);
        // The list takes the focus first: the tree losing it may fill the
        // list anew. The rows written back are the element's own.
        if (!i_bSilent)
            TakeFocus();
        if (list.Tag != owner)
            ShowListView();
        // An element without attributes whose last child is an instruction
        // (the list shows the children before the attributes) takes none.
        if (list.Count() > 0 && list.Item(list.Count()).SmallIcon() == NODE_PROCESSING_INSTRUCTION)
            return;
        const QString key = owner + QLatin1Char('/') + QString::number(++m_newAttributeCounter);
        if (HaveSameNameAttributeAtListView(i_sName)) {
            MsgBox(QStringLiteral("Can not set same attribute name at XML attribute list!"), vbOKOnly);
            return;
        }
        ::ClearListViewSelected(list);
        ListItem item = list.Add(0, key, i_sName, NODE_INVALID, NODE_ATTRIBUTE);
        item.SetSubItem(ListColumn::Value, i_sValue);
        item.SetTag(owner);
        list.SetSelectedItem(item);
        if (!i_bSilent) {
            item.EnsureVisible();
            list.StartLabelEdit();
        }
        if (!Trim(i_sName).isEmpty())
            m_form.TreeChangeTextView();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".AddNewListViewAttribute key issue."));
    }
}
