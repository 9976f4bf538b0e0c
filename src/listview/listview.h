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
// The fill procedures take the list and the tree they work on, ListView1
// and tvXML when none is given, so that the schema window's compact view
// fills its own list from its own tree with the same code.

#include "platform/listcontrol.h"
#include "platform/treestore.h"

#include <QString>
#include <cstdint>

class DocWindow;
class ListComboBox;
class ListTextBox;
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
    void SetColumnWidth(int column, double twips);
    double ColumnWidth(int column) const;
    // The items by 0-based row, for the node editor and the menus.
    int ItemCount() const;
    QString ItemKey(int row) const;
    QString ItemText(int row, int column = 0) const;
    int ItemSmallIcon(int row) const;
    bool ItemSelected(int row) const;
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
    // The main window's state for the list's selection.
    void SetMenuState();

    // The list anew from the tree's selected node, keeping the selected item
    // by key.
    void ShowListView();
    // One row per child of the tree's selected node (the root or an element).
    void AddAllSubNodesToListView(ListControl* i_oList = nullptr, TreeStore* i_oTree = nullptr);
    // The selected node's own rows; for a DOCTYPE, an entity reference or
    // (XML windows) a notation, the message that the list cannot show it.
    void AddAllPropertiesToListView(ListControl* i_oList = nullptr, TreeStore* i_oTree = nullptr);
    // Appends an item (icon and small icon `i_iIcon`, the two sub-items);
    // nothing when the list refuses it (a key already there).
    ListItem AddOneItemToListView(const QString& i_sKey, const QString& i_sText, int16_t i_iIcon,
                                  const QString& i_sValue, const QString& i_sNodeText,
                                  ListControl* i_oList = nullptr);
    // Whether an item has exactly this key (the schema window: never for "").
    bool HaveItemByKey(const QString& i_sKey, ListControl* i_oList = nullptr);
    // The key of the tree node whose content the list shows: the tree's
    // selection unless `i_bListOnly`, else read from the list's last item.
    QString GetCurrentListViewKey(bool i_bListOnly = false, ListControl* i_oList = nullptr,
                                  TreeStore* i_oTree = nullptr);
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
    // moved. txtListView_LostFocus commits the cell: checked, written into
    // the tree and the text, or given its old text back.
    void ShowListViewTextBox(float x, float y);
    void txtListView_GotFocus();
    bool txtListView_KeyDown(int16_t KeyCode, int16_t Shift);
    void txtListView_LostFocus();
    // Schema windows: the value combo's focus and commit, and the compositor
    // combo's commit (the row and its tree node renamed).
    void cmbValue_GotFocus();
    void cmbValue_LostFocus();
    void cmbLVSAC_LostFocus();
    // Follows the list's scrolling with the open editor.
    void tmList_Timer();
    // The "..." button: the open edit committed, then the node editor on the
    // edited row.
    void cmdPop_Click();
    void cmdPop_GotFocus();
    // Commits whichever of the list's editors is open (the list goes behind
    // another view).
    void CommitOpenEditors();
    // Opens the editor on the item's value cell, the item selected first.
    void OpenEditorOnItem(ListItem item);
    // Puts the text over the open editor's selection (the entity buttons).
    void InsertIntoEditor(const QString& text);
    // The Tag of the node's first text child and its key, or "".
    QString GetFirstNodeText(TreeNode i_oNode, QString& i_sKey);
    // The attribute items as ' name="value"' pairs; the schema window's leaves
    // out those with an empty value.
    QString GetAttrsFromListViewAllItems(ListControl* i_oList = nullptr);
    void ClearListViewSelected(ListControl* i_oList = nullptr);
    // Schema windows: whether the selected item is an attribute whose value
    // is chosen from a list.
    bool IsSpecialAttribute();

private:
    void ListInUse(const char* procedure);
    void CreateEditors(QWidget* parent);
    // The commit's work on the tree for the item's cell; false when it ended
    // the commit early (the element's tree node is gone).
    bool CommitCell(ListItem item, int column, const QString& text, const QString& old);
    bool m_committing = false;   // a commit moves the focus: no second one meanwhile
    bool m_focusTaken = false;   // the commit follows the focus given to another control
    QString m_editKey;           // the key of moEditItem when it was set
    void AddAttributeRows(ListControl& list, TreeNode element);
    // ListControlEvents.
    void GotFocus() override { ListView1_GotFocus(); }
    void KeyDown(int16_t& KeyCode, int16_t Shift) override { ListView1_KeyDown(KeyCode, Shift); }
    void MouseUp(int16_t Button, int16_t Shift, float x, float y) override { ListView1_MouseUp(Button, Shift, x, y); }
    void Click() override { ListView1_Click(); }
    void DblClick() override { ListView1_DblClick(); }

    DocWindow& m_form;
};
