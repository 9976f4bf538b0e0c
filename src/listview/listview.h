#pragma once
// The node list of a document window: ListView1, a ListControl with the
// columns "Name", "Node Attributes / Attribute Value" and "Node Text". It
// shows the content of one tree node (its key in ListView1->Tag): the node's
// children in tree order, then its own rows (an element's attributes, or the
// single row of a text, comment, instruction, CDATA section or, in schema
// windows, notation). Items carry their key (a child: its tree node's key;
// an attribute: the element's key, "/" and the name, with the element's key
// in the item's Tag) and their icon, the node type (2 for attributes).
//
// The rows' fill, lookups and searches are listrows.h's, over any list and
// tree; the members of those names here run them on ListView1 and tvXML.
// The schema window's compact view fills and reads its own list with them.

#include "platform/listcontrol.h"
#include "platform/treestore.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class DocWindow;
class OneRegeneration;
struct ListClipItem;
struct WindowDrag;
class ListComboBox;
class ListTextBox;
enum class CellCommit;  // docwindow/cellcommit.h
class QMimeData;
class QObject;
class QPushButton;
class QTimer;
class QWidget;

class NodeListView : private ListControlEvents {
public:
    NodeListView(DocWindow& form, QWidget* parent);
    ~NodeListView() override;

    ListControl* ListView1 = nullptr;
    // The in-place editor over a value or text cell (hidden while no cell is
    // edited; its Tag the column, "1" or "2"), its "..." button, and the
    // timer that keeps it over its row while the list scrolls: the timer
    // runs while an editor of the list has the focus, so it also tells
    // whether one is open. Schema windows also have the value combo for
    // attributes with fixed values and the compositor combo over a row's
    // name; XML windows have neither (nullptr).
    ListTextBox* txtListView = nullptr;
    QPushButton* cmdPop = nullptr;
    QTimer* tmList = nullptr;
    ListComboBox* cmbValue = nullptr;
    ListComboBox* cmbLVSAC = nullptr;
    // The value box or a combo shows over a cell.
    bool EditorOpen() const;
    // The item under edit: set when an editor opens, kept after it closes;
    // a commit looks it up again by key.
    ListItem moEditItem;
    // The first visible row (its index and rounded Left) when an editor got
    // the focus; -1 after a commit.
    int16_t miFirstVisibleIndex = -1;
    int32_t mlFirstVisibleLeft = -1;
    // The editor's Left saved while it is parked above the visible rows.
    float miLSTextboxLeft = 0;
    // The last mouse release over the list, whole twips in its coordinates.
    int32_t mlListMouseX = 0;
    int32_t mlListMouseY = 0;

    // Column widths in twips.
    void SetColumnWidth(ListColumn column, double twips);
    double ColumnWidth(ListColumn column) const;
    // The items by 0-based row, for the node editor and the menus.
    int ItemCount() const;
    QString ItemKey(int row) const;
    QString ItemText(int row, ListColumn column = ListColumn::Name) const;
    XmlNodeType ItemSmallIcon(int row) const;
    void SetItemSelected(int row, bool selected);
    // The list's selected item (-1 when none is). SelectRow selects the item
    // and makes it the current one.
    int SelectedRow() const;
    void SelectRow(int row);

    // The list's events. A click, a double click and the focus make the list
    // the view in use; a click and the focus pick the menu state for the
    // selection (the click then lets pending events run); in the schema
    // window a key press and a mouse release run the window's menu refresh.
    // A double click on the selected child element opens it in the tree.
    void ListView1_Click();
    void ListView1_DblClick();
    void ListView1_GotFocus();
    void ListView1_KeyDown(int16_t& KeyCode, int16_t Shift);
    void ListView1_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    // The list's keys, mouse and drops (listdragdrop.cpp). The release of a
    // key runs the list's shortcuts (Right and Tab: Edit Value; Enter: the
    // focus to the tree; Ctrl+C, Ctrl+V, Ctrl+X, Delete, Ctrl+A; Ctrl+Q, W,
    // E, R: the view modes), the list keeping its Ctrl keys from the menus'
    // shortcuts. A press ends a drag flag left over; a move of the left button
    // past the platform's drag distance from a press on a selected row drags
    // the selected rows (never an instruction's). The release after a drag
    // only clears the drag's icon; a right button shows the pop-up menu (the
    // XML window's items set by the row and the node shown, the schema
    // window's Schema Design menu); another opens the in-place editor at the
    // pointer. A drop of a tree node or of list rows, from this window or
    // another, copies them into the element row it falls on or else into
    // the node the list shows.
    void ListView1_KeyUp(int16_t& KeyCode, int16_t Shift);
    void ListView1_MouseDown(int16_t Button, int16_t Shift, float x, float y);
    void ListView1_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void ListView1_DragOver(float x, float y, int16_t State);
    void ListView1_DragDrop(const WindowDrag& Source, float x, float y);
    // Whether a drag begun in the list left its icon for the next release.
    bool HasDragIcon() const { return m_dragIcon; }
    // The main window's state for the list's selection.
    void SetMenuState();

    // The list anew from the tree's selected node, keeping the selected item
    // by key (an empty list when no node is selected); filled anew for the
    // node it shows, it keeps the user's place: the current row, the
    // selection and the scroll (ListControl::KeptPlace).
    void ShowListView();
    void RowsOfAConstructAgain(uint64_t versionBefore);
    // Whether the list was filled from the tree as it is now: no change of
    // the tree since (TreeStore::ChangeVersion) but the list's own edits,
    // which its rows show.
    bool ShowsTreeAsItIs() const;
    // The document's root took a new key (DocWindow::TakeDocumentName), the
    // tree's version moving from `before`: a list showing the root shows it
    // under the new key, and a list that showed the tree as it was still
    // does (its rows show nothing of the root's own name).
    void DocumentRenamed(const QString& oldKey, const QString& newKey, uint64_t before);
    // One row per child of the tree's selected node (the root or an element).
    void AddAllSubNodesToListView();
    // The selected node's own rows; for a DOCTYPE, an entity reference or
    // (XML windows) a notation, the message that the list cannot show it.
    void AddAllPropertiesToListView();
    // Appends an item (icon and small icon `i_iIcon`, the two sub-items);
    // nothing when the list refuses it (a key already there).
    ListItem AddOneItemToListView(const QString& i_sKey, const QString& i_sText, XmlNodeType i_iIcon,
                                  const QString& i_sValue, const QString& i_sNodeText);
    // Whether an item has exactly this key (the schema window: never for "").
    bool HaveItemByKey(const QString& i_sKey);
    // The key of the tree node whose content the list shows: the tree's
    // selection unless `i_bListOnly`, else read from the list's last item.
    QString GetCurrentListViewKey(bool i_bListOnly = false);
    // Splits one pair name="value": the name, the value into `io_sValue`
    // ("" and the value untouched when it is no such pair).
    QString GetAttributeNameAndValue(const QString& i_sPair, QString& io_sValue);
    // The view mode: 0 large icons, 1 small icons, 2 list, 3 details (the
    // start). A number beyond these raises 380.
    void SetListViewStyle(int16_t i_iStyle);
    int16_t ListViewStyle() const { return ListView1->View(); }
    // When a tree node other than the root is selected: its parent is
    // selected and the window refreshed (DoTree).
    void GoBackToTreeUpLevel();
    // The in-place editor (listedit.cpp). ShowListViewTextBox opens it (in
    // schema windows the value combo for an attribute with fixed values)
    // over the cell at the point (twips, the list's coordinates), or clears
    // the selection when no row is there. The editor's keys move it from
    // cell to cell, committing each (Up, Down; Right, Tab and Ctrl from the
    // value to the text; Left back); the key handler returns true when it
    // moved. CommitValueBox commits the cell: checked, written into the
    // tree and the text, or given its old text back; the box's focus loss
    // runs it (txtListView_LostFocus).
    void ShowListViewTextBox(float x, float y);
    void txtListView_GotFocus();
    bool txtListView_KeyDown(int16_t KeyCode, int16_t Shift);
    void txtListView_LostFocus();
    void CommitValueBox();
    // Schema windows: the value combo's focus and commit, and the compositor
    // combo's commit (the row and its tree node renamed); their focus losses
    // run the commits.
    void cmbValue_GotFocus();
    void cmbValue_LostFocus();
    void cmbLVSAC_LostFocus();
    void CommitValueCombo();
    void CommitCompositor();
    // Follows the list's scrolling with the open editor.
    void tmList_Timer();
    // The "..." button: the open edit committed, then the node editor on the
    // edited row.
    void cmdPop_Click();
    // Commits whichever of the list's editors is open (the list goes behind
    // another view).
    // The list's part of the window's gate (DocWindow::CommitOpenEditors):
    // the value box, the combos and the label edit committed, the rows in
    // hand (the row under a value editor among them) and the scroll kept.
    // A text row whose typed markup became nodes hands on to the first of
    // them, as the tree selects it.
    void CommitOpenEditors();
    // Opens the editor on the item's value cell, the item selected first.
    void OpenEditorOnItem(ListItem item);
    // The new text node whose value is being typed in the value box: while
    // the box is open on it, the text is not written anew from the tree
    // (IsAddingNewNode), which would show the text empty before its value.
    // The box's commit ends the wait: the new text with its value is the
    // command's one write; one left without a value (none typed, or the one
    // typed refused) goes again and writes nothing. "" waits for none.
    void AwaitValue(const QString& key) { m_awaitedKey = key; }
    bool AwaitsValueOf(const QString& key) const { return !m_awaitedKey.isEmpty() && key == m_awaitedKey; }
    // The editor on the row of a node a command just added (a comment, a
    // text). Its commit is a step of its own: the comment's was written by
    // the command, while a new text waits for its value (AwaitValue) and is
    // written with it. False when no editor opened, and the text then waits
    // no longer.
    bool OpenEditorOnNewRow(ListItem row);
    // Puts the text over the open editor's selection (the entity buttons).
    void InsertIntoEditor(const QString& text);
    // The Tag of the node's first text child and its key, or "".
    QString GetFirstNodeText(TreeNode i_oNode, QString& i_sKey);
    // The attribute items as ' name="value"' pairs; the schema window's leaves
    // out those with an empty value.
    QString GetAttrsFromListViewAllItems();
    void ClearListViewSelected();
    // Schema windows: whether the selected item is an attribute whose value
    // is chosen from a list.
    bool IsSpecialAttribute();

    // Renaming (listrename.cpp). The label edit of the Name column opens on
    // an element or attribute row of a list that shows an element (never on
    // the rows of the document's top level, a text, comment, instruction,
    // CDATA, document type or notation row); the schema window offers
    // cmbLVSAC over a compositor's row instead. Its end checks the new name
    // (the name rule, then where it stands: prefixes declared, no attribute
    // twice) and writes it into the tree and the text, or refuses it with the
    // check's message and the old label back. An element that the edit
    // leaves without a name is named "Unnamed".
    void ListView1_BeforeLabelEdit(int16_t& Cancel);
    void ListView1_AfterLabelEdit(int16_t& Cancel, QString& NewString);
    // Rename: the label edit on the selected row. Edit Value: the in-place
    // editor on the selected row's value (report view only). Each commits an
    // edit already open first.
    void EditListViewItemName();
    void EditListViewAttribute();
    // The attribute rows' list form written as the Tag of their element (the
    // row's Tag; forced, the tree's selected node when the row has none).
    // Without `i_bForce` only an attribute row writes. `row`: the selected
    // row when none is given.
    void UpdateAttributesChangeToTree(bool i_bForce, ListItem row = {});
    // The searches, in list order, exact and case-sensitive; each finds only
    // rows of its own kind (1 element, 2 attribute, 3 text, 8 comment).
    ListItem FindAnyAttributeItem(const QString& i_sKey);  // by the row's Tag
    ListItem FindListNodeElementItemByKey(const QString& i_sKey);
    ListItem FindListNodeTextItemByKey(const QString& i_sKey);
    ListItem FindListNodeCommentItemByKey(const QString& i_sKey);
    ListItem FindNodeTextItem();  // the last row when it is a text
    ListItem FindAttributeAtListView(const QString& i_sName);
    bool HaveSameNameAttributeAtListView(const QString& i_sName);
    // New Attribute: an attribute row appended for the element shown, keyed
    // by the element's key, "/" and this window's counter until it is named;
    // selected and, unless silent, in label edit. A name that a row already
    // has is refused with a message.
    void AddNewListViewAttribute(bool i_bSilent = false, const QString& i_sName = {}, const QString& i_sValue = {});

    // New nodes, deleting, moving and selecting (listnodes.cpp). The new-node
    // commands place the node by the selected row (or the first) through the
    // tree's creators and open the editor on it: the in-place editor on a
    // comment's or text's value, the label edit on a new element's row (the
    // tree's label edit where the element is no row of the list). Each
    // command is one undo step and one regeneration of the text.
    void AddNewListViewCommentNode(bool i_bIsSilent = false, const QString& i_sValue = {});
    void AddNewListViewNodeText(bool i_bIsSilent = false, const QString& i_sValue = {});
    // XML windows: an element without a name under the selected element row,
    // named in the tree. Schema windows: named `i_sNodeName` (the schema
    // insertion's), or named in the tree when no name is given.
    void AddNewListViewChildNode(const QString& i_sNodeName = {}, const QString& i_sValue = {});
    void AddNewListViewNode(const QString& i_sNodeName = {}, const QString& i_sValue = {});
    // The list's last row that is no attribute row, or nothing.
    ListItem GetAnyNonAttibuteItemAtListView();
    // Delete: with the in-place editor open its text is emptied; otherwise
    // every selected row goes (an attribute from its element, any other row
    // with its node and subtree; a document type or notation row stays and
    // the status bar says why), the text regenerated once.
    void DeleteListViewItems();
    void DeleteListViewSelectedItem();
    // Move Up and Move Down of the selected row: an attribute's pair changes
    // places with its neighbour's; a node is copied past its neighbouring
    // sibling and the original deleted (the copy has new keys). The list is
    // filled anew with the moved row selected. Nothing moves past an
    // instruction or the document type at the head of the siblings.
    void MoveUpDownOneItemAtListView(bool i_bUp);
    // The list form with the pairs of rows i and i + 1 (moving down) or
    // i - 1 and i (moving up) exchanged; i is 1-based.
    QString GetChangedAttrsByIndexFromListViewAllItems(int i_iIndex, bool i_bUp);
    void SelectAllAtListView();

    // The list's clipboard (listclipboard.cpp). Copy: the selected rows as
    // the program's list records and their XML on the system clipboard (an
    // open editor: its text only). Paste: the records (from the copying
    // window's tree as it is now) into the node the list shows, as one
    // change of the text; after a copy of another kind, the clipboard's
    // text as the tree pastes it. An open editor takes the clipboard's text.
    void CopyListViewItems();
    void PasteListViewItems();
    void PasteTreeNodeToListView();
    // The record a copy makes of a row of this window's list.
    ListClipItem RecordOf(const ListItem& row);
    // Pastes the records into the node the list shows; `source` holds the
    // nodes of element, text and comment records.
    void PasteRecords(const std::vector<ListClipItem>& records, DocWindow* source);
    // The XML text of the list items copied last (element, text and comment
    // items, read from the copying window's tree now), for a text pane; ""
    // when no list copy is held or the node this list shows holds no nodes
    // (a comment, an instruction, a text, a CDATA section, a document
    // type). At the root of a document that has its element they give
    // nothing, as a paste there adds none.
    QString GetCopiedListViewItemsXML();
    // The XML text of list records (their element, text and comment nodes
    // in `source`'s tree now, one after another) as this list would paste
    // them.
    QString ListRecordsXML(const std::vector<ListClipItem>& records, DocWindow* source);
    // Whether the node this list shows takes nodes of the kind from a list
    // paste: not at the root of a document that has its element (nor a
    // text there, which would stand outside every element).
    bool ListPasteTakes(TreeNode listNode, XmlNodeType nodeType);

private:
    void ListInUse(const char* procedure);
    void CreateEditors(QWidget* parent);
    // The commit's write of the cell of the row with the key: the row takes
    // the typed text, the tree its change, the text is written anew.
    CellCommit CommitEditedCell(const QString& key);
    // Removes the text node with the key from the tree when it holds no
    // characters (a new text whose box closed without a value); true when
    // it did.
    bool TakeAwayEmptyText(const QString& key);
    // The first part of both commits: the edited row's cell (moEditItem's
    // `column`) shows the typed text as it is written (`text`, its `old`
    // text kept); false, and nothing shown, when the text is as it was or
    // the pane's text that does not parse refuses the edit.
    bool ShowTypedText(const QString& typed, ListColumn column, QString& old, QString& text);
    // The tree's change for a cell of the item, by its kind and column.
    CellCommit CommitCell(ListItem item, ListColumn column, const QString& text);
    // An element's text cell: its first text changed, added or deleted.
    CellCommit CommitElementText(ListItem item, const QString& text);
    // An attribute's value cell: the value checked, then its owner's
    // attribute string made anew from the rows, checked as a write of the
    // element's attributes and written (RowGone: the owner is no longer in
    // the tree).
    CellCommit CommitAttributeValue(ListItem item, const QString& text);
    // The schema window's value combo's commit of the row with the key: an
    // attribute's value as the value box writes it.
    CellCommit CommitComboValue(const QString& key);
    uint64_t m_filledAt = ~uint64_t(0);  // the tree's ChangeVersion the rows show
    bool m_committing = false;   // a commit moves the focus: no second one meanwhile
    bool m_focusTaken = false;   // the commit follows the focus given to another control
    QString m_editKey;           // the key of moEditItem when it was set
    QString m_awaitedKey;        // see AwaitValue
    bool m_nodesMade = false;    // markup typed as a text became nodes: the rows are filled anew
    // The text row whose node such markup replaced, and the first node made
    // in its place: the row in hand becomes that node's.
    QString m_replacedText;
    QString m_replacedBy;
    // ListControlEvents.
    void GotFocus() override { ListView1_GotFocus(); }
    void KeyDown(int16_t& KeyCode, int16_t Shift) override { ListView1_KeyDown(KeyCode, Shift); }
    void KeyUp(int16_t& KeyCode, int16_t Shift) override { ListView1_KeyUp(KeyCode, Shift); }
    bool KeepsKey(int16_t KeyCode, int16_t Shift) override;
    void MouseDown(int16_t Button, int16_t Shift, float x, float y) override { ListView1_MouseDown(Button, Shift, x, y); }
    void MouseMove(int16_t Button, int16_t Shift, float x, float y) override { ListView1_MouseMove(Button, Shift, x, y); }
    bool AcceptsDrag(const QMimeData* Data) override;
    void DragOver(const QMimeData* Data, QObject* Source, float x, float y, int16_t State) override;
    void DragDrop(const QMimeData* Data, QObject* Source, float x, float y) override;
    void MouseUp(int16_t Button, int16_t Shift, float x, float y) override { ListView1_MouseUp(Button, Shift, x, y); }
    void Click() override { ListView1_Click(); }
    void DblClick() override { ListView1_DblClick(); }
    void BeforeLabelEdit(int16_t& Cancel) override { ListView1_BeforeLabelEdit(Cancel); }
    void AfterLabelEdit(int16_t& Cancel, QString& NewString) override { ListView1_AfterLabelEdit(Cancel, NewString); }
    void LabelEditClosed() override;

    // Renaming and new rows.
    ListItem m_labelItem;               // the row whose label is being edited
    QString m_labelElementKey;          // its key when it is an element's row
    bool m_labelNameTaken = false;      // the edit ended on another attribute's name
    int32_t m_newAttributeCounter = 0;  // numbers the new attribute rows of this window
    // Commits an open in-place editor (which leaves the rows in hand as
    // they were) and gives the selected row, or nothing.
    ListItem CommitAndKeepSelection();
    // The list takes the focus unless it has it (its label edit included),
    // and is the view in use.
    void TakeFocus();
    // A new element with no row in the list is named in the tree.
    void NameInTree(const QString& i_sKey);
    void MoveUpDownOneAttributeItemAtListView(ListItem row, bool i_bUp);
    TreeNode MoveUpDownOneNodeItemAtListView(ListItem row, bool i_bUp);
    // Deletes one row (DeleteListViewSelectedItem's work); an attribute's
    // element is written at once, or noted in `io_sOwners` to be written by
    // the caller. The reason a row stays (a document type, a notation), or "".
    QString DeleteListRow(ListItem row, QStringList* io_sOwners);
    // Whether the attribute rows among `rows` may go: their element's
    // attributes as the rows left write them back, checked as every deletion
    // of an element's attributes is (DocWindow::AttributesWriteFits). A
    // refusal has said why; then no row goes.
    bool AttributeRowsMayGo(const QList<ListItem>& rows);

    // The drag (listdragdrop.cpp).
    bool m_dragIcon = false;     // a drag was begun; the next release only clears it
    bool m_pressed = false;      // the left button went down on the list
    float m_pressX = 0;          // where, twips
    float m_pressY = 0;
    void ShowPopupMenu(float x, float y);
    // The drop's copy of a tree node under `node` (a drop's paste).
    void DropTreeNode(TreeNode dragged, TreeNode node);

    DocWindow& m_form;
};
