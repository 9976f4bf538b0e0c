#pragma once
// The one serialiser: a tree node and everything below it as XML text.
//
// Lines end with CR LF; elements are indented by `indent` once per level below
// the top node's children; text is written inline with the tags around it;
// comments and processing instructions start their line; an empty element is
// written with start and end tag; nothing is escaped (the nodes hold escaped
// text already); no line break at the end of the whole document.
//
// Inside an element with xml:space="preserve" (and its descendants, until an
// xml:space="default"), white space is content: nothing is added there, no
// line break and no indent, so that the text parses back to the same nodes.
//
// CDATA sections, entity references and the document type declaration are
// written out as well ("<![CDATA[...]]>", "&name;", "<!DOCTYPE ...>"), so that
// an edit of the tree never drops them from the document. CDATA sections and
// entity references are character data and stand inline like text.

#include "platform/treestore.h"

#include <QString>
#include <cstdint>

QString GetTreeNodesXML(TreeNode node, const QString& indent);
// 1 for the top node and its children, 2 for theirs, and so on; 0 for nothing.
int16_t GetNodeLevel(TreeNode node);
