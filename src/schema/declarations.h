#pragma once
// Finding declarations in a schema window's main tree (tvXML), where every
// construct of the schema is a node: the schema element, a global
// declaration named by a ref, type or base attribute, and any declaration by
// an attribute value. Names are compared by the local part of a node's Text
// (the prefix dropped) and by attribute values as its Tag stores them,
// exactly and case-sensitively. Global declarations are the direct children
// of the schema element; the first in document order wins.
//
// And the key helpers of the sample tree (tvRes): the key path's cycle guard
// and the main-tree key inside a sample node's key.

#include "platform/treestore.h"

#include <QHash>
#include <QString>

class SchemaLookup {
public:
    // `rootKey` is the key of the tree's root node, the window's Tag. With
    // `indexed`, the global declarations are found through an index made at
    // the first lookup: for a caller that does not change the tree while it
    // keeps the lookup (a build of the sample tree). The answers are the
    // walk's either way.
    SchemaLookup(const TreeStore& tree, const QString& rootKey, bool indexed = false);

    const TreeStore& Tree() const { return m_tree; }

    // The first child of the root node whose local name is "schema"; nothing
    // when there is none or the root has no children.
    TreeNode GetSchemaNode() const;
    // The first global declaration of the construct (a local name such as
    // "complexType") whose name attribute equals the local part of `name`.
    TreeNode GetRefNode(const QString& name, const QString& construct) const;
    // A global "attribute" of that name, else a global "complexType".
    TreeNode GetRefAttrNode(const QString& name) const;
    TreeNode GetRefAttrGroupNode(const QString& name) const;
    TreeNode GetRefTypeNode(const QString& name) const;
    TreeNode GetRefSimpleTypeNode(const QString& name) const;
    // The first node below `start` (the schema element when nothing is given),
    // depth first in document order, of the construct whose attribute
    // `attrName` equals the local part of `value`. Only the sought value loses
    // its prefix.
    TreeNode GetAnyNodeByNNameAttrNameAttrValue(TreeNode start, const QString& value, const QString& construct,
                                                const QString& attrName) const;

private:
    TreeNode FindGlobal(const QString& localName, const QString& construct) const;
    TreeNode SearchBelow(TreeNode parent, const QString& value, const QString& construct,
                         const QString& attrName) const;

    const TreeStore& m_tree;
    QString m_rootKey;
    bool m_indexed = false;
    // The index: the schema element, and the first global declaration for
    // each construct and name ("construct" NUL "name").
    mutable bool m_indexMade = false;
    mutable TreeNode m_schema;
    mutable QHash<QString, TreeNode> m_globals;
};

// Whether the local part of the node's Text (GetPureName's) is `local`, a
// name that is not blank; without making a string of it.
bool HasLocalName(TreeNode node, QStringView local);

// True when the key occurs at least twice in the key path (keys each
// followed by ";"); an occurrence counts when ";" or the end of the path
// follows it. False for an empty path or key.
bool HaveTwoAppears(const QString& keySeq, const QString& key);

// The main-tree key of a sample node's key: the part before the first "=";
// a key without "=" whole; "" for an empty key or one of blanks only.
QString GetRealKey(const QString& key);
