// The list's keys, mouse and drag and drop: its keyboard shortcuts, the drag
// of the selected rows, the pop-up menu of a right click, and the drops of
// tree nodes and list rows onto it.

#include "listview/listview.h"

#include "core/commands.h"
#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "docwindow/dragdata.h"
#include "docwindow/treeclipboard.h"
#include "listview/listplacement.h"
#include "mainwindow/commandtable.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"
#include "platform/inputcodes.h"
#include "platform/units.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTreeView>
#include <cmath>
#include <initializer_list>

namespace {

// The drag's state as the drag-over handler takes it.
constexpr int16_t vbLeave = 1;

// Disables the pop-up menu's items and their twins in the main menus.
void Disable(frmMDIMain& main, std::initializer_list<Cmd> items)
{
    for (const Cmd item : items) {
        SetEnabledFlag(main.Action(item), false);
        if (const Cmd twin = MainMenuTwinOf(item); twin != Cmd::None)
            SetEnabledFlag(main.Action(twin), false);
    }
}

}  // namespace

// ------------------------------------------------------------ keys

bool NodeListView::KeepsKey(int16_t KeyCode, int16_t Shift)
{
    // The list's table (ListView1_KeyUp, which acts on the release): Tab
    // whatever the shift state, claimed so that its press does not move the
    // focus out of the list before the release reaches it, and its Ctrl keys.
    if (KeyCode == kKeyTab)
        return true;
    if ((Shift & kCtrlBit) == 0)
        return false;
    switch (KeyCode) {
    case kKeyA:
    case kKeyC:
    case kKeyE:
    case kKeyQ:
    case kKeyR:
    case kKeyV:
    case kKeyW:
    case kKeyX:
    case kKeyDelete:
        return true;
    default:
        return false;
    }
}

void NodeListView::ListView1_KeyUp(int16_t& KeyCode, int16_t Shift)
{
    try {
        m_form.miPopupContext = PopupContext::kList;
        const bool ctrl = (Shift & kCtrlBit) != 0;
        // Each row of the table is tried in turn; the edit keys run the
        // commands for the list (Right and Tab its Edit Value).
        const auto run = [](Cmd command) { RunCommand(command, PopupContext::kList); };
        if (KeyCode == kKeyRight || KeyCode == kKeyTab)
            run(Cmd::mnuEditAttrP);
        if (KeyCode == kKeyEnter)
            m_form.tvXMLView->setFocus();
        if (ctrl && KeyCode == kKeyC)
            run(Cmd::mnuCopyP);
        if (ctrl && KeyCode == kKeyV)
            run(Cmd::mnuPasteP);
        if (ctrl && KeyCode == kKeyX)
            run(Cmd::mnuCutP);
        if (KeyCode == kKeyDelete)
            run(Cmd::mnuDeleteP);
        if (ctrl && KeyCode == kKeyA)
            run(Cmd::mnuSelectAll);
        if (ctrl && KeyCode == kKeyQ)
            SetListViewStyle(lvwReport);
        if (ctrl && KeyCode == kKeyW)
            SetListViewStyle(lvwIcon);
        if (ctrl && KeyCode == kKeyE)
            SetListViewStyle(lvwList);
        if (ctrl && KeyCode == kKeyR)
            SetListViewStyle(lvwSmallIcon);
        m_form.ShowNodePath(nullptr, true);
        m_form.miPopupContext = PopupContext::kList;
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_KeyUp"));
    }
}

// ------------------------------------------------------------ mouse

void NodeListView::ListView1_MouseDown(int16_t Button, int16_t, float x, float y)
{
    m_form.miPopupContext = PopupContext::kList;
    m_form.mbDragging = false;
    m_pressed = Button == kLeftButton;
    m_pressX = x;
    m_pressY = y;
}

void NodeListView::ListView1_MouseMove(int16_t Button, int16_t, float x, float y)
{
    try {
        if (m_form.mbDragging || Button != kLeftButton || !m_pressed)
            return;
        // A press that moves less than the platform's drag distance is a
        // click (measured as the views measure it, in pixels).
        const int dx = TwipsToPixelsX(x) - TwipsToPixelsX(m_pressX);
        const int dy = TwipsToPixelsY(y) - TwipsToPixelsY(m_pressY);
        if (std::abs(dx) + std::abs(dy) <= QApplication::startDragDistance())
            return;
        ListControl& list = *ListView1;
        // The selected row that the button went down on.
        const ListItem item = GetSelectedItemAtPoint(list, m_pressX, m_pressY);
        if (!item) {
            m_dragIcon = false;
            m_pressed = false;
            return;
        }
        const XmlNodeType type = item.SmallIcon();
        if (type == NODE_PROCESSING_INSTRUCTION || type == NODE_INVALID) {
            m_dragIcon = false;
            m_pressed = false;
            return;
        }
        // A highlight left over from a drag that ended elsewhere: cleared,
        // and the drag begins at the next move.
        const ListItem highlighted = list.DropHighlight();
        const ListItem selected = list.SelectedItem();
        if (highlighted && selected && highlighted.Key() == selected.Key()) {
            list.SetDropHighlight({});
            return;
        }
        m_pressed = false;
        m_form.mbDragging = true;
        m_dragIcon = true;
        QStringList keys;
        for (const ListItem& row : list.SelectedItems())
            keys << row.Key();
        // The platform's drag runs until the drop; with the button already
        // up there is nothing to drag.
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        QPixmap picture;
        try {
            picture = m_form.ImageList1.Picture(int(type)).pixmap(16, 16);
        } catch (...) {
        }
        QPointer<DocWindow> window(&m_form);
        list.Drag(NewWindowDragData(kListItemsFormat, m_form, QStringLiteral("ListView1"), keys), picture);
        // Dropped or abandoned, the drag is over.
        if (window)
            m_form.mbDragging = false;
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_MouseMove"));
    }
}

void NodeListView::ListView1_MouseUp(int16_t Button, int16_t Shift, float x, float y)
{
    try {
        m_pressed = false;
        mlListMouseX = int32_t(std::lround(x));
        mlListMouseY = int32_t(std::lround(y));
        m_form.miPopupContext = PopupContext::kList;
        // The release after a drag of the list only clears its icon.
        if (m_dragIcon) {
            m_dragIcon = false;
            return;
        }
        const bool selecting = (Shift & (kShiftBit | kCtrlBit)) != 0;
        if (m_form.IsSchemaWindow()) {
            m_form.DoMenu();
            if (Button == kRightButton)
                frmMDIMain::Current().mnuXSD->popup(ListView1->mapToGlobal(QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y))));
            else if (!selecting && !m_form.mbDragging && ListView1->isEnabled())
                ShowListViewTextBox(x, y);
            m_form.miPopupContext = PopupContext::kList;
            return;
        }
        if (Button == kRightButton) {
            ShowPopupMenu(x, y);
            return;
        }
        // A selection click (Shift or Ctrl held) opens nothing.
        if (m_form.mbDragging || selecting)
            return;
        m_form.ShowNodePath(nullptr, true);
        if (ListView1->isEnabled())
            ShowListViewTextBox(x, y);
        m_form.miPopupContext = PopupContext::kList;
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@ListView1_MouseUp"));
    }
}

void NodeListView::ShowPopupMenu(float x, float y)
{
    frmMDIMain& main = frmMDIMain::Current();
    main.EnableAllPopupItem();
    const TreeNode shown = m_form.tvXML.SelectedItem();
    const XmlNodeType shownType = shown ? GetKeyType(shown) : NODE_INVALID;
    const bool root = shown && IsTreeRoot(shown);
    const ListItem selected = ListView1->SelectedItem();
    if (!selected) {
        if (shownType == NODE_COMMENT || shownType == NODE_PROCESSING_INSTRUCTION || shownType == NODE_TEXT) {
            Disable(main, {Cmd::mnuNewCNodeP, Cmd::mnuNewNodeP, Cmd::mnuNewAttrP, Cmd::mnuNewNodeTextP,
                           Cmd::mnuNewCommentP, Cmd::mnuEditP});
        } else if (shownType == NODE_ELEMENT && !root) {
            Disable(main, {Cmd::mnuEditP, Cmd::mnuEditAttrP});
        } else {
            // The root's list offers what the tree's root offers: a comment,
            // and a child element while the document has none.
            Disable(main, {Cmd::mnuNewNodeP, Cmd::mnuNewAttrP, Cmd::mnuNewNodeTextP, Cmd::mnuCutP, Cmd::mnuCopyP,
                           Cmd::mnuDeleteP, Cmd::mnuEditP, Cmd::mnuEditAttrP});
            if (m_form.HaveElementNodeAtXMLRootLevel())
                Disable(main, {Cmd::mnuNewCNodeP});
        }
    } else {
        switch (selected.SmallIcon()) {
        case NODE_ELEMENT:
            if (root)
                Disable(main, {Cmd::mnuNewNodeP, Cmd::mnuNewAttrP, Cmd::mnuNewNodeTextP});
            break;
        case NODE_ATTRIBUTE:
            Disable(main, {Cmd::mnuNewCNodeP});
            break;
        default:
            // A comment, instruction or text row, and a CDATA or document
            // type row as a comment row.
            Disable(main, {Cmd::mnuNewCNodeP, Cmd::mnuEditP, Cmd::mnuNewNodeTextP});
            if (root)
                Disable(main, {Cmd::mnuNewNodeP, Cmd::mnuNewAttrP});
            break;
        }
    }
    main.mnuPopup->popup(ListView1->mapToGlobal(QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y))));
}

// ------------------------------------------------------------ drops

bool NodeListView::AcceptsDrag(const QMimeData* Data)
{
    WindowDrag drag;
    return ReadWindowDrag(Data, kTreeNodeFormat, drag) || ReadWindowDrag(Data, kListItemsFormat, drag);
}

void NodeListView::DragOver(const QMimeData*, QObject*, float x, float y, int16_t State)
{
    ListView1_DragOver(x, y, State);
}

void NodeListView::DragDrop(const QMimeData* Data, QObject*, float x, float y)
{
    WindowDrag drag;
    if (ReadWindowDrag(Data, kTreeNodeFormat, drag) || ReadWindowDrag(Data, kListItemsFormat, drag))
        ListView1_DragDrop(drag, x, y);
}

void NodeListView::ListView1_DragOver(float x, float y, int16_t State)
{
    try {
        // Only drags of this program reach here (of this window's tree or
        // list, or another window's).
        ListView1->SetDropHighlight(State == vbLeave ? ListItem() : ListView1->HitTest(x, y));
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_DragOver"));
    }
}

void NodeListView::DropTreeNode(TreeNode dragged, TreeNode node)
{
    // A copy through the node's text, as a paste of it; the clipboard and
    // the program's copy keep what they hold.
    if (m_form.AddXMLText(ClipboardXML(dragged), node, true, "dropped")) {
        m_form.mbTreeChanged = true;
        m_form.DoTree();
    }
}

void NodeListView::ListView1_DragDrop(const WindowDrag& Source, float x, float y)
{
    try {
        ListControl& list = *ListView1;
        TreeStore& tree = m_form.tvXML;
        const ListItem target = list.HitTest(x, y);
        list.SetDropHighlight(target);
        DocWindow* from = Source.window.data();
        if (!from || Source.keys.isEmpty() || m_form.RefuseTreeEdit(false)) {
            list.SetDropHighlight({});
            m_form.mbDragging = false;
            return;
        }
        // The node the list shows, as its rows tell it.
        const QString listKey = GetCurrentListViewKey(true);
        const TreeNode listNode = tree.Find(listKey);
        if (Source.control == QStringLiteral("tvXML")) {
            const TreeNode dragged = from->tvXML.Find(Source.keys.first());
            const bool itself = from == &m_form && Source.keys.first() == listKey;
            if (!target) {
                // The node the list shows dropped on the list: nothing at all.
                if (itself)
                    return;
                if (dragged && listNode)
                    DropTreeNode(dragged, listNode);
            } else if (dragged && !itself) {
                if (target.SmallIcon() == NODE_ELEMENT) {
                    if (const TreeNode node = tree.Find(target.Key()))
                        DropTreeNode(dragged, node);
                } else if (listNode && GetKeyType(listNode) == NODE_ELEMENT) {
                    DropTreeNode(dragged, listNode);
                }
            }
        } else if (Source.control == QStringLiteral("ListView1") && target) {
            // Rows dropped on one of themselves change nothing.
            const bool onItself = from == &m_form && Source.keys.contains(target.Key());
            if (!onItself) {
                std::vector<ListClipItem> records;
                ListControl& fromList = *from->listView->ListView1;
                for (const QString& key : Source.keys)
                    if (const ListItem row = fromList.Find(key))
                        records.push_back(from->listView->RecordOf(row));
                // Onto an element row the rows go into that element, onto
                // any other row into the node the list shows.
                const TreeNode into = target.SmallIcon() == NODE_ELEMENT ? tree.Find(target.Key()) : listNode;
                if (into && !records.empty()) {
                    tree.SetSelectedItem(into);
                    PasteRecords(records, from);
                }
            }
        }
        if (ListView1)
            ListView1->SetDropHighlight({});
        m_form.mbDragging = false;
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ListView1_DragDrop"));
    }
}
