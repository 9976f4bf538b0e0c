#pragma once
// What the list editing tests share: showing a node in the list, finding a
// row by its name, opening the in-place editor on a cell and typing into it.

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "listview/listeditors.h"
#include "listview/listview.h"
#include "platform/listcontrol.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <string>

inline std::string S(const QString& text) { return text.toStdString(); }

// The text a window of the kind writes for the document.
inline QString Written(bool schema, const QString& xml)
{
    DocWindow* w = OpenTestWindow(schema, QStringLiteral("expected.xml"), xml);
    w->TreeChangeTextView();
    const QString text = w->rtxtXML->Text();
    CloseQuietly(*w);
    return text;
}

// The list tab shows the content of the node with that caption ("" the root).
inline void ShowInList(DocWindow* w, const QString& caption)
{
    w->SelectTab(QStringLiteral("listview"));
    w->tvXML.SetSelectedItem(Node(*w, caption));
    w->DoTree();
}

// A schema whose one element declaration carries fixed="x", saved as the
// file of that name in the test's folder and opened as File > Open opens it,
// the list showing the declaration after real clicks on its tab and node.
inline DocWindow* OpenSchemaOnItsDeclaration(const QString& name)
{
    const QString path = TestDir() + QLatin1Char('/') + name;
    WriteFile(path, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                    "\t<xs:element name=\"root\" fixed=\"x\"/>\r\n</xs:schema>");
    DocWindow* w = OpenFileWindow(path);
    if (!w)
        return nullptr;
    ClickTab(w, QStringLiteral("listview"));
    ClickTreeNode(w, Node(*w, QStringLiteral("xs:element")));
    return w;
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
    x = float(w->listView->ListView1->ColumnLeft(ListColumn(column)) + 1);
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

// A click of the mouse on the row's cell of the column, as the user makes it.
inline void ClickCell(DocWindow* w, const QString& row, int column)
{
    ListControl& list = *w->listView->ListView1;
    const ListItem item = RowNamed(w, row);
    ASSERT_TRUE(item) << S(row);
    const QModelIndex index = list.IndexOf(item, column);
    list.ReportView()->scrollTo(index);
    QTest::mouseClick(list.ReportView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.ReportView()->visualRect(index).center());
    RunPending();
}

// Keys typed at the end of the open value editor, then Tab, which commits it.
inline void TypeAtEndAndTab(DocWindow* w, const QString& text)
{
    ListTextBox* editor = w->listView->txtListView;
    ASSERT_FALSE(editor->isHidden());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
    RunPending();
}

// Replaces the editor's text as typing over it does.
inline void TypeOver(ListTextBox* box, const QString& text)
{
    box->selectAll();
    box->insertPlainText(text);
}

// The line editor of the list's label edit while one is open, else nullptr.
inline QLineEdit* LabelEditor(DocWindow* w)
{
    for (QLineEdit* line : w->listView->ListView1->ReportView()->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            return line;
    return nullptr;
}

// Ends the open label edit as the user does: the name typed and Enter, or
// Esc when `name` is null. False when no label edit was open.
inline bool EndLabelEdit(DocWindow* w, const QString& name)
{
    QLineEdit* editor = LabelEditor(w);
    if (!editor)
        return false;
    if (name.isNull()) {
        SendKey(editor, Qt::Key_Escape);
    } else {
        editor->setText(name);
        SendKey(editor, Qt::Key_Return);
    }
    // The editor commits and closes from the event loop.
    RunPending();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Renames the row named `row` as Rename does: the row selected, its label
// edit opened by the command and ended with `name` and Enter. False when the
// label edit did not open.
inline bool RenameRow(DocWindow* w, const QString& row, const QString& name)
{
    ListControl& list = *w->listView->ListView1;
    list.ClearSelection();
    list.SetSelectedItem(RowNamed(w, row));
    w->EditListViewItemName();
    return EndLabelEdit(w, name);
}

// Exactly the rows of these names are selected.
inline void SelectRows(DocWindow* w, const QStringList& names)
{
    ListControl& list = *w->listView->ListView1;
    list.ClearSelection();
    for (const QString& name : names) {
        ListItem row = RowNamed(w, name);
        ASSERT_TRUE(row) << S(name);
        row.SetSelected(true);
    }
}
