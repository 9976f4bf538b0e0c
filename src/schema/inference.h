#pragma once
// Schema inference: an XML Schema made from a document's tree (the working
// copy, edits not yet written to the text included). One walk over the tree
// declares every element by its first occurrence among its siblings, gives an
// element whose first child is an element a complex type with a sequence of
// its children's declarations, declares every attribute as a required string
// (namespace declarations and names beginning with "xsi" left out), and copies
// comments and the XML declaration. Nothing else is inferred: no simple
// types, occurrence bounds, choices, mixed content or namespaces.

#include "platform/treestore.h"

#include <QString>

// The declarations for a node and its subtree, elements indented by `unit`
// once per level below the top level; lines end with CR LF. The root node
// gives the output of its children. An element that has an earlier sibling
// element of the same name gives nothing (nor do its children). The walk
// keeps its own stack, so a tree of any depth is walked.
QString GetTreeNodesXMLAndConvertToSchemaLocal(TreeNode node, const QString& unit);
// One line per attribute of the attribute string (in its order), each
// `indent` and a required string attribute declaration; none for a name that
// begins with "xsi" or "xmlns".
QString ConvertToSchemaAttrElements(const QString& attributeString, const QString& indent);
// Whether an earlier sibling of the element is an element of the same name.
bool HaveSameNameNodeBefore(TreeNode node);

// The schema document around the declarations: after the document's own XML
// declaration when the body holds a copy of it (in any form XML allows:
// white space and line breaks around "=", either quote), else
// after a declaration with version 1.0 and the Encoding setting, and the
// comment that names the program and its maker's web address.
QString WrapInferredSchema(QString body);
// The text that Generate Schema opens: the declarations of the tree from its
// root, wrapped, parsed and written as the parser writes it (the wrapped text
// unchanged, after a quiet report of its parse error, when it does not
// parse). Empty when the tree gives no declarations.
QString InferredSchemaText(TreeNode root);
