// The compact view's events: the sample tree's and the list's mouse, keys,
// pop-up menus, double click, collapse and tooltips; the label edits of the
// tree (through the tree control, platform/treecontrol.h) and of the list,
// each committed to the declarations and followed by a rebuild; the fragment
// pane's caret place.
//
// Every event of the tree and the list makes the compact view the view in
// command (code 7) and names the part in use (1 the tree, 2 the list), so
// that the main window's edit commands reach the compact view's members.
// The tree and the list keep Ctrl+C, Ctrl+X and Ctrl+V from the menus'
// shortcuts: their key releases run the commands once.

#include "schema/compactview.h"

#include "schema/compactview_p.h"

#include "core/commands.h"
#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/frmxmledit.h"
#include "listview/listeditors.h"
#include "listview/listplacement.h"
#include "listview/listrows.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"
#include "mainwindow/startup.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "platform/keyrouting.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/treecontrol.h"
#include "platform/treemodel.h"
#include "platform/units.h"
#include "textview/caret.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

using namespace compact;

// The sample tree's tooltips show this many characters of a node's content.
constexpr int32_t kToolTipLength = 110;

void Report(const char* procedure) { ReportCurrentError(QStringLiteral("frmSXMLEdit@") + QLatin1String(procedure)); }

// Whether the focus is in the view (its label edit's editor counts): a label
// edit committed by its keys or by the gate has it, one committed as the focus
// leaves (for another control, another window) has not.
bool FocusIn(const QWidget* view)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == view || view->isAncestorOf(focus));
}

// Routes the compact view's controls' events to their handlers.
class CompactEventFilter : public QObject {
public:
    CompactEventFilter(CompactView& view, QObject* parent) : QObject(parent), m_view(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_relay.Passing(event))
            return false;
        if (watched == m_view.pctCompactView) {
            if (event->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_view.pctCompactView_Click();
            return false;
        }
        if (watched == m_view.rtxtSeg->viewport()) {
            if (event->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // The caret goes where the click put it first.
                m_relay.Deliver(watched, event);
                m_view.rtxtSeg_Click();
                return true;
            }
            return false;
        }
        if (watched == m_view.rtxtSeg && event->type() == QEvent::KeyRelease) {
            auto* e = static_cast<QKeyEvent*>(event);
            m_relay.Deliver(watched, event);
            int16_t key = KeyCodeOf(e);
            m_view.rtxtSeg_KeyUp(key, ShiftOf(e->modifiers()));
            return true;
        }
        return false;
    }

private:
    CompactView& m_view;
    EventRelay m_relay;
};

}  // namespace

void CompactView::ConnectCompactEvents()
{
    // The sample tree: its points in the view's coordinates, a press going
    // its own way but for the keys the tree keeps (it has no KeyDown), a
    // move with the left button held moving the selection, the release
    // reaching tvRes_MouseUp after the view's selection and click, and its
    // top node a sample element, whose name is trimmed as every other.
    TreeControl::Options options;
    options.pointsInViewport = false;
    options.keyDown = false;
    options.leftMoveHeld = false;
    options.releaseAfterView = true;
    options.topAsTyped = false;
    m_treeControl = new TreeControl(tvResView, tvResModel, options);
    m_tvResEvents = std::make_unique<CompactTreeEvents>(*this);
    m_treeControl->SetEvents(m_tvResEvents.get());
    // The Rename command opens the editor (F2 is Move Down's); a click never
    // does, so that no slow double click renames a declaration by chance.
    tvResView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    auto* filter = new CompactEventFilter(*this, pctCompactView);
    m_compactEvents = filter;
    for (QObject* watched : std::initializer_list<QObject*>{lvRes->ReportView(), pctCompactView, rtxtSeg,
                                                            rtxtSeg->viewport()})
        watched->installEventFilter(filter);

    // The value editor: its commit runs once, and the focus that the user
    // gave another control of the window stays there.
    txtResLv->GotFocus = [this] { txtResLv_GotFocus(); };
    txtResLv->LostFocus = [this] {
        if (m_resCommitting)
            return;
        QWidget* now = QApplication::focusWidget();
        QScopedValueRollback taken(m_resFocusTaken,
                                   now && now != lvRes && !lvRes->isAncestorOf(now) && now != txtResLv);
        txtResLv_LostFocus();
    };
    txtResLv->KeyDown = [this](int16_t code, int16_t shift) { return txtResLv_KeyDown(code, shift); };
    QTreeView* report = lvRes->ReportView();
    for (QScrollBar* bar : {report->verticalScrollBar(), report->horizontalScrollBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, txtResLv, [this] { FollowListScroll(); });
}

// ------------------------------------------------------------ helpers

QString CompactView::SelectedSampleKey() const
{
    const TreeNode selected = tvRes.SelectedItem();
    return selected ? selected.Key() : QString();
}

void CompactView::SelectSampleAgain(const QString& key)
{
    // A key that the rebuild did not make again (a later occurrence) ends
    // here quietly.
    const TreeNode node = tvRes.Find(key);
    if (!node)
        return;
    tvRes.SetSelectedItem(node);
    DoTreeS();
    ShowSelectedDeclaration();
}

void CompactView::FollowListScroll()
{
    try {
        if (!txtResLv || txtResLv->isHidden())
            return;
        ListControl& list = *lvRes;
        const ListItem first = list.GetFirstVisible();
        if (!first)
            return;
        if (first.Index() != m_resFirstVisible) {
            const int32_t rowHeight = int32_t(std::lround(list.Item(1).Height()));
            SetListviewTextboxPosition(list, *txtResLv, false, rowHeight * (m_resFirstVisible - first.Index()),
                                       nullptr, m_resParkedLeft);
            m_resFirstVisible = first.Index();
        }
        if (const int left = int(std::lround(first.Left())); left != m_resFirstLeft) {
            SetListviewTextboxPosition(list, *txtResLv, true, left - m_resFirstLeft, nullptr, m_resParkedLeft);
            m_resFirstLeft = left;
        }
    } catch (...) {
        Report("FollowListScroll");
    }
}

// ------------------------------------------------------------ the pane and the tree

void CompactView::pctCompactView_Click() { m_form.miPopupContext = PopupContext::kCompact; }

void CompactView::tvRes_MouseDown(int16_t, int16_t, float, float)
{
    try {
        SetCodes(m_form, CompactPart::kTree);
    } catch (...) {
        Report("tvRes_MouseDown");
    }
}

void CompactView::tvRes_BeforeLabelEdit(int16_t& Cancel)
{
    try {
        SetCodes(m_form, CompactPart::kTree);
        // The edit is the selected node's, which the tree may have just moved
        // to (Tab out of a label edit opens the next node's): the list and
        // the declaration follow it as they follow the arrows.
        if (SelectedSampleKey() != m_sampleKeyShown) {
            DoTreeS();
            NavToRelatedMainTreeNode(tvRes.SelectedItem());
        }
        // No declaration changes while the text holds an edit that does not parse.
        if (m_form.RefuseTreeEdit(false))
            Cancel = 1;
    } catch (...) {
        Report("tvRes_BeforeLabelEdit");
    }
}

void CompactView::tvRes_MouseUp(int16_t Button, int16_t, float x, float y)
{
    try {
        SetCodes(m_form, CompactPart::kTree);
        // A press moves the selection whatever its button: what the pop-up
        // menu acts on is the node shown.
        if (SelectedSampleKey() != m_sampleKeyShown || Button != kRightButton) {
            DoTreeS();
            NavToRelatedMainTreeNode(tvRes.SelectedItem());
        }
        DoMenu();
        if (Button == kRightButton)
            frmMDIMain::Current().mnuPopup->popup(
                tvResView->mapToGlobal(QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y))));
        SetCodes(m_form, CompactPart::kTree);
    } catch (...) {
        Report("tvRes_MouseUp");
    }
}

bool CompactView::CompactListEvents::KeepsKey(int16_t KeyCode, int16_t Shift) { return TreeKeys(KeyCode, Shift); }

// The sample tree's label edit: the handlers decide what it commits; the
// commit may build the sample tree anew, the node then found again by its
// key (nothing once the rebuild closed the edit).
void CompactView::CompactTreeEvents::AfterLabelEdit(const HeldTreeNode& edited, QString& NewString)
{
    int16_t cancel = 0;
    m_view.tvRes_AfterLabelEdit(cancel, NewString);
    if (cancel != 0)
        return;
    if (TreeNode again = edited.Node(); again && again.Text() != NewString)
        again.SetText(NewString);
}

// A node that is still without a name when its editor closes (Esc, an empty
// or refused name) or that the edit refused to open for has no declaration
// and goes.
void CompactView::CompactTreeEvents::LabelEditClosed(TreeNode node, bool)
{
    // Not while the tree tells its views of another change (this editor
    // closing as its row goes): that change takes the node away itself.
    try {
        if (node && node.Text().isEmpty() && GetKeyType(node.Key()) == NODE_ELEMENT) {
            m_view.tvRes.Remove(node);
            // The node selected before it came is selected again, and
            // the list and the path box show it.
            if (const TreeNode from = m_view.tvRes.Find(m_view.m_newNodeFrom))
                m_view.tvRes.SetSelectedItem(from);
            m_view.DoTreeS();
        }
    } catch (...) {
    }
}

void CompactView::tvRes_KeyUp(int16_t& KeyCode, int16_t Shift)
{
    try {
        SetCodes(m_form, CompactPart::kTree);
        const bool ctrl = (Shift & kCtrlBit) != 0;
        // The edit keys run the pop-up menu's commands for the compact view.
        if (KeyCode >= kKeyLeft && KeyCode <= kKeyDown) {
            DoTreeS();
            NavToRelatedMainTreeNode(tvRes.SelectedItem());
        } else if (KeyCode == kKeyDelete || (ctrl && KeyCode == kKeyX)) {
            // A node below the root leaves the selection where the deletion
            // put it, in the sample it edited: no after-step builds the
            // sample anew from its root. The sample root gone with its
            // declaration, the sample is built anew from the root element the
            // schema still marks, as after the same command from a menu.
            RunCommand(KeyCode == kKeyDelete ? Cmd::mnuDeleteP : Cmd::mnuCutP, PopupContext::kCompact,
                       AfterStep::None);
            if (tvRes.Count() == 0)
                m_form.FollowTreeChanges();
        } else if (ctrl && KeyCode == kKeyC) {
            RunCommand(Cmd::mnuCopyP, PopupContext::kCompact);
        } else if (ctrl && KeyCode == kKeyV) {
            RunCommand(Cmd::mnuPasteP, PopupContext::kCompact);
        } else if (SelectedSampleKey() != m_sampleKeyShown) {
            // Any other key that moved the selection (Page Down, Home, a
            // caption's first letter) follows it as the arrows do.
            DoTreeS();
            NavToRelatedMainTreeNode(tvRes.SelectedItem());
        }
    } catch (...) {
        Report("tvRes_KeyUp");
    }
}

void CompactView::tvRes_MouseMove(int16_t Button, int16_t, float x, float y)
{
    try {
        if (Button == kRightButton)
            return;
        const QPoint at(TwipsToPixelsX(x), TwipsToPixelsY(y));
        const TreeNode over = tvResModel->NodeOf(tvResView->indexAt(tvResView->viewport()->mapFrom(tvResView, at)));
        tvResView->setToolTip(over ? m_form.Truncate(over.Tag(), kToolTipLength) : QString());
        m_form.ShowNodePath(&StatusBar1());
    } catch (...) {
        Report("tvRes_MouseMove");
    }
}

void CompactView::tvRes_Collapse(TreeNode)
{
    try {
        // The root stays open while it is the selected node.
        TreeNode selected = tvRes.SelectedItem();
        if (selected && IsTreeRoot(selected))
            selected.SetExpanded(true);
    } catch (...) {
        Report("tvRes_Collapse");
    }
}

void CompactView::tvRes_LostFocus() {}

void CompactView::tvRes_AfterLabelEdit(int16_t& Cancel, QString& NewString)
{
    const DeclarationCommand command(*this);
    const bool focused = FocusIn(tvResView);
    try {
        TreeNode node = tvRes.SelectedItem();
        if (!node)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        const QString old = node.Text();
        if (NewString == old) {
            // A new node left without a name goes as its editor closes
            // (CompactTreeDelegate::destroyEditor).
            Cancel = 1;
            return;
        }
        if (NewString.isEmpty() || !ValidateNodeName(NewString)) {
            Cancel = 1;
            return;
        }
        // A prefix must be declared where the sample element stands.
        if (!m_form.ElementEditFits(node, NewString, node.Tag(), QStringLiteral("This is not a valid node name"))) {
            Cancel = 1;
            return;
        }
        // The declaration edit and the text written after it: one step for Undo.
        OneRegeneration once(m_form);
        if (!old.isEmpty())
            ChangeMainTreeElementByName(node.Key(), NewString, old);
        else
            AddNewNodeToMainTreeFromCVTree(NewString);
        ShowCompactView();
        m_form.TreeChangeTextView();
        once.Finish();
        // The rebuild took the editor's row away: the tree keeps the focus
        // that the editor had, rather than the next control. A focus that
        // left the editor stays where it went (a focus given back here
        // would take the activation back from another window).
        if (focused)
            tvResView->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        Cancel = 1;
        Report("tvRes_AfterLabelEdit");
    }
}

// ------------------------------------------------------------ the list

void CompactView::lvRes_Click()
{
    try {
        SetCodes(m_form, CompactPart::kList);
    } catch (...) {
        Report("lvRes_Click");
    }
}

void CompactView::lvRes_KeyDown(int16_t&, int16_t)
{
    try {
        SetCodes(m_form, CompactPart::kList);
    } catch (...) {
        Report("lvRes_KeyDown");
    }
}

void CompactView::lvRes_MouseDown(int16_t, int16_t, float, float)
{
    try {
        SetCodes(m_form, CompactPart::kList);
    } catch (...) {
        Report("lvRes_MouseDown");
    }
}

void CompactView::lvRes_MouseUp(int16_t Button, int16_t Shift, float x, float y)
{
    try {
        SetCodes(m_form, CompactPart::kList);
        // The main list and this one share the place of the last release.
        mlListMouseX = int32_t(std::lround(x));
        mlListMouseY = int32_t(std::lround(y));
        frmMDIMain& main = frmMDIMain::Current();
        if (Button == kRightButton) {
            main.EnableAllPopupItem();
            for (const Cmd item : {Cmd::mnuNewNodeTextP, Cmd::mnuNewNodeText, Cmd::mnuNewCommentP, Cmd::mnuNewComment})
                SetEnabledFlag(main.Action(item), false);
            main.mnuPopup->popup(lvRes->mapToGlobal(QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y))));
            return;
        }
        if ((Shift & (kShiftBit | kCtrlBit)) != 0)
            return;
        // The menus follow the part in use (Edit Value is the list's).
        DoMenu();
        if (lvRes->isEnabled())
            ShowResListViewTextBox(x, y);
        const ListItem row = lvRes->SelectedItem();
        if (!row)
            return;
        m_form.ShowNodePath(nullptr, true);
        const XmlNodeType icon = row.SmallIcon();
        if (icon == NODE_ELEMENT || icon == NODE_TEXT)
            NavToRelatedMainTreeNode(tvRes.Item(row.Key()));
        else if (icon == NODE_ATTRIBUTE)
            NavToRelatedMainTreeAttrNode(row.Text());
    } catch (...) {
        Report("lvRes_MouseUp");
    }
}

void CompactView::lvRes_DblClick()
{
    try {
        SetCodes(m_form, CompactPart::kList);
        const ListItem selected = lvRes->SelectedItem();
        if (selected) {
            const ListItem hit = lvRes->HitTest(float(mlListMouseX), float(mlListMouseY));
            if (hit && hit == selected && selected.SmallIcon() == NODE_ELEMENT) {
                tvRes.SetSelectedItem(tvRes.Item(selected.Key()));
                DoTreeS();
            }
        }
        SetCodes(m_form, CompactPart::kList);
    } catch (...) {
        Report("lvRes_DblClick");
    }
}

void CompactView::lvRes_KeyUp(int16_t& KeyCode, int16_t Shift)
{
    try {
        if (KeyCode == kKeyEnter)
            tvResView->setFocus(Qt::OtherFocusReason);
        const bool ctrl = (Shift & kCtrlBit) != 0;
        // The edit keys run the pop-up menu's commands for the compact view.
        if (ctrl && KeyCode == kKeyC)
            RunCommand(Cmd::mnuCopyP, PopupContext::kCompact);
        else if (ctrl && KeyCode == kKeyV)
            RunCommand(Cmd::mnuPasteP, PopupContext::kCompact);
        // A deletion leaves the sample it edited and its selection (as in
        // the sample tree: no after-step).
        else if (ctrl && KeyCode == kKeyX)
            RunCommand(Cmd::mnuCutP, PopupContext::kCompact, AfterStep::None);
        else if (KeyCode == kKeyDelete)
            RunCommand(Cmd::mnuDeleteP, PopupContext::kCompact, AfterStep::None);
        m_form.ShowNodePath(nullptr, true);
        const ListItem row = lvRes->SelectedItem();
        if (!row)
            return;
        // An element row: the declaration of the node the list shows.
        if (row.SmallIcon() == NODE_ELEMENT)
            NavToRelatedMainTreeNode(tvRes.SelectedItem());
        else if (row.SmallIcon() == NODE_ATTRIBUTE)
            NavToRelatedMainTreeAttrNode(row.Text());
    } catch (...) {
        Report("lvRes_KeyUp");
    }
}

void CompactView::lvRes_BeforeLabelEdit(int16_t& Cancel)
{
    try {
        const ListItem row = lvRes->SelectedItem();
        const XmlNodeType icon = row ? row.SmallIcon() : NODE_INVALID;
        if (icon == NODE_TEXT || icon == NODE_COMMENT || icon == NODE_PROCESSING_INSTRUCTION ||
            m_form.RefuseTreeEdit(false))
            Cancel = 1;
    } catch (...) {
        Report("lvRes_BeforeLabelEdit");
    }
}

void CompactView::lvRes_AfterLabelEdit(int16_t& Cancel, QString& NewString)
{
    const DeclarationCommand command(*this);
    const bool focused = FocusIn(lvRes->ReportView());
    // A key no longer in a tree (the rebuild gives later occurrences new
    // keys) ends the handler quietly; any other error is reported and the
    // next step runs.
    ReportAndGoOn step(QStringLiteral("frmSXMLEdit.lvres_AfterLabelEdit key issue."));
    step.EndQuietlyOn(ErrNo::ElementNotFound);
    RowRename rename;
    rename.newName = NewString;
    step([&] { ReadRowRename(rename); });
    switch (CheckRowRename(step, rename)) {
    case RenameCheck::SameName:
        // Another attribute of the node has the name: refused where it stands.
        Cancel = 1;
        return;
    case RenameCheck::Refused:
        Cancel = 1;
        [[fallthrough]];
    case RenameCheck::Unchanged:
        step([&] { SelectSampleAgain(rename.shown); });
        return;
    case RenameCheck::Accepted:
        break;
    }
    WriteRowRename(step, rename);
    step([&] { SelectSampleAgain(rename.shown); });
    // The rebuild took the editor's row away: the list keeps the focus that
    // the editor had, rather than the next control; a focus that left the
    // editor stays where it went.
    if (focused)
        lvRes->ReportView()->setFocus(Qt::OtherFocusReason);
}

void CompactView::ReadRowRename(RowRename& rename)
{
    rename.row = lvRes->SelectedItem();
    rename.shown = listrows::GetCurrentListViewKey(m_form, *lvRes, tvRes, false);
}

CompactView::RenameCheck CompactView::CheckRowRename(ProcedureSteps& step, const RowRename& rename)
{
    const ListItem row = rename.row;
    if (!row || step.Ended())
        return RenameCheck::Unchanged;
    const XmlNodeType icon = row.SmallIcon();
    const QString oldName = row.Text();
    if ((icon != NODE_ELEMENT && icon != NODE_ATTRIBUTE) || rename.newName == oldName)
        return RenameCheck::Unchanged;
    bool valid = false;
    step([&] {
        if (icon == NODE_ELEMENT) {
            valid = ValidateNodeName(rename.newName);
        } else {
            const TreeNode owner = tvRes.Item(rename.shown);
            valid = ValidateNodeAttributeName(rename.newName, owner.Text());
        }
    });
    if (!valid)
        return RenameCheck::Refused;
    if (icon == NODE_ATTRIBUTE && listrows::HaveSameNameAttributeAtListView(*lvRes, rename.newName)) {
        MsgBox(QStringLiteral("There already have a same name attribute!"), vbOKOnly);
        // A new attribute's row goes.
        if (oldName.isEmpty())
            step([&] { lvRes->Remove(row.Key()); });
        return RenameCheck::SameName;
    }
    // A prefix must be declared where the sample element stands (also
    // below it, for a declaration renamed).
    valid = false;
    step([&] { valid = SampleNameFits(row, rename.shown, rename.newName); });
    // A new attribute row's name becomes a declaration's.
    if (valid && icon == NODE_ATTRIBUTE && oldName.isEmpty())
        valid = DeclarableAttributeName(rename.newName);
    return valid ? RenameCheck::Accepted : RenameCheck::Refused;
}

void CompactView::WriteRowRename(ProcedureSteps& step, const RowRename& rename)
{
    const XmlNodeType icon = rename.row.SmallIcon();
    const QString oldName = rename.row.Text();
    const QString& shown = rename.shown;
    const QString& newName = rename.newName;
    // The declaration edit, the rebuild and the text: one step for Undo.
    OneRegeneration once(m_form);
    step([&] {
        if (icon == NODE_ELEMENT) {
            if (oldName.isEmpty())
                AddNewElementAtMainTree(shown, newName);
            else
                ChangeMainTreeElementByName(shown, newName, oldName);
        } else {
            if (oldName.isEmpty())
                AddNewAttrAtMainTree(shown, newName);
            else
                ChangeMainTreeAttributeByAttrName(shown, newName, oldName);
        }
    });
    step([&] { ShowCompactView(); });
    step([&] { m_form.TreeChangeTextView(); });
    once.Finish();
}

bool CompactView::DeclarableAttributeName(const QString& name)
{
    QString why;
    if (name == QStringLiteral("xmlns"))
        why = QStringLiteral("xmlns declares a namespace: no attribute declaration takes it as its name.");
    else if (name.contains(QLatin1Char(':')))
        why = name + QStringLiteral(" has a prefix: an attribute declaration's name is a name without one.");
    if (why.isEmpty())
        return true;
    MsgBox(why, vbCritical | vbOKOnly, QStringLiteral("This is not a validate attribute name"));
    return false;
}

bool CompactView::SampleNameFits(ListItem row, const QString& shown, const QString& newName)
{
    if (row.SmallIcon() == NODE_ELEMENT) {
        const TreeNode node = tvRes.Find(row.Key());
        return !node ||
               m_form.ElementEditFits(node, newName, node.Tag(), QStringLiteral("This is not a valid node name"));
    }
    // The attribute renamed in its place, or a new one added.
    const TreeNode owner = tvRes.Item(shown);
    QList<AttributePair> pairs = ReadAttributePairs(owner.Tag());
    const QString oldName = row.Text();
    const auto renamed = std::find_if(pairs.begin(), pairs.end(), [&](const AttributePair& p) {
        return !oldName.isEmpty() && p.name == oldName;
    });
    if (renamed != pairs.end())
        renamed->name = newName;
    else
        pairs << AttributePair{newName, QLatin1Char('"'), QString()};
    return m_form.ElementEditFits(owner, owner.Text(), WriteAttributePairs(pairs),
                                  QStringLiteral("This is not a validate attribute name"));
}

// ------------------------------------------------------------ the fragment pane

void CompactView::rtxtSeg_Click()
{
    try {
        ShowCursorPosition(rtxtSeg, m_form.mlCursorLine, m_form.mlCursorColumn);
    } catch (...) {
        Report("rtxtSeg_Click");
    }
}

void CompactView::rtxtSeg_KeyUp(int16_t&, int16_t)
{
    try {
        ShowCursorPosition(rtxtSeg, m_form.mlCursorLine, m_form.mlCursorColumn);
    } catch (...) {
        Report("rtxtSeg_KeyUp");
    }
}
