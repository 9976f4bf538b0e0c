#pragma once
// The program's clipboard protocol: what the last copy inside the program was
// and which window made it. The system clipboard carries the copied text; the
// protocol tells the views how to read it (a tree copy, list items, table
// cells) and lets the menus offer Paste.

#include "platform/treestore.h"
#include "platform/xmldom.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

class DocWindow;

// The kind of the last copy: 0 none yet, 1 a tree or compact-view node,
// 2 list items, 3 table cells or rows.
extern int16_t giClipKind;
// The window that made the last tree, compact-view or list copy; nothing at
// start, and nothing again once that window is closed.
extern QPointer<DocWindow> goClipSource;

// One record of the list clipboard: a copied list item.
struct ListClipItem {
    QString name;
    XmlNodeType nodeType = NODE_INVALID;
    QString key;
    QString value;
};
// The list clipboard; element 0 is never used, so an upper bound of 0
// (one element) means that no list items are held.
extern std::vector<ListClipItem> gtListClip;

// The protocol as it is before the main window's load (tests).
void ResetClipboardGlobals();

// A node's XML as every copy of nodes carries it (the tree's and the list's
// copies, and a node dropped on the tree, the list or a text pane): the node
// and its subtree, one tab a level.
QString ClipboardXML(TreeNode node);
