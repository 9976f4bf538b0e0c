#pragma once
// A document's text loaded into a window's tree by both roads of the loaders:
// as it is parsed, and through a document tree (the way fragments go). Shared
// by the tests and the fuzz target (which does not link GoogleTest).

#include <QString>

class TreeStore;

// Where the two roads differ for the text, "" when they do not: whether the
// parse succeeded and its error (code, positions, reason, source text, URL),
// every node of the tree (key, text, tag, images, expanded, selected, in
// order), the key serial after the load, the document element handed back,
// and for a schema window the prefix and what goes to compiling. With
// `schema` the schema window's loader, else the XML window's. With
// `otherWindowActive`, another window whose tree has its element is the
// active one while the text loads (the loaders ask it about the root level
// and give it the prefix); its prefix is compared too.
QString RoadDifference(const QString& text, bool schema, bool otherWindowActive = false);

// The tree a window of the kind builds for the text (the road as parsed),
// made without a window and handed over in `tree` (whatever it held goes);
// true when the text parsed. The program's globals that a load touches (the
// active window, the current file, the key serial, the parse error) are as
// they were afterwards, so a running window is not disturbed.
bool LoadTreeWithoutWindow(const QString& text, bool schema, TreeStore& tree);
