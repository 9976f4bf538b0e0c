// The list's in-place editing: the text box txtListView over a value or
// text cell with its "..." button, its moves from cell to cell by key, the
// commit of a cell into the tree and the text, the schema window's value
// and compositor combos, and the timer that keeps an open editor over its
// row while the list scrolls.

#include "listview/listview.h"

#include "core/commands.h"
#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/cellcommit.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "listview/listeditors.h"
#include "listview/listplacement.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/twipgeometry.h"

#include <QApplication>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeView>

#include <cmath>

namespace {

constexpr int kTimerInterval = 100;  // ms

}  // namespace

void NodeListView::CreateEditors(QWidget* parent)
{
    txtListView = new ListTextBox(parent);
    txtListView->setObjectName(QStringLiteral("txtListView"));
    txtListView->hide();
    txtListView->GotFocus = [this] { txtListView_GotFocus(); };
    txtListView->LostFocus = [this] {
        // The commit's own moves of the focus are no second commit; the
        // focus that the user gave another control stays there.
        if (m_committing)
            return;
        QWidget* now = QApplication::focusWidget();
        QScopedValueRollback taken(m_focusTaken,
                                   now && now != ListView1 && !ListView1->isAncestorOf(now) && now != txtListView);
        txtListView_LostFocus();
    };
    txtListView->KeyDown = [this](int16_t code, int16_t shift) { return txtListView_KeyDown(code, shift); };
    // Ctrl+C, X and V do what Edit > Copy, Cut and Paste do while the box is
    // open: the list's clipboard commands, which act on the box's text.
    txtListView->ClipboardKey = [this](int16_t code) {
        m_form.miPopupContext = PopupContext::kList;
        RunCommand(EditMenuClipboardCommand(code), PopupContext::kList);
    };

    // A click leaves the focus in the editor: the click commits the edit
    // itself and then opens the node editor, once.
    cmdPop = NewEditorButton(parent);
    QObject::connect(cmdPop, &QPushButton::clicked, cmdPop, [this] { cmdPop_Click(); });

    tmList = new QTimer(ListView1);
    tmList->setObjectName(QStringLiteral("tmList"));
    QObject::connect(tmList, &QTimer::timeout, tmList, [this] { tmList_Timer(); });

    if (!m_form.IsSchemaWindow())
        return;
    cmbValue = new ListComboBox(true, parent);
    cmbValue->setObjectName(QStringLiteral("cmbValue"));
    cmbValue->hide();
    cmbValue->GotFocus = [this] { cmbValue_GotFocus(); };
    cmbValue->LostFocus = [this] {
        if (!m_committing)
            cmbValue_LostFocus();
    };
    cmbLVSAC = new ListComboBox(false, parent);
    cmbLVSAC->setObjectName(QStringLiteral("cmbLVSAC"));
    cmbLVSAC->addItems({QStringLiteral("sequence"), QStringLiteral("all"), QStringLiteral("choice")});
    cmbLVSAC->hide();
    cmbLVSAC->LostFocus = [this] {
        if (!m_committing)
            cmbLVSAC_LostFocus();
    };
}

bool NodeListView::EditorOpen() const
{
    return !txtListView->isHidden() || (cmbValue && !cmbValue->isHidden()) || (cmbLVSAC && !cmbLVSAC->isHidden());
}

void NodeListView::CommitOpenEditors()
{
    ListControl& list = *ListView1;
    const bool valueOpen = EditorOpen();
    const bool open = valueOpen || list.LabelEditing();
    // What a command given now acts on: the rows in hand, the row under a
    // value editor among them (the combo leaves it unselected).
    const QString shown = list.Tag;
    ListControl::Place place = list.KeptPlace();
    if (valueOpen && place.selectedKeys.isEmpty() && !m_editKey.isEmpty() && list.HasKey(m_editKey)) {
        const ListItem edited = list.Item(m_editKey);
        place.currentKey = m_editKey;
        place.currentIndex = edited.Index();
        place.currentText = edited.Text();
        place.currentSelected = true;
    }
    if (!txtListView->isHidden())
        CommitValueBox();
    if (cmbValue && !cmbValue->isHidden())
        CommitValueCombo();
    if (cmbLVSAC && !cmbLVSAC->isHidden())
        CommitCompositor();
    list.CommitLabelEdit();
    if (!m_replacedText.isEmpty()) {
        if (place.currentKey == m_replacedText)
            place.currentKey = m_replacedBy;
        for (QString& key : place.selectedKeys)
            if (key == m_replacedText)
                key = m_replacedBy;
    }
    // The commit leaves the command its rows: one that cleared the
    // selection (the value box's, in an XML window) or filled the list anew
    // gives them back, while the list shows the node it showed.
    if (open && list.Tag == shown && list.KeptPlace() != place)
        list.ReturnToPlace(place);
}

void NodeListView::InsertIntoEditor(const QString& text)
{
    if (!txtListView->isHidden())
        txtListView->SetSelText(text);
}

// ------------------------------------------------------------ opening

void NodeListView::ShowListViewTextBox(float x, float y)
{
    try {
        ListControl& list = *ListView1;
        const frmSXMLEdit* schema = m_form.SchemaWindow();
        if (schema && list.View() != lvwReport)
            return;
        const ListItem hit = list.HitTest(kRowHitX, y);
        if (!hit) {
            ::ClearListViewSelected(list);
            list.SetSelectedItem({});
            return;
        }
        if (list.View() != lvwReport)
            return;
        // While the text holds an edit that does not parse, no value is
        // edited in the list: its commit would write the text anew from
        // the tree. The click still selects its row.
        const double left = list.ColumnLeft(ListColumn::Value);
        const bool valueColumns =
            left <= x && x <= list.ColumnLeft(ListColumn::Text) + list.ColumnWidth(ListColumn::Text);
        if (valueColumns && m_form.RefuseTreeEdit(false)) {
            ::ClearListViewSelected(list);
            list.SetSelectedItem(hit);
            return;
        }
        int16_t offset = kLeftInset;
        bool hideButton = false;
        // The item under edit by its key: the focus that the editor takes
        // may have the refresh hub fill the list anew meanwhile.
        const QString key = hit.Key();
        const auto underEdit = [&] {
            m_editKey = key;
            moEditItem = list.Find(key);
        };
        if (!schema) {
            if (SetLisviewText(list, *txtListView, x, y, *cmdPop, offset, hideButton))
                underEdit();
            return;
        }
        ::ClearListViewSelected(list);
        list.SetSelectedItem(hit);
        if (IsSpecialAttribute())
            SetListViewComboBox(list, *cmbValue, x, y, schema->msPrefix);
        else
            SetLisviewText(list, *txtListView, x, y, *cmdPop, offset, hideButton);
        // The combo's deselection keeps the row as the list's item in hand.
        underEdit();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ShowListViewTextBox"));
    }
}

void NodeListView::OpenEditorOnItem(ListItem item)
{
    try {
        ListControl& list = *ListView1;
        ::ClearListViewSelected(list);
        list.SetSelectedItem(item);
        moEditItem = item;
        m_editKey = item.Key();
        item.EnsureVisible();
        ShowListViewTextBox(float(list.ColumnLeft(ListColumn::Value) + 1), float(item.Top() + item.Height() / 2));
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ShowListViewTextBox"));
    }
}

void NodeListView::txtListView_GotFocus()
{
    try {
        // The box is where the user types: the list is the view in use, so
        // that a command given next acts on the box (Delete, the clipboard)
        // or on its row, also before a key is typed into it. A command that
        // opens the box may have left the tree in use on its way (the tree
        // opens a closed node to show a node the command selects in it).
        m_form.miPopupContext = PopupContext::kList;
        frmMDIMain::Current().EnableEntitiesToolbar();
        const ListItem first = ListView1->GetFirstVisible();
        miFirstVisibleIndex = first ? int16_t(first.Index()) : 0;
        mlFirstVisibleLeft = first ? int32_t(std::lround(first.Left())) : 0;
        tmList->setInterval(kTimerInterval);
        tmList->start();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".txtListView_GotFocus"));
    }
}

bool NodeListView::txtListView_KeyDown(int16_t KeyCode, int16_t Shift)
{
    try {
        m_form.miPopupContext = PopupContext::kList;
        ListControl& list = *ListView1;
        const ListItem selected = list.SelectedItem();
        if (!selected)
            return KeyCode == kKeyTab;
        const int r = selected.Index();
        const ListColumn c = TagColumn(txtListView->Tag);
        const int n = list.Count();
        const bool ctrl = (Shift & kCtrlBit) != 0;
        int row = 0;
        ListColumn column = ListColumn::Name;
        switch (KeyCode) {
        case kKeyUp:
            if (r > 1) {
                row = r - 1;
                column = c;
            }
            break;
        case kKeyDown:
            if (r < n) {
                row = r + 1;
                column = c;
            }
            break;
        case kKeyRight:
        case kKeyTab:
        case kKeyCtrl:  // reported on its release (ListTextBox::event)
            if (c == ListColumn::Value && (txtListView->SelStart() == txtListView->ShownLength() || ctrl)) {
                row = r;
                column = ListColumn::Text;
            }
            break;
        case kKeyLeft:
            if (c == ListColumn::Text && (txtListView->SelStart() == 0 || ctrl)) {
                row = r;
                column = ListColumn::Value;
            }
            break;
        default:
            break;
        }
        if (row == 0) {
            // A Tab that moves nowhere leaves the editor, as the focus
            // would; the other keys act on the text.
            if (KeyCode == kKeyTab) {
                ListView1->setFocus(Qt::TabFocusReason);
                return true;
            }
            return false;
        }
        // The XML window keeps the caret's place on Up and Down.
        const bool keepCaret = !m_form.IsSchemaWindow() && (KeyCode == kKeyUp || KeyCode == kKeyDown);
        const int caret = txtListView->SelStart();
        CommitValueBox();
        ListView1->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // The target row by its place, also when the commit refilled the
        // list; scrolled into view, so that a move past the last visible
        // row goes on with the list.
        if (row > list.Count())
            return true;
        const ListItem target = list.Item(row);
        target.EnsureVisible();
        ShowListViewTextBox(float(list.ColumnLeft(column) + 1), float(target.Top() + 10));
        if (keepCaret && !txtListView->isHidden())
            txtListView->SetSelStart(caret);
        return true;
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".txtListView_KeyDown"));
    }
    return true;
}

// ------------------------------------------------------------ the commit

void NodeListView::txtListView_LostFocus() { CommitValueBox(); }

void NodeListView::CommitValueBox()
{
    // A new text's value is no longer awaited, whatever the commit makes of it.
    const QString awaited = m_awaitedKey;
    m_awaitedKey.clear();
    const bool schema = m_form.IsSchemaWindow();
    // Without an edit open the view in use stays: the window's close calls
    // this whatever view it was in.
    if (txtListView->isHidden())
        return;
    m_form.miPopupContext = PopupContext::kList;
    QScopedValueRollback committing(m_committing, true);
    try {
        ListControl& list = *ListView1;
        // The last message goes; a parse error's stays.
        if (!goParseError)
            StatusBar1().SetPanelText(1, QString());
        // Hidden first: hiding it, the focus given to the tree or the list,
        // and a message box each take the focus from the editor again.
        if (txtListView->hasFocus() && !m_focusTaken)
            list.setFocus(Qt::OtherFocusReason);
        txtListView->hide();
        cmdPop->hide();
        // The rows show the tree as it is after this commit's own change when
        // they showed it before: the refresh hub then leaves them as they are.
        const bool current = ShowsTreeAsItIs();
        const QString shownKey = GetCurrentListViewKey(false);
        const QString itemKey = moEditItem.Exists() ? moEditItem.Key() : m_editKey;
        if (!schema)
            ::ClearListViewSelected(list);
        // The typed text into its row, when the list still shows the row. A
        // row whose element is no longer in the tree ends the commit here.
        m_nodesMade = false;
        m_replacedText.clear();
        m_replacedBy.clear();
        if (HaveItemByKey(itemKey) && CommitEditedCell(itemKey) == CellCommit::RowGone)
            return;
        txtListView->SetText(QString());
        // A new text whose box closes without a value (none typed, or the
        // one typed refused) goes again, as a new node left without a name
        // does: a text without characters is no content, and written it
        // would only join the lines around it.
        const bool newTextGone = !awaited.isEmpty() && TakeAwayEmptyText(awaited);
        if (m_nodesMade || newTextGone)
            ShowListView();
        else if (current)
            m_filledAt = m_form.tvXML.ChangeVersion();
        // The write held back while the box was open ends with it, in both
        // kinds of window: a change of the tree still owed goes into the
        // text now, not at the next command (an Undo would write it and take
        // it back at once).
        if (!awaited.isEmpty() && m_form.mbTreeChanged)
            m_form.TreeChangeTextView();
        // The XML window's tree selects the node the list showed again and
        // shows the change.
        if (!schema) {
            if (const TreeNode shown = m_form.tvXML.Find(shownKey)) {
                m_form.tvXML.SetSelectedItem(shown);
                if (!m_focusTaken)
                    m_form.tvXMLView->setFocus(Qt::OtherFocusReason);
            }
            m_form.DoTree();
        }
        // The list in use again, whatever the tree's work on the way (a node
        // added or expanded) made of the focus.
        if (!m_focusTaken) {
            list.setFocus(Qt::OtherFocusReason);
            m_form.miPopupContext = PopupContext::kList;
        }
        // No editor follows the list's scrolling.
        miFirstVisibleIndex = -1;
        mlFirstVisibleLeft = -1;
        tmList->stop();
        tmList->setInterval(0);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".txtListView_LostFocus error."));
    }
}

bool NodeListView::TakeAwayEmptyText(const QString& key)
{
    TreeStore& tree = m_form.tvXML;
    const TreeNode text = tree.Find(key);
    if (!text || GetKeyType(text) != NODE_TEXT || !text.Tag().isEmpty())
        return false;
    tree.Remove(text);
    return true;
}

CellCommit NodeListView::CommitEditedCell(const QString& key)
{
    moEditItem = ListView1->Item(key);
    m_editKey = key;
    const QString tag = txtListView->Tag;
    if (m_form.IsSchemaWindow() && tag.isEmpty())
        return CellCommit::Done;
    const ListColumn column = TagColumn(tag);
    QString old;
    QString text;
    if (!ShowTypedText(txtListView->Text(), column, old, text))
        return CellCommit::Done;
    const uint64_t before = m_form.tvXML.ChangeVersion();
    // The tree's changes are one write of the text.
    OneRegeneration once(m_form);
    const CellCommit result = CommitCell(moEditItem, column, text);
    if (result == CellCommit::RowGone)
        return result;
    if (result == CellCommit::Refused)
        moEditItem.SetSubItem(column, old);
    // The text follows the tree, one undo step. A commit that changed
    // nothing in the tree writes nothing: the text keeps its own layout and
    // no step is recorded.
    if ((tag == ColumnTag(ListColumn::Value) || tag == ColumnTag(ListColumn::Text)) &&
        m_form.tvXML.ChangeVersion() != before)
        m_form.TreeChangeTextView();
    once.Finish();
    return result;
}

bool NodeListView::ShowTypedText(const QString& typed, ListColumn column, QString& old, QString& text)
{
    old = moEditItem.SubItem(column);
    text = CellTextToWrite(typed, column, moEditItem.SmallIcon());
    // While the text holds an edit that does not parse, nothing is written:
    // the cell keeps its old text.
    if (text == old || m_form.RefuseTreeEdit(false))
        return false;
    // The row shows the typed text; a refusal puts the old one back.
    moEditItem.SetSubItem(column, text);
    return true;
}

CellCommit NodeListView::CommitCell(ListItem item, ListColumn column, const QString& text)
{
    // The text cell: only an element's writes into the tree.
    if (column != ListColumn::Value)
        return item.SmallIcon() == NODE_ELEMENT ? CommitElementText(item, text) : CellCommit::Done;
    TreeStore& tree = m_form.tvXML;
    switch (item.SmallIcon()) {
    case NODE_ELEMENT: {
        TreeNode element = tree.Find(item.Key());
        if (!element)
            return CellCommit::RowGone;
        // The attributes replace the element's own: the prefixes in scope
        // are its parent's.
        if (!ValidateNodeAttributes(text, element.Text(), true, element.Parent()))
            return CellCommit::Refused;
        // A declaration the elements below still use stays.
        if (!m_form.ElementEditFits(element, element.Text(), text, QStringLiteral("This is not valid attributes")))
            return CellCommit::Refused;
        element.SetTag(text);
        return CellCommit::Done;
    }
    case NODE_COMMENT:
    case NODE_PROCESSING_INSTRUCTION:
    case NODE_CDATA_SECTION: {
        // Written as typed, unless it would end the node early ("?>" in an
        // instruction or the declaration, "--" in a comment, "]]>" in a
        // CDATA section) or break it.
        TreeNode node = tree.Find(item.Key());
        if (!node)
            return CellCommit::Done;
        const CheckVerdict v = CheckNodeValue(item.SmallIcon(), node.Text(), text);
        if (!v.Passed()) {
            MsgBox(v.text, vbCritical | vbOKOnly, v.title);
            return CellCommit::Refused;
        }
        node.SetTag(text);
        return CellCommit::Done;
    }
    case NODE_TEXT: {
        TreeNode node = tree.Find(item.Key());
        if (!node)
            return CellCommit::Done;
        const TreeNode element = node.Parent();
        if (!ValidateNodeText(text, element.Text(), element))
            return CellCommit::Refused;
        node.SetTag(text);
        SetNodeTextFromTag(node);
        // Markup typed as the text becomes the nodes it stands for.
        QString first;
        m_nodesMade = m_form.TextMarkupToNodes(node, &first);
        if (m_nodesMade) {
            m_replacedText = item.Key();
            m_replacedBy = first;
        }
        return CellCommit::Done;
    }
    case NODE_ATTRIBUTE: {
        // A row whose owner is gone writes nothing; the commit goes on.
        const CellCommit result = CommitAttributeValue(item, text);
        return result == CellCommit::RowGone ? CellCommit::Done : result;
    }
    default:
        // A document type's or a notation's row writes nothing: the cell
        // keeps what it showed.
        return CellCommit::Refused;
    }
}

CellCommit NodeListView::CommitAttributeValue(ListItem item, const QString& text)
{
    // The owner's attribute string made anew from the rows.
    TreeNode owner = m_form.tvXML.Find(item.Tag());
    if (!owner)
        return CellCommit::RowGone;
    if (!ValidateNodeAttributeValue(text, owner.Text(), item.Text()))
        return CellCommit::Refused;
    // A namespace declaration's new value binds the prefixes the element and
    // those below it use: checked as the element's attributes are.
    const QString attributes = GetAttrsFromListViewAllItems();
    if (!m_form.AttributesWriteFits(owner, attributes, QStringLiteral("This is not valid attributes")))
        return CellCommit::Refused;
    owner.SetTag(attributes);
    return CellCommit::Done;
}

CellCommit NodeListView::CommitElementText(ListItem item, const QString& text)
{
    TreeStore& tree = m_form.tvXML;
    const TreeNode element = tree.Find(item.Key());
    if (!element)
        return CellCommit::RowGone;
    QString textKey;
    GetFirstNodeText(element, textKey);
    if (textKey.isEmpty()) {
        // A first text added under the element, the tree's selection kept.
        if (!ValidateNodeText(text, element.Text(), element))
            return CellCommit::Refused;
        const QString shown = tree.SelectedItem() ? tree.SelectedItem().Key() : QString();
        tree.SetSelectedItem(element);
        const QString added = m_form.AddNewTreeNodeText(true, true, text);
        m_nodesMade = m_form.TextMarkupToNodes(tree.Find(added));
        if (const TreeNode again = tree.Find(shown))
            tree.SetSelectedItem(again);
        return CellCommit::Done;
    }
    TreeNode textNode = tree.Find(textKey);
    if (!textNode)
        return CellCommit::Done;
    // Emptied, the first text goes.
    if (text.isEmpty()) {
        m_form.DeleteTreeNode(textNode);
        return CellCommit::Done;
    }
    if (!ValidateNodeText(text, element.Text(), element))
        return CellCommit::Refused;
    textNode.SetTag(text);
    SetNodeTextFromTag(textNode);
    m_nodesMade = m_form.TextMarkupToNodes(textNode);
    return CellCommit::Done;
}

// ------------------------------------------------------------ the schema window's combos

void NodeListView::cmbValue_GotFocus()
{
    try {
        const ListItem first = ListView1->GetFirstVisible();
        miFirstVisibleIndex = first ? int16_t(first.Index()) : 0;
        mlFirstVisibleLeft = first ? int32_t(std::lround(first.Left())) : 0;
        tmList->setInterval(kTimerInterval);
        tmList->start();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".cmbValue_GotFocus"));
    }
}

void NodeListView::cmbValue_LostFocus() { CommitValueCombo(); }

void NodeListView::CommitValueCombo()
{
    m_form.miPopupContext = PopupContext::kList;
    if (!cmbValue || cmbValue->isHidden())
        return;
    QScopedValueRollback committing(m_committing, true);
    try {
        ListControl& list = *ListView1;
        // The last message goes; a parse error's stays.
        if (!goParseError)
            StatusBar1().SetPanelText(1, QString());
        if (cmbValue->hasFocus())
            list.setFocus(Qt::OtherFocusReason);
        cmbValue->hide();
        // The chosen value into its row, when the list still shows the row.
        const QString key = moEditItem.Exists() ? moEditItem.Key() : m_editKey;
        if (HaveItemByKey(key))
            CommitComboValue(key);
        // The combo empty for the next edit; no editor follows the list's
        // scrolling; the list in use.
        cmbValue->setEditText(QString());
        cmbValue->clear();
        miFirstVisibleIndex = -1;
        mlFirstVisibleLeft = -1;
        tmList->stop();
        tmList->setInterval(0);
        list.setFocus(Qt::OtherFocusReason);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit.cmbValue_LostFocus error."));
    }
}

CellCommit NodeListView::CommitComboValue(const QString& key)
{
    moEditItem = ListView1->Item(key);
    m_editKey = key;
    const QString tag = cmbValue->Tag;
    const ListColumn column = TagColumn(tag);
    QString old;
    QString text;
    if (!ShowTypedText(cmbValue->Text(), column, old, text))
        return CellCommit::Done;
    if (tag != ColumnTag(ListColumn::Value))
        return CellCommit::Done;  // the list alone holds a text cell's new text
    // The tree's change and the text: one write.
    OneRegeneration once(m_form);
    // An attribute's value, checked, into its owner's attribute string as
    // the value box writes it; a refused one puts the old value back.
    CellCommit result = CellCommit::Done;
    if (moEditItem.SmallIcon() == NODE_ATTRIBUTE) {
        result = CommitAttributeValue(moEditItem, text);
        if (result == CellCommit::RowGone)
            return result;
        if (result == CellCommit::Refused)
            moEditItem.SetSubItem(column, old);
    }
    // The text follows the tree.
    m_form.TreeChangeTextView();
    once.Finish();
    return result;
}

void NodeListView::cmbLVSAC_LostFocus() { CommitCompositor(); }

void NodeListView::CommitCompositor()
{
    try {
        if (!cmbLVSAC || cmbLVSAC->isHidden())
            return;
        QScopedValueRollback committing(m_committing, true);
        cmbLVSAC->hide();
        const ListItem item = ListView1->SelectedItem();
        frmSXMLEdit* schema = m_form.SchemaWindow();
        if (!item || !schema || !schema->IsSpecialNodeByName(item.Text()))
            return;
        const QString name = cmbLVSAC->Text();
        if (name == item.Text() || m_form.RefuseTreeEdit(false))
            return;
        // The row, the tree and the text: one write.
        OneRegeneration once(m_form);
        ListItem(item).SetText(name);
        m_form.tvXML.Item(item.Key()).SetText(name);
        m_form.TreeChangeTextView();
        once.Finish();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".cmbLVSAC_LostFocus"));
    }
}

// ------------------------------------------------------------ the timer and the button

void NodeListView::tmList_Timer()
{
    try {
        ListControl& list = *ListView1;
        QWidget* editor = txtListView;
        if (m_form.IsSchemaWindow() && txtListView->isHidden())
            editor = cmbValue;
        const ListItem first = list.GetFirstVisible();
        if (!first)
            return;
        // One direction a tick, the vertical first; every row as tall as
        // the first.
        if (first.Index() != miFirstVisibleIndex) {
            const int32_t rowHeight = int32_t(std::lround(list.Item(1).Height()));
            const int32_t delta = rowHeight * (miFirstVisibleIndex - first.Index());
            SetListviewTextboxPosition(list, *editor, false, delta, cmdPop, miLSTextboxLeft);
            miFirstVisibleIndex = int16_t(first.Index());
        } else if (const int32_t left = int32_t(std::lround(first.Left())); left != mlFirstVisibleLeft) {
            SetListviewTextboxPosition(list, *editor, true, left - mlFirstVisibleLeft, cmdPop, miLSTextboxLeft);
            mlFirstVisibleLeft = left;
        }
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".tmList_Timer"));
    }
}

void NodeListView::cmdPop_Click()
{
    // The edit goes into the tree first; the node editor then shows the
    // edited row, which the commit leaves the list's item in hand, or the
    // first node that markup typed as a text became.
    if (!txtListView->isHidden())
        CommitValueBox();
    if (!ListView1->SelectedItem() && moEditItem.Exists())
        ListView1->SetSelectedItem(moEditItem);
    else if (!ListView1->SelectedItem() && !m_replacedBy.isEmpty() && ListView1->HasKey(m_replacedBy))
        ListView1->SetSelectedItem(ListView1->Item(m_replacedBy));
    m_form.PopupEditNode(PopupContext::kList);
}
