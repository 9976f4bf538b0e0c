#pragma once
// The rows of a node list, over any list and the tree it shows: the fill
// from the tree's selected node, the lookups and searches of rows, the key
// of the node a list shows, and the attribute rows written back as an
// element's attribute string. The document window's list (NodeListView, on
// ListView1 and tvXML) and the schema window's compact view (on its own list
// and sample tree) both fill and read their rows with these.
//
// Rows carry their key (a child: its tree node's key; an attribute: the
// element's key, "/" and the name, with the element's key in the row's Tag)
// and their icon, the node kind (NODE_ATTRIBUTE for attributes). `form` is the window the
// list belongs to: a schema window lists every attribute a construct allows,
// and a failure is reported under the window's class name.

#include "platform/listcontrol.h"
#include "platform/treestore.h"

#include <QString>
#include <cstdint>

class DocWindow;

namespace listrows {

// One row per child of the tree's selected node (the root or an element),
// appended; an XML window's list is left with no row selected.
void AddAllSubNodesToListView(const DocWindow& form, ListControl& list, TreeStore& tree);
// The selected node's own rows; for a DOCTYPE, an entity reference or (XML
// windows) a notation, the message that the list cannot show it.
void AddAllPropertiesToListView(const DocWindow& form, ListControl& list, TreeStore& tree);
// Appends a row (icon and small icon the node's kind `icon`, the two
// sub-items); nothing when the list refuses it (a key already there).
ListItem AddOneItemToListView(const DocWindow& form, ListControl& list, const QString& key, const QString& text,
                              XmlNodeType icon, const QString& value, const QString& nodeText);
// Whether a row has exactly this key (the schema window: never for "").
bool HaveItemByKey(const DocWindow& form, const ListControl& list, const QString& key);
// The key of the tree node whose content the list shows: the tree's
// selection unless `listOnly`, else read from the list's last row.
QString GetCurrentListViewKey(const DocWindow& form, const ListControl& list, const TreeStore& tree, bool listOnly);
// The Tag of the node's first text child and its key, or "".
QString GetFirstNodeText(const DocWindow& form, TreeNode node, QString& key);

// The attribute rows as ' name="value"' pairs; the schema window's leave out
// those with an empty value, but for `named`: a row being named is written
// with its empty value too, so that its name is checked where it will stand
// once it has a value, in both kinds of window.
QString GetAttrsFromListViewAllItems(const DocWindow& form, const ListControl& list, const ListItem& named = {});
// The same with the pairs of rows i and i + 1 (moving down) or i - 1 and i
// (moving up) exchanged; i is 1-based.
QString GetChangedAttrsByIndexFromListViewAllItems(const DocWindow& form, const ListControl& list, int index,
                                                   bool up);
// One row's pair appended: none for a row not named yet, nor in a schema
// window for an empty value unless `evenEmpty`; a value holding a double
// quote goes between single quotes.
void AppendAttributePair(const DocWindow& form, QString& attrs, const ListItem& row, bool evenEmpty = false);

// The searches, in list order, exact and case-sensitive; each finds only
// rows of its own kind (element, attribute, text, comment).
ListItem FindAnyAttributeItem(const ListControl& list, const QString& key);  // by the row's Tag
ListItem FindListNodeElementItemByKey(const ListControl& list, const QString& key);
ListItem FindListNodeTextItemByKey(const ListControl& list, const QString& key);
ListItem FindListNodeCommentItemByKey(const ListControl& list, const QString& key);
ListItem FindNodeTextItem(const ListControl& list);  // the last row when it is a text
ListItem FindAttributeAtListView(const ListControl& list, const QString& name);
bool HaveSameNameAttributeAtListView(const ListControl& list, const QString& name);

}  // namespace listrows
