#pragma once
// The node list of a document window: ListView1 in its report view with the
// columns "Name", "Node Attributes / Attribute Value" and "Node Text". It
// shows the content of one tree node (its key in Tag): the node's attributes,
// then its children. Items carry their key (an attribute item: the element's
// key, "/" and the attribute's name) and their small icon, the node type.

#include "platform/treestore.h"

#include <QString>
#include <cstdint>

class DocWindow;
class QLineEdit;
class QStandardItemModel;
class QObject;
class QTimer;
class QTreeView;
class QWidget;

class NodeListView {
public:
    NodeListView(DocWindow& form, QWidget* parent);
    ~NodeListView();

    QTreeView* ListView1 = nullptr;
    QStandardItemModel* Items = nullptr;  // rows: items; columns: text, subitem 1, subitem 2
    QString Tag;                          // the key of the tree node shown
    // The in-place editor over an item and its timer, which runs exactly
    // while the editor is open (the editing itself comes with the list's
    // edits; until then the editor stays hidden and the timer stopped).
    QLineEdit* txtListView = nullptr;
    QTimer* tmList = nullptr;
    bool EditorOpen() const;

    // Item data roles.
    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr int SmallIconRole = Qt::UserRole + 2;

    // Column widths in twips.
    void SetColumnWidth(int column, double twips);
    double ColumnWidth(int column) const;
    int ItemCount() const;
    QString ItemKey(int row) const;
    QString ItemText(int row, int column = 0) const;
    int ItemSmallIcon(int row) const;
    bool ItemSelected(int row) const;
    void SetItemSelected(int row, bool selected);
    // The list's selected item: the current item when it is selected, else
    // the first selected one; -1 when none is. SelectRow selects the item
    // and makes it the current one.
    int SelectedRow() const;
    void SelectRow(int row);

    // The list's events that set the main window's menus: a click and the
    // focus make the list the view in use and pick the state for its
    // selection; in the schema window a key press and a mouse release run
    // the window's menu refresh. Key presses and clicks reach them after the
    // list has moved its selection.
    void ListView1_Click();
    void ListView1_GotFocus();
    void ListView1_KeyDown(int16_t KeyCode, int16_t Shift);
    void ListView1_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    // The main window's state for the list's selection.
    void SetMenuState();

    // The list anew from the tree's selected node, keeping the selection by key.
    void ShowListView();
    // The view mode: 0 large icons, 1 small icons, 2 list (the names alone),
    // 3 details (the report view with its column headers, the start). A
    // number beyond these raises 380.
    void SetListViewStyle(int16_t i_iStyle);
    int16_t ListViewStyle() const { return m_style; }
    // When a tree node other than the root is selected: its parent is
    // selected and the window refreshed (DoTree).
    void GoBackToTreeUpLevel();
    // Commits an edit in progress in the in-place editor (none yet).
    void txtListView_LostFocus();
    // The Tag of the node's first text child and its key, or "".
    QString GetFirstNodeText(TreeNode i_oNode, QString& i_sKey);
    // The attribute items as ' name="value"' pairs; the schema window's leaves
    // out those with an empty value.
    QString GetAttrsFromListViewAllItems();
    void ClearListViewSelected();

private:
    void ConnectEvents();
    void ListInUse(const char* procedure);
    void AddItem(const QString& key, const QString& text, const QString& sub1, const QString& sub2, int icon);
    DocWindow& m_form;
    int16_t m_style = 3;
    QObject* m_eventFilter = nullptr;  // goes before the list, which may outlive this
};
