// The tree's refresh hub, its menu refresh and its event handlers: clicks,
// mouse, keys, focus, collapse and expand, the in-place rename of a caption,
// and the rename of the document through its root.

#include "docwindow/docwindow.h"

#include "core/commands.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/sources.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/startup.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/keyrouting.h"
#include "platform/listcontrol.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/treecontrol.h"
#include "platform/treemodel.h"
#include "platform/units.h"
#include "schema/compactview.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTreeView>
#include <cmath>

namespace {

// The schema window's tooltips show this many characters of a node's content.
constexpr int32_t kSchemaToolTipLength = 110;

// The document tree's events, handed to the window's handlers.
class DocTreeEvents : public TreeControlEvents {
public:
    explicit DocTreeEvents(DocWindow& form) : m_form(form) {}
    void GotFocus() override { m_form.tvXML_GotFocus(); }
    void LostFocus() override { m_form.tvXML_LostFocus(); }
    void KeyDown(int16_t& KeyCode, int16_t Shift) override { m_form.tvXML_KeyDown(KeyCode, Shift); }
    void KeyUp(int16_t& KeyCode, int16_t Shift) override { m_form.tvXML_KeyUp(KeyCode, Shift); }
    void MouseDown(int16_t Button, int16_t Shift, float x, float y) override { m_form.tvXML_MouseDown(Button, Shift, x, y); }
    void MouseMove(int16_t Button, int16_t Shift, float x, float y) override { m_form.tvXML_MouseMove(Button, Shift, x, y); }
    void MouseUp(int16_t Button, int16_t Shift, float x, float y) override { m_form.tvXML_MouseUp(Button, Shift, x, y); }
    void Collapse(TreeNode Node) override { m_form.tvXML_Collapse(Node); }
    void Expand(TreeNode Node) override { m_form.tvXML_Expand(Node); }
    void BeforeLabelEdit(int16_t& Cancel) override { m_form.tvXML_BeforeLabelEdit(Cancel); }
    // The window's label-edit rules decide what the caption becomes.
    void AfterLabelEdit(const HeldTreeNode& edited, QString& NewString) override
    {
        TreeNode node = edited.Node();
        if (NewString == node.Text())
            return;  // nothing was changed
        int16_t cancel = 0;
        m_form.tvXML_AfterLabelEdit(cancel, NewString);
        if (cancel == 0)
            node.SetText(NewString);
    }
    // However the editor closes (Esc, Enter on the empty editor, the focus
    // gone elsewhere), a new element must not stay without a name: its text
    // "<></>" would not parse. It takes the name that an empty name gets.
    void LabelEditClosed(TreeNode node, bool opened) override
    {
        if (opened && node && !IsTreeRoot(node) && GetKeyType(node) == NODE_ELEMENT && node.Text().isEmpty()) {
            node.SetText(QStringLiteral("Unnamed"));
            m_form.mbTreeChanged = true;
        }
        // The name given reaches the text and the view shown at once: the
        // refresh hub runs as the edit ends (a list shown keeps no rows of
        // a tree it no longer shows).
        if (opened && m_form.mbTreeChanged && !m_form.Closing() && m_form.isVisible())
            m_form.DoTree();
    }
    bool KeepsKey(int16_t KeyCode, int16_t Shift) override { return TreeKeys(KeyCode, Shift); }

private:
    DocWindow& m_form;
};

}  // namespace

void DocWindow::ConnectTreeEvents()
{
    // The tree's commands run on a key's release (tvXML_KeyUp), each once;
    // on the press the view moves its selection and tvXML_KeyDown only sets
    // the menus. Its events come in the view's viewport's coordinates, the
    // release before the view's click, a move with the left button held
    // may drag the pressed node, and the top node's label edit hands on the
    // document's name as typed.
    m_treeControl = new TreeControl(tvXMLView, tvXMLModel, TreeControl::Options());
    m_treeEvents = std::make_unique<DocTreeEvents>(*this);
    m_treeControl->SetEvents(m_treeEvents.get());
    tvXMLView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void DocWindow::DisconnectTreeEvents()
{
    if (!tvXMLView)
        return;
    if (m_treeControl)
        m_treeControl->Detach();
    tvXMLView->disconnect(this);
    if (tvXMLView->selectionModel())
        tvXMLView->selectionModel()->disconnect(this);
}

// ------------------------------------------------------------ the hub

void DocWindow::RefreshSelectedTabView(ReportAndGoOn& step, const QString& tab, bool entry)
{
    step([&] {
        if (tab == TabKey::kTable) {
            if (entry)
                mbTreeChanged = true;
            ShowTableView();
        }
    });
    step([&] {
        if (tab == TabKey::kList) {
            if (entry)
                mbTreeChanged = true;
            // Filled anew for another node, and whenever the tree changed
            // since the list was filled (however it changed: another view,
            // an undo, a parse of the text).
            const TreeNode selected = tvXML.SelectedItem();
            if (!selected || selected.Key() != listView->ListView1->Tag || mbTreeChanged ||
                !listView->ShowsTreeAsItIs())
                ShowListView();
        }
    });
}

void DocWindow::FollowTreeSelection(ReportAndGoOn& step, const QString& tab, bool entry, bool showPath)
{
    TextPane* pane = brtxtXML2Focus() ? rtxtXML2 : rtxtXML;
    // A regeneration held back while a new node waits for its name (or its
    // text) is still owed: the next refresh, save or close writes it.
    if (!(mbTreeChanged && IsAddingNewNode()))
        mbTreeChanged = false;
    const TreeNode selected = tvXML.SelectedItem();
    if (!selected)
        return;
    step([&] { tvXMLView->scrollTo(tvXMLModel->IndexOf(selected)); });
    const QString key = selected.Key();
    m_refreshedKey = key;
    // The path box names the selection: written anew for another node, or
    // when the tree changed since it was written.
    if (showPath) {
        step([&] {
            if (key != txtXPathTag || m_pathAt != tvXML.ChangeVersion())
                ShowNodePath(&StatusBar1());
        });
    }
    step([&] {
        if (tab == TabKey::kText && miPopupContext == PopupContext::kTree && (pane->Tag() != key || entry))
            NavToNodeRelatedText();
    });
}

void DocWindow::DoTree()
{
    const bool entry = mbTreeChanged;
    ReportAndGoOn step(HubName());
    step([&] {
        if (entry)
            TreeChangeTextView();
    });
    const QString tab = SelectedTabKey();
    RefreshSelectedTabView(step, tab, entry);
    FollowTreeSelection(step, tab, entry, true);
}

void frmSXMLEdit::DoTree(bool i_bNeedChange)
{
    const bool entry = mbTreeChanged;
    ReportAndGoOn step(HubName());
    if (i_bNeedChange && entry) {
        step([&] { TreeChangeTextView(); });
        mbTreeChanged = true;
    }
    const QString tab = SelectedTabKey();
    RefreshSelectedTabView(step, tab, entry);
    // The compact view shows the sample node of the selected declaration
    // (its own path box follows its own selection), from a sample built anew
    // when the tree changed since it was built.
    step([&] {
        if (tab == TabKey::kCompact) {
            const bool rebuilt = compactView->RenewStaleCompactView();
            compactView->NavToRelatedCVNode(tvXML.SelectedItem());
            if (rebuilt)
                compactView->ShowSelectedDeclaration();
        }
    });
    FollowTreeSelection(step, tab, entry, false);
}

void DocWindow::DoMenu()
{
    try {
        frmMDIMain& main = frmMDIMain::Current();
        const bool root = IsTreeRoot(tvXML.SelectedItem());
        if (IsSchemaWindow()) {
            if (miPopupContext != PopupContext::kList && root)
                main.EnableMenuSTreeRootSelected();
            else
                main.EnableMenuSTreeNodeSelected();
        } else if (root) {
            main.DisableMenuTreeRootSelected();
        } else {
            main.EnableMenuTreeNodeSelected();
        }
        main.SetToolBar();
    } catch (...) {
        ReportFailure("DoMenu");
    }
}

// ------------------------------------------------------------ events

void DocWindow::tvXML_Click()
{
    try {
        StatusBar1().SetPanelText(1, QString());
        if (CompactView* compact = SchemaCompactView()) {
            // A compositor combo left open over the list is committed. The
            // compact view's fragment pane shows the node's XML.
            listView->CommitCompositor();
            miPopupContext = PopupContext::kTree;
            const TreeNode selected = tvXML.SelectedItem();
            if (!selected)
                throw AppError::FromNumber(ErrNo::ObjectNotSet);
            compact->ShowDeclarationText(selected, false);
            return;
        }
        miPopupContext = PopupContext::kTree;
        frmMDIMain::Current().SetToolBar();
        const TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        if (!selected.Text().isEmpty() && SelectedTabKey() == TabKey::kBrowser)
            ShowSelectedView();
    } catch (...) {
        ReportFailure("tvXML_Click");
    }
}

void DocWindow::SetDragStart(float x, float y)
{
    mfDragStartX = x;
    mfDragStartY = y;
}

void DocWindow::ClearDragStart()
{
    mfDragStartX = 0;
    mfDragStartY = 0;
}

void DocWindow::tvXML_MouseDown(int16_t, int16_t, float x, float y)
{
    try {
        SetDragStart(x, y);
        miPopupContext = PopupContext::kTree;
    } catch (...) {
        ReportFailure("tvXML_MouseDown");
    }
}

void DocWindow::tvXML_MouseMove(int16_t Button, int16_t, float x, float y)
{
    if (Button == kRightButton)
        return;
    const bool schema = IsSchemaWindow();
    // The XML window goes on after a failing step; the schema window stops.
    ReportAndGoOn goOn(FailureName("tvXML_MouseMove"));
    ReportAndStop stop(FailureName("tvXML_MouseMove"));
    ProcedureSteps& step = schema ? static_cast<ProcedureSteps&>(stop) : goOn;
    if (!step([&] {
            const QModelIndex index =
                tvXMLView->indexAt(QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y)));
            const TreeNode over = tvXMLModel->NodeOf(index);
            if (!over)
                tvXMLView->setToolTip(QString());
            else if (schema)
                tvXMLView->setToolTip(Truncate(over.Tag(), kSchemaToolTipLength));
            else
                tvXMLView->setToolTip(::Truncate(over.Tag(), giTreeToolTipShowLength));
        }))
        return;
    if (!step([&] { ShowNodePath(&StatusBar1()); }))
        return;
    if (Button != kLeftButton)
        return;
    step([&] {
        const TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            return;
        if (std::fabs(x - mfDragStartX) < 150 && std::fabs(y - mfDragStartY) < 200)
            return;
        const XmlNodeType type = GetKeyType(selected);
        if (type == NODE_INVALID || type == NODE_PROCESSING_INSTRUCTION) {
            m_treeDragIcon = false;
            return;
        }
        BeginTreeDrag(selected);
    });
}

void DocWindow::tvXML_MouseUp(int16_t Button, int16_t, float x, float y)
{
    try {
        frmMDIMain& main = frmMDIMain::Current();
        const QPoint at = tvXMLView->viewport()->mapToGlobal(QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y)));
        // A drag begun in the tree ends with the release, dropped or not.
        mbDragging = false;
        if (IsSchemaWindow()) {
            miPopupContext = PopupContext::kTree;
            if (m_treeDragIcon) {
                m_treeDragIcon = false;
                return;
            }
            DoMenu();
            DoTree();
            if (Button == kRightButton)
                main.mnuXSD->popup(at);
            return;
        }
        ClearDragStart();
        m_treeDragIcon = false;
        miPopupContext = PopupContext::kTree;
        DoMenu();
        DoTree();
        if (Button == kRightButton)
            main.mnuPopup->popup(at);
    } catch (...) {
        ReportFailure("tvXML_MouseUp");
    }
}

void DocWindow::tvXML_KeyDown(int16_t&, int16_t)
{
    try {
        DoMenu();
    } catch (...) {
        ReportFailure("tvXML_KeyDown");
    }
}

void DocWindow::tvXML_KeyUp(int16_t& KeyCode, int16_t Shift)
{
    try {
        miPopupContext = PopupContext::kTree;
        const bool ctrl = (Shift & kCtrlBit) != 0;
        // The edit keys run the pop-up menu's commands for the tree.
        if (KeyCode >= kKeyLeft && KeyCode <= kKeyDown) {
            DoTree();
        } else if (KeyCode == kKeyDelete) {
            RunCommand(Cmd::mnuDeleteP, PopupContext::kTree);
        } else if (KeyCode == kKeyC && ctrl) {
            RunCommand(Cmd::mnuCopyP, PopupContext::kTree);
        } else if (KeyCode == kKeyX && ctrl) {
            RunCommand(Cmd::mnuCutP, PopupContext::kTree);
        } else if (KeyCode == kKeyV && ctrl) {
            RunCommand(Cmd::mnuPasteP, PopupContext::kTree);
        } else if (KeyCode == kKeyEnter && mbTreeChanged) {
            const TreeNode selected = tvXML.SelectedItem();
            if (!selected)
                throw AppError::FromNumber(ErrNo::ObjectNotSet);
            if (!selected.Text().isEmpty()) {
                const QString tab = SelectedTabKey();
                if (tab == TabKey::kBrowser)
                    ShowSelectedView();
                else if (tab == TabKey::kText)
                    DoTree();
            }
        } else if (const TreeNode selected = tvXML.SelectedItem(); selected && selected.Key() != m_refreshedKey) {
            // Any other key that moved the selection (Page Up and Down, Home,
            // End, a caption's first letter): the same refresh as the arrows.
            DoTree();
        }
        if (!IsSchemaWindow())
            Delay(10);
    } catch (...) {
        ReportFailure("tvXML_KeyUp");
    }
}

void DocWindow::tvXML_GotFocus()
{
    try {
        miPopupContext = PopupContext::kTree;
        frmMDIMain& main = frmMDIMain::Current();
        if (IsSchemaWindow()) {
            DoMenu();
            main.EnableSchemaMenu();
        } else if (IsTreeRoot(tvXML.SelectedItem())) {
            main.DisableMenuTreeRootSelected();
        } else {
            main.EnableMenuTreeNodeSelected();
        }
    } catch (...) {
        ReportFailure("tvXML_GotFocus");
    }
}

void DocWindow::tvXML_LostFocus()
{
    try {
        if (mbTreeChanged)
            DoTree();
    } catch (...) {
        ReportFailure("tvXML_LostFocus");
    }
}

void DocWindow::tvXML_Collapse(TreeNode)
{
    try {
        TreeNode selected = tvXML.SelectedItem();
        if (IsTreeRoot(selected))
            selected.SetExpanded(true);
    } catch (...) {
        ReportFailure("tvXML_Collapse");
    }
}

void DocWindow::tvXML_Expand(TreeNode)
{
    try {
        // An undo or redo that rebuilds the tree expands nodes on its own:
        // the view in use stays.
        if (!mbUndoRedo)
            miPopupContext = PopupContext::kTree;
    } catch (...) {
        ReportFailure("tvXML_Expand");
    }
}

// ------------------------------------------------------------ renaming

void DocWindow::tvXML_BeforeLabelEdit(int16_t& Cancel)
{
    try {
        const TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        if (RefuseTreeEdit()) {
            Cancel = 1;
            return;
        }
        const XmlNodeType type = GetKeyType(selected);
        if (IsSchemaWindow()) {
            // The root, and a new element that is still without a name.
            if (!IsTreeRoot(selected) && !(type == NODE_ELEMENT && selected.Text().isEmpty()))
                Cancel = 1;
            return;
        }
        // A text, an instruction and a comment are edited by their values; a
        // CDATA section has no name at all: its caption is only its kind.
        if (type == NODE_TEXT || type == NODE_CDATA_SECTION || type == NODE_PROCESSING_INSTRUCTION ||
            type == NODE_COMMENT)
            Cancel = 1;
    } catch (...) {
        ReportFailure("tvXML_BeforeLabelEdit");
    }
}

void DocWindow::tvXML_AfterLabelEdit(int16_t& Cancel, QString& NewString)
{
    try {
        const TreeNode selected = tvXML.SelectedItem();
        if (!selected)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        if (IsTreeRoot(selected)) {
            if (Trim(NewString).size() <= 1) {
                Cancel = 1;
                return;
            }
            ChangeTreeRootText(NewString);
            // A rename that did not happen leaves the caption as it was.
            Cancel = selected.Text() == NewString ? 0 : 1;
            return;
        }
        const bool element = GetKeyType(selected) == NODE_ELEMENT;
        if (IsSchemaWindow() && !(element && selected.Text().isEmpty())) {
            Cancel = 1;
            return;
        }
        if (!ValidateNodeName(NewString)) {
            // The document type's text is its declaration as written, which
            // a caption of "Unnamed" would not change, and a reference's
            // name is the entity it refers to, which "Unnamed" is not: their
            // old captions stay.
            if (GetKeyType(selected) == NODE_DOCUMENT_TYPE || GetKeyType(selected) == NODE_ENTITY_REFERENCE) {
                Cancel = 1;
                return;
            }
            NewString = QStringLiteral("Unnamed");
        } else if (GetKeyType(selected) == NODE_ENTITY_REFERENCE) {
            // A reference names an entity the document declares; refused,
            // it keeps its name.
            if (NewString != selected.Text() &&
                !EntityReferenceFits(NewString, QStringLiteral("This is not a valid node name"))) {
                Cancel = 1;
                return;
            }
        } else if (GetKeyType(selected) == NODE_DOCUMENT_TYPE) {
            // The text writes the document type as its declaration: the new
            // name goes into it, in place of the name it starts with.
            TreeNode(selected).SetTag(RenamedDocumentType(selected.Tag(), NewString));
        } else if (element) {
            // A prefix must be declared where the element stands (by it or
            // an element around it); refused, the element keeps its name.
            if (!ElementEditFits(selected, NewString, selected.Tag(),
                                 QStringLiteral("This is not a valid node name"))) {
                Cancel = 1;
                return;
            }
        }
        mbTreeChanged = true;
        Cancel = 0;
    } catch (...) {
        Cancel = 1;
        ReportCurrentError(ClassName() + QStringLiteral(".tvXMLAfterLabelEdit"));
    }
}

void DocWindow::ChangeTreeRootText(const QString& i_sNew)
{
    if (Trim(i_sNew).size() <= 1)
        return;
    TreeNode selected = tvXML.SelectedItem();
    if (!selected)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    const QString oldName = selected.Text();
    const bool drivePath = IsDrivePath(i_sNew);
    // The document's file goes with it to a new local path; when it cannot,
    // the document keeps its name, so that no later save writes where the
    // user did not agree to.
    if (drivePath && IsDrivePath(oldName) && oldName != i_sNew && !CopyFileConfirm(oldName, i_sNew)) {
        MsgBox(oldName + QStringLiteral(" could not be copied to ") + i_sNew +
                   QStringLiteral(". The document keeps its name."),
               vbExclamation | vbOKOnly);
        return;
    }
    // With no file to copy (an unnamed document, one from the web), the next
    // save would write over a file of the new name: the user says so first.
    if (drivePath && !IsDrivePath(oldName) && FileExist(i_sNew) &&
        MsgBox(i_sNew + QStringLiteral(" already exists. Do you want to replace it?"), vbYesNo | vbInformation,
               QStringLiteral("Copy file ...")) != vbYes)
        return;
    TakeDocumentName(i_sNew);
    if (drivePath)
        frmMDIMain::Current().cmbAddress->setEditText(gsCurrentFile);
}

void DocWindow::TakeDocumentName(const QString& name)
{
    const uint64_t before = tvXML.ChangeVersion();
    QString oldKey;
    if (tvXML.Count() >= 1) {
        TreeNode top = tvXML.Find(Tag);
        if (!top)
            top = tvXML.Root();
        oldKey = top.Key();
        top.SetText(name);
        top.SetKey(name);
    }
    Tag = name;
    SetCaption(name);
    gsCurrentFile = name;
    if (oldKey.isEmpty())
        return;
    // Whatever stands on the root, or was made from the tree just before,
    // takes the new key in this step.
    listView->DocumentRenamed(oldKey, name, before);
    tableView->DocumentRenamed(oldKey, name, before);
    if (CompactView* compact = SchemaCompactView())
        compact->DocumentRenamed(oldKey, name, before);
    const auto follow = [&](QString& key) {
        if (key == oldKey)
            key = name;
    };
    follow(txtXPathTag);
    follow(m_refreshedKey);
    if (m_pathAt == before)
        m_pathAt = tvXML.ChangeVersion();
    for (TextPane* pane : {rtxtXML, rtxtXML2}) {
        if (pane && pane->Tag() == oldKey)
            pane->SetTag(name);
    }
}

QString DocWindow::Truncate(const QString& text, int32_t length)
{
    try {
        return ::Truncate(text, length);
    } catch (...) {
        ReportFailure("Truncate");
    }
    return {};
}
