// The compact view's editing that is not a label edit: the commands of the
// main window for view code 7 (Delete, Paste, Rename, Edit Value), the value
// editor txtResLv over a cell of the list and its commit, the new attribute
// rows and sample elements (named in their label edits), and the deletion of
// sample nodes and rows together with the declarations they stand for.
//
// A commit or deletion that changes declarations writes the text once, at
// its end: one step for Undo. An edit of a sample value alone leaves the
// text as it is.

#include "schema/compactview.h"

#include "schema/compactview_p.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/cellcommit.h"
#include "docwindow/frmxmledit.h"
#include "listview/listeditors.h"
#include "listview/listplacement.h"
#include "listview/listrows.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/itemeditor.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/treemodel.h"
#include "platform/twipgeometry.h"
#include "schema/declarations.h"

#include <QApplication>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace compact;

void Report(const char* procedure) { ReportCurrentError(QStringLiteral("frmSXMLEdit@") + QLatin1String(procedure)); }

// Starts the in-place rename of a sample node in the tree.
void EditSampleNode(CompactView& view, TreeNode node)
{
    QTreeView* tree = view.tvResView;
    const QModelIndex index = view.tvResModel->IndexOf(node);
    tree->setFocus(Qt::OtherFocusReason);
    tree->scrollTo(index);
    tree->setCurrentIndex(index);
    tree->edit(index);
}

// What the deletion of a global element declaration says of the element
// references that went with it.
QString ReferencesDeletedNote(const QString& name, std::size_t count)
{
    return QStringLiteral("Deleted the declaration of \"%1\" and %2 %3 to it.")
        .arg(name)
        .arg(count)
        .arg(count == 1 ? QStringLiteral("reference") : QStringLiteral("references"));
}

}  // namespace

// ------------------------------------------------------------ commands

void CompactView::DeleteAtCompactView()
{
    try {
        switch (Part(m_form)) {
        case CompactPart::kTree:
            DeleteResTreeNode(tvRes.SelectedItem());
            break;
        case CompactPart::kList:
            DeleteResListviewItem(lvRes->SelectedItem());
            break;
        default:
            break;
        }
    } catch (...) {
        Report("DeleteAtCompactView");
    }
}

void CompactView::PasteAtCompactView()
{
    try {
        MsgBox(QStringLiteral("Sorry, you can not paste at this context. It is too complex. You can paste to outside "
                              "from system clipboard."),
               vbOKOnly);
    } catch (...) {
        Report("PasteAtCompactView");
    }
}

void CompactView::EditAtCompactView()
{
    try {
        const TreeNode selected = tvRes.SelectedItem();
        if (!selected)
            return;
        const XmlNodeType type = GetKeyType(selected.Key());
        if (type == NODE_COMMENT || type == NODE_PROCESSING_INSTRUCTION)
            return;
        switch (Part(m_form)) {
        case CompactPart::kTree:
            EditSampleNode(*this, selected);
            break;
        case CompactPart::kList: {
            // Always the first row, whichever row was selected.
            ListControl& list = *lvRes;
            if (list.View() != lvwReport || list.Count() < 1)
                return;
            const ListItem first = list.Item(1);
            ClearListViewSelected(list);
            list.SetSelectedItem(first);
            moEditItem = first;
            first.EnsureVisible();
            list.setFocus(Qt::OtherFocusReason);
            list.StartLabelEdit();
            break;
        }
        default:
            break;
        }
    } catch (...) {
        Report("EditAtCompactView");
    }
}

void CompactView::EditValueAtCompactView()
{
    try {
        ListControl& list = *lvRes;
        if (list.View() != lvwReport || list.Count() < 1)
            return;
        const ListItem row = list.SelectedItem();
        if (!row)
            return;
        list.SetSelectedItem(row);
        moEditItem = row;
        row.EnsureVisible();
        ShowResListViewTextBox(float(list.ColumnLeft(ListColumn::Value) + 1), float(row.Top() + 10));
    } catch (...) {
        Report("EditValueAtCompactView");
    }
}

// ------------------------------------------------------------ the value editor

void CompactView::ShowResListViewTextBox(float x, float y)
{
    try {
        ListControl& list = *lvRes;
        if (list.View() != lvwReport)
            return;
        const ListItem hit = list.HitTest(kRowHitX, y);
        if (!hit)
            return;
        // While the text holds an edit that does not parse, no cell is
        // edited: an element's attributes would be written to it. The click
        // still selects its row.
        const bool valueColumns = list.ColumnLeft(ListColumn::Value) <= x &&
                                  x <= list.ColumnLeft(ListColumn::Text) + list.ColumnWidth(ListColumn::Text);
        if (valueColumns && m_form.RefuseTreeEdit(false)) {
            ClearListViewSelected(list);
            list.SetSelectedItem(hit);
            return;
        }
        int16_t offset = int16_t(std::lround(TwLeft(&list)));
        bool hideButton = true;
        SetLisviewText(list, *txtResLv, x, y, *cmdPop, offset, hideButton);
        moEditItem = list.SelectedItem();
        m_resEditKey = moEditItem ? moEditItem.Key() : QString();
    } catch (...) {
        Report("ShowResListViewTextBox");
    }
}

void CompactView::txtResLv_GotFocus()
{
    try {
        frmMDIMain::Current().EnableEntitiesToolbar();
        // Where the rows stood: the editor follows them as the list scrolls.
        const ListItem first = lvRes->GetFirstVisible();
        m_resFirstVisible = first ? first.Index() : 0;
        m_resFirstLeft = first ? int(std::lround(first.Left())) : 0;
    } catch (...) {
        Report("txtResLv_GotFocus");
    }
}

bool CompactView::txtResLv_KeyDown(int16_t KeyCode, int16_t)
{
    try {
        SetCodes(m_form, CompactPart::kList);
        ListControl& list = *lvRes;
        const ListItem selected = list.SelectedItem();
        if (!selected || (KeyCode != kKeyUp && KeyCode != kKeyDown))
            return false;
        const int r = selected.Index();
        int row = 0;
        if (KeyCode == kKeyUp && r > 1)
            row = r - 1;
        else if (KeyCode == kKeyDown && r < list.Count())
            row = r + 1;
        if (row == 0)
            return false;  // the first or last row: the editor stays
        const ListColumn column = TagColumn(txtResLv->Tag);
        CommitValueBox();
        // The list takes the focus for a moment and is then disabled until
        // the next commit, so that no click opens a second editor meanwhile.
        list.setEnabled(true);
        list.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        list.setEnabled(false);
        if (row > list.Count())
            return true;
        const ListItem target = list.Item(row);
        target.EnsureVisible();
        ShowResListViewTextBox(float(list.ColumnLeft(column) + 1), float(target.Top() + 10));
        list.SetSelectedItem(target);
        // A row whose cell takes no editor (an attribute's text) leaves none
        // open: the list is the user's again rather than disabled with no
        // commit to come.
        if (txtResLv->isHidden()) {
            list.setEnabled(true);
            list.setFocus(Qt::OtherFocusReason);
        }
        return true;
    } catch (...) {
        Report("txtResLv_KeyDown");
    }
    return true;
}

void CompactView::CommitOpenEditors()
{
    const SampleInHand kept = KeptSample();
    const int16_t part = m_form.miCVPopupContext;
    bool committed = false;
    if (txtResLv && !txtResLv->isHidden()) {
        CommitValueBox();
        committed = true;
    }
    if (lvRes->CommitLabelEdit())
        committed = true;
    if (CommitItemEditor(tvResView))
        committed = true;
    if (!committed)
        return;
    m_form.miCVPopupContext = part;
    ReturnToSample(kept);
}

void CompactView::txtResLv_LostFocus() { CommitValueBox(); }

void CompactView::CommitValueBox()
{
    SetCodes(m_form, CompactPart::kList);
    if (!txtResLv || txtResLv->isHidden())
        return;
    const DeclarationCommand command(*this);
    QScopedValueRollback committing(m_resCommitting, true);
    try {
        // The last message goes; a parse error's stays.
        if (!goParseError)
            StatusBar1().SetPanelText(1, QString());
        // Hidden first: a message box of the checks below takes the focus
        // from the editor again.
        if (txtResLv->hasFocus() && !m_resFocusTaken)
            lvRes->setFocus(Qt::OtherFocusReason);
        txtResLv->hide();
        lvRes->setEnabled(true);
        // The typed text into its row, when the list still shows the row.
        const QString key = moEditItem.Exists() ? moEditItem.Key() : m_resEditKey;
        if (listrows::HaveItemByKey(m_form, *lvRes, key) && CommitResCell(key) == CellCommit::RowGone)
            return;
        // The editor empty for the next edit, the list in use.
        txtResLv->SetText(QString());
        if (!m_resFocusTaken)
            lvRes->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit.txtreslv_LostFocus error."));
    }
}

CellCommit CompactView::CommitResCell(const QString& key)
{
    ListItem row = lvRes->Item(key);
    moEditItem = row;
    m_resEditKey = key;
    const ListColumn column = TagColumn(txtResLv->Tag);
    const QString old = row.SubItem(column);
    const QString text = CellTextToWrite(txtResLv->Text(), column, row.SmallIcon());
    if (text == old)
        return CellCommit::Done;
    // The row shows the typed text; a refusal puts the old one back.
    row.SetSubItem(column, text);
    // The declarations changed and the text written once.
    OneRegeneration once(m_form);
    const XmlNodeType icon = row.SmallIcon();
    CellCommit result = CellCommit::Done;
    if (column == ListColumn::Value && icon == NODE_ELEMENT) {
        result = CommitResAttributes(key, text);
    } else if (column == ListColumn::Value &&
               (icon == NODE_COMMENT || icon == NODE_PROCESSING_INSTRUCTION || icon == NODE_TEXT)) {
        // The sample node's value as typed.
        if (TreeNode node = tvRes.Find(key))
            node.SetTag(text);
    } else if (column == ListColumn::Value && icon == NODE_ATTRIBUTE) {
        result = CommitResAttributeValue(row, text);
    } else if (column == ListColumn::Text && icon == NODE_ELEMENT) {
        result = CommitResText(key, text);
    }
    if (result == CellCommit::Refused)
        row.SetSubItem(column, old);
    once.Finish();
    return result;
}

CellCommit CompactView::CommitResAttributes(const QString& key, const QString& text)
{
    const TreeNode sample = tvRes.Find(key);
    if (!sample)
        return CellCommit::RowGone;
    if (!ValidateNodeAttributes(text, sample.Text(), true, sample.Parent()))
        return CellCommit::Refused;
    // Its names where the sample element stands.
    if (!m_form.ElementEditFits(sample, sample.Text(), text, QStringLiteral("This is not valid attributes")))
        return CellCommit::Refused;
    // The element's attribute declarations follow the list of names, and
    // the text is written from the tree: the same text as shown makes no
    // undo step.
    ChangeMainTreeAttributesByAttrString(key, text, sample.Tag());
    m_form.TreeChangeTextView();
    // The sample holds the string as it was typed.
    if (TreeNode again = tvRes.Find(key))
        again.SetTag(text);
    return CellCommit::Done;
}

CellCommit CompactView::CommitResAttributeValue(ListItem row, const QString& text)
{
    // A sample value: the declarations stay as they are.
    TreeNode owner = tvRes.Find(row.Tag());
    if (!owner)
        return CellCommit::Done;
    if (!ValidateNodeAttributeValue(text, owner.Text(), row.Text()))
        return CellCommit::Refused;
    row.SetSubItem(ListColumn::Value, text);
    owner.SetTag(listrows::GetAttrsFromListViewAllItems(m_form, *lvRes));
    return CellCommit::Done;
}

CellCommit CompactView::CommitResText(const QString& key, const QString& text)
{
    const TreeNode sample = tvRes.Find(key);
    if (!sample)
        return CellCommit::RowGone;
    // An element without a sample text: the cell alone holds what was typed.
    QString textKey;
    listrows::GetFirstNodeText(m_form, sample, textKey);
    TreeNode textNode = tvRes.Find(textKey);
    if (!textNode)
        return CellCommit::Done;
    if (text.isEmpty()) {
        // The sample text goes, with the facet that gave it.
        const QString shown = SelectedSampleKey();
        DeleteResTreeNode(textNode);
        // The tree's selection stays on the node the list shows, its rows
        // made anew.
        if (const TreeNode again = tvRes.Find(shown)) {
            tvRes.SetSelectedItem(again);
            DoTreeS();
        }
        return CellCommit::Done;
    }
    const TreeNode parent = sample.Parent();
    if (!ValidateNodeText(text, parent ? parent.Text() : sample.Text(), parent))
        return CellCommit::Refused;
    textNode.SetTag(text);
    return CellCommit::Done;
}

// ------------------------------------------------------------ new items

void CompactView::AddNewAttrAtCV()
{
    try {
        if (tvRes.Count() == 0)
            return;
        switch (Part(m_form)) {
        case CompactPart::kTree:
            DoTreeS();
            lvRes->setFocus(Qt::OtherFocusReason);
            break;
        case CompactPart::kList:
            break;
        default:
            return;
        }
        AddNewListViewAttributeAtCV(false, QString(), QString());
    } catch (...) {
        Report("AddNewAttrAtCV");
    }
}

void CompactView::AddNewListViewAttributeAtCV(bool i_bIsSilent, const QString& i_sName, const QString& i_sValue)
{
    // A failure before the row's key is made (no selected sample node)
    // goes to the calling command.
    const TreeNode selected = tvRes.SelectedItem();
    if (!selected)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    const XmlNodeType type = GetKeyType(selected.Key());
    if (type == NODE_COMMENT || type == NODE_TEXT || type == NODE_PROCESSING_INSTRUCTION)
        return;
    ListControl& list = *lvRes;
    const int count = list.Count();
    const QString owner = listrows::GetCurrentListViewKey(m_form, list, tvRes, false);
    if (miNewAttrRowCount == std::numeric_limits<int32_t>::max())
        throw AppError::FromNumber(ErrNo::Overflow);
    ++miNewAttrRowCount;
    const QString key = owner + QLatin1Char('/') + QString::number(miNewAttrRowCount);
    try {
        if (listrows::HaveSameNameAttributeAtListView(list, i_sName)) {
            MsgBox(QStringLiteral("Can not set same attribute name at XML attribute list!"), vbOKOnly);
            return;
        }
        ListItem row = list.Add(count + 1, key, i_sName, NODE_ATTRIBUTE, NODE_ATTRIBUTE);
        row.SetSubItem(ListColumn::Value, i_sValue);
        row.SetTag(owner);
        ClearListViewSelected(list);
        list.SetSelectedItem(row);
        if (!i_bIsSilent) {
            row.EnsureVisible();
            list.setFocus(Qt::OtherFocusReason);
            list.StartLabelEdit();
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit.AddNewListViewAttributeAtCV key issue."));
    }
}

void CompactView::AddNewNodeAtCV(bool i_bIsChild)
{
    try {
        const int16_t part = Part(m_form);
        if (part != 1 && part != 2)
            return;
        const QString key = NewNodeKey(NODE_ELEMENT);
        const QString image = QStringLiteral("element");
        const QString open = QStringLiteral("openelement");
        // Where the selection goes back to when the new node is left unnamed.
        m_newNodeFrom = tvRes.SelectedItem() ? tvRes.SelectedItem().Key() : QString();
        TreeNode added;
        if (tvRes.Count() == 0) {
            added = tvRes.Add(TreeNode(), tvwLast, key, QString(), image, open);
        } else if (part == CompactPart::kTree) {
            const TreeNode selected = tvRes.SelectedItem();
            if (!selected)
                throw AppError::FromNumber(ErrNo::ObjectNotSet);
            if (i_bIsChild) {
                added = tvRes.Add(selected, tvwChild, key, QString(), image, open);
            } else if (IsTreeRoot(selected)) {
                if (MsgBox(QStringLiteral("You already have one root node! Do you want to create a child node?"),
                           vbOKCancel) != vbOK)
                    return;
                added = tvRes.Add(selected, tvwChild, key, QString(), image, open);
            } else {
                added = tvRes.Add(selected, tvwNext, key, QString(), image, open);
            }
        } else if (i_bIsChild) {
            // Below the selected row's node: an element row's own; a text
            // row's key names the sample text, which holds no children, so
            // the child goes below the element that holds the text (the
            // sample node the list shows, or the text's parent when the
            // list shows the text itself). An attribute's row names no
            // sample node, which ends the command as a failed lookup; no row
            // selected (the rows filled anew keep none: after an Undo or a
            // Redo, after a row's deletion) ends it as a row missing.
            // Nothing is added, and debug mode tells which.
            const ListItem row = lvRes->SelectedItem();
            if (!row)
                throw AppError::FromNumber(ErrNo::ObjectNotSet);
            TreeNode under;
            if (row.SmallIcon() == NODE_ELEMENT)
                under = tvRes.Item(row.Key());
            else if (row.SmallIcon() == NODE_TEXT)
                under = tvRes.Item(row.Key()).Parent();
            if (!under)
                throw AppError::FromNumber(ErrNo::ElementNotFound);
            added = tvRes.Add(under, tvwChild, key, QString(), image, open);
        } else {
            const TreeNode selected = tvRes.SelectedItem();
            if (!selected)
                throw AppError::FromNumber(ErrNo::ObjectNotSet);
            added = tvRes.Add(selected, tvwChild, key, QString(), image, open);
        }
        tvRes.SetSelectedItem(added);
        // Named in the tree's label edit, which declares it.
        EditSampleNode(*this, added);
    } catch (...) {
        Report("AddNewNodeAtCV");
    }
}

// ------------------------------------------------------------ deletion

void CompactView::DeleteResTreeNode(TreeNode node)
{
    const DeclarationCommand command(*this);
    try {
        if (!node)
            node = tvRes.SelectedItem();
        if (!node)
            return;
        // No declaration goes while the text holds an edit that does not parse.
        if (m_form.RefuseTreeEdit(false))
            return;
        OneRegeneration once(m_form);
        // The text is written anew only when a declaration went: a sample
        // text of no facet is the sample's alone.
        if (IsTreeRoot(node)) {
            if (MsgBox(QStringLiteral("Are you sure you want to delete XML root node?"), vbYesNo) == vbYes) {
                const bool declared = DeleteResNodeAndMainTreeNode(node);
                // The list and the path box no longer show the node gone.
                DoTreeS();
                if (declared)
                    m_form.TreeChangeTextView();
            }
            return;
        }
        const TreeNode parent = node.Parent();
        const bool declared = DeleteResNodeAndMainTreeNode(node);
        if (parent.Children() > 0) {
            TreeNode found;
            if (HaveElementNode(parent.Child(), found))
                tvRes.SetSelectedItem(found);
        } else {
            tvRes.SetSelectedItem(parent);
        }
        // The list and the path box show the node now selected, not the
        // one gone.
        DoTreeS();
        NavToRelatedMainTreeNode(tvRes.SelectedItem());
        if (declared)
            m_form.TreeChangeTextView();
    } catch (const AppError& e) {
        if (e.Number() != ErrNo::ElementNotFound)
            Report("DeleteResTreeNode");
    } catch (...) {
        Report("DeleteResTreeNode");
    }
}

bool CompactView::DeleteResNodeAndMainTreeNode(TreeNode node)
{
    bool declared = false;
    try {
        if (!node)
            return false;
        // The declaration the node stands for (for a sample text, the facet
        // that gave it; a text of no facet stands for none). An element's
        // declaration goes for all its occurrences; a global one takes with
        // it every element particle whose ref names it, which would
        // otherwise name nothing.
        if (const TreeNode declaration = SampleDeclaration(m_form.tvXML, node)) {
            const TreeNode schema = SchemaLookup(m_form.tvXML, m_form.Tag).GetSchemaNode();
            const std::vector<TreeNode> references = ElementReferencesTo(schema, declaration);
            if (!references.empty())
                Note(ReferencesDeletedNote(GetAttributeValue(declaration.Tag(), QStringLiteral("name")),
                                           references.size()));
            for (const TreeNode& reference : references)
                m_form.tvXML.Remove(reference);
            m_form.tvXML.Remove(declaration);
            m_form.mbTreeChanged = true;
            declared = true;
        } else if (gbDebug) {
            ReportError(AppError(ErrNo::None, QString()),
                        QStringLiteral("frmSXMLEdit.DeleteResNodeAndMainTreeNode can not find node by destination tree!"));
        }
        tvRes.Remove(node);
    } catch (...) {
        Report("DeleteResNodeAndMainTreeNode");
    }
    return declared;
}

void CompactView::DeleteResListviewItem(ListItem row)
{
    const DeclarationCommand command(*this);
    try {
        if (!row)
            row = lvRes->SelectedItem();
        if (!row)
            return;
        // A row that the construct offers and the sample does not carry (an
        // empty placeholder) stands for no declaration: nothing goes.
        if (row.SmallIcon() == NODE_ATTRIBUTE) {
            const TreeNode sample = tvRes.Find(row.Tag());
            const QString name = row.Text();
            const QList<AttributePair> pairs = sample ? ReadAttributePairs(sample.Tag()) : QList<AttributePair>();
            if (std::none_of(pairs.begin(), pairs.end(), [&](const AttributePair& p) { return p.name == name; }))
                return;
        }
        if (m_form.RefuseTreeEdit(false))
            return;
        const QString shown = SelectedSampleKey();
        OneRegeneration once(m_form);
        switch (row.SmallIcon()) {
        case NODE_ELEMENT:
            DeleteResTreeNode(tvRes.Item(row.Key()));
            tvRes.SetSelectedItem(tvRes.Item(shown));
            break;
        case NODE_ATTRIBUTE:
            DeletePropNameValueByKeyAtCV(GetRealKey(row.Tag()), row.Text());
            break;
        default:
            break;  // a text, comment or instruction row deletes nothing
        }
        DoTreeS();
        once.Finish();
    } catch (const AppError& e) {
        if (e.Number() != ErrNo::ElementNotFound)
            Report("DeleteResListviewItem");
    } catch (...) {
        Report("DeleteResListviewItem");
    }
}
