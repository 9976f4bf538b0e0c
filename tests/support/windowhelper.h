#pragma once
// What the document window tests share: a main window to hold the windows,
// a window made as a constructor makes one, and the tree as text.

#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "mainwindow/frmmdimain.h"

#include <QPoint>
#include <QString>
#include <memory>

// The main window, shown, for one test.
class MainWindowHolder {
public:
    MainWindowHolder();
    ~MainWindowHolder();
    frmMDIMain& main() { return *m_main; }

private:
    std::unique_ptr<frmMDIMain> m_main;
};

// A new window of the kind, named `name`, with `text` loaded into its tree
// and counted as saved; the pending activation has run.
DocWindow* OpenTestWindow(bool schemaWindow, const QString& name, const QString& text);

// Closes the window without its save question.
void CloseQuietly(DocWindow& w);

// Lets queued work (the activations) run.
void RunPending();

// The text with every "\n" made a CR LF, as the document holds its line breaks.
QString Crlf(const char* text);

// A pane's text and selection written as one text: "|" marks the caret, "["
// and "]" the ends of a selection; "\n" stands for a CR LF. PutMarked gives
// the pane such a text; Marked reads the pane back in that form.
class TextPane;
void PutMarked(TextPane* pane, const char* marked);
QString Marked(const TextPane* pane);

// The nth node whose caption is `text`, in document order; "" is the root.
TreeNode Node(DocWindow& w, const QString& text, int nth = 1);
TreeNode Node(const TreeStore& tree, const QString& text, int nth = 1);

// One line per node: indent by depth, key, text, [image/selected image], tag.
QString DumpTree(const TreeStore& tree);

// A press and a release of a mouse button at a point of the widget, and a
// key pressed and released on it, as the user makes them.
void SendClick(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton);
void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The document at the path opened as File > Open opens it; nullptr when no
// window shows it.
DocWindow* OpenFileWindow(const QString& path);
// A writable copy of the file at `source` in the test's folder, named `name`
// (the source's own file name when empty), opened as File > Open opens it;
// nullptr, with a failure that names the source, when it cannot be copied
// (a fixture missing, or a document of a package that scripts/setup.sh
// installs).
DocWindow* OpenCopy(const QString& source, const QString& name = {});
// A left click on an item of a view (brought into sight first), as the user
// makes it: the focus moves with it.
class QAbstractItemView;
class QModelIndex;
void ClickItem(QAbstractItemView* view, const QModelIndex& index);
// The label edit open over a view, nullptr when none is.
class QLineEdit;
QLineEdit* OpenLabelEditor(QAbstractItemView* view);
// A click on the view tab of that key ("listview", "tableview", ...), and a
// menu item of the main window chosen, as the user does them.
void ClickTab(DocWindow* w, const QString& key);
void ChooseMenuItem(frmMDIMain& main, const char* item);
// A left click on a node of the window's tree (scrolled into sight first).
void ClickTreeNode(DocWindow* w, TreeNode node);
// A left click on the cell of that column of the node list's first row whose
// name reads `name` (ClickItem); a failure when the list has none.
void ClickListRow(DocWindow* w, const QString& name, int column = 0);
// A click on a cell of grid `grid` of the table as the user makes it
// (column 1, the row's label, selects the whole row).
void ClickGridCell(DocWindow* w, int grid, int row, int col);
// A key as a keyboard gives it: Ctrl goes down, the key goes down and comes
// up, Ctrl comes up (before the key when `ctrlFirst`); each event goes to the
// widget that has the focus at its moment, through the application (the
// menus' shortcuts first), and the event loop turns in between.
void Stroke(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool ctrlFirst = false);
// A command given by one of its roads: "Delete" or "Ctrl+X" stroked on the
// focused control, else the main window's menu item of that name chosen.
void TakeRoad(frmMDIMain& main, const char* road);
