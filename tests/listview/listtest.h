#pragma once
// What the list editing tests share: showing a node in the list, finding a
// row by its name, opening the in-place editor on a cell and typing into it.

#include "support/windowhelper.h"

#include "listview/listeditors.h"
#include "listview/listview.h"
#include "platform/listcontrol.h"

#include <QString>

// The list tab shows the content of the node with that caption ("" the root).
inline void ShowInList(DocWindow* w, const QString& caption)
{
    w->SelectTab(QStringLiteral("listview"));
    w->tvXML.SetSelectedItem(Node(*w, caption));
    w->DoTree();
}

// The list's row whose name column reads `name`; nothing when there is none.
inline ListItem RowNamed(DocWindow* w, const QString& name)
{
    ListControl& list = *w->listView->ListView1;
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).Text() == name)
            return list.Item(i);
    return {};
}

// The point a click on the row's cell of the column makes (twips).
inline void CellPoint(DocWindow* w, const ListItem& row, int column, float& x, float& y)
{
    x = float(w->listView->ListView1->ColumnLeft(column) + 1);
    y = float(row.Top() + 10);
}

// Opens the editor as a click on the cell does.
inline void OpenCell(DocWindow* w, const QString& row, int column)
{
    float x = 0;
    float y = 0;
    CellPoint(w, RowNamed(w, row), column, x, y);
    w->listView->ShowListViewTextBox(x, y);
}

// Replaces the editor's text as typing over it does.
inline void TypeOver(ListTextBox* box, const QString& text)
{
    box->selectAll();
    box->insertPlainText(text);
}
