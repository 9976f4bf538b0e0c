#pragma once
// The node list of a document window: ListView1 in its report view with the
// columns "Name", "Node Attributes / Attribute Value" and "Node Text". It
// shows the content of one tree node (its key in Tag): the node's attributes,
// then its children. Items carry their key (an attribute item: the element's
// key, "/" and the attribute's name) and their small icon, the node type.

#include "platform/treestore.h"

#include <QString>

class DocWindow;
class QStandardItemModel;
class QTreeView;
class QWidget;

class NodeListView {
public:
    NodeListView(DocWindow& form, QWidget* parent);

    QTreeView* ListView1 = nullptr;
    QStandardItemModel* Items = nullptr;  // rows: items; columns: text, subitem 1, subitem 2
    QString Tag;                          // the key of the tree node shown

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

    // The list anew from the tree's selected node, keeping the selection by key.
    void ShowListView();
    // Commits an edit in progress in the in-place editor (none yet).
    void txtListView_LostFocus();
    // The Tag of the node's first text child and its key, or "".
    QString GetFirstNodeText(TreeNode i_oNode, QString& i_sKey);
    // The attribute items as ' name="value"' pairs; the schema window's leaves
    // out those with an empty value.
    QString GetAttrsFromListViewAllItems();
    void ClearListViewSelected();

private:
    void AddItem(const QString& key, const QString& text, const QString& sub1, const QString& sub2, int icon);
    DocWindow& m_form;
};
