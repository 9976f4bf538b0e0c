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
#include <vector>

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

// The main-tree node that a sample node stands for, by its real key: an
// element's declaration; for a sample text the facet that gave its value,
// and nothing else. A text under a later occurrence of an element carries
// the element declaration's key without standing for it.
TreeNode SampleDeclaration(const TreeStore& tvXML, TreeNode sample);

// The target namespace of the schema element, as its Tag stores it ("" when
// it has none).
QString TargetNamespace(TreeNode schema);
// Whether a qualified name written in an attribute of `node` (a ref, type or
// base value) names something of the target namespace: its prefix bound
// there to it, or, without a prefix, the default namespace in scope is it or
// there is none. Bindings are read from the Tags of the node and its
// ancestors, as stored.
bool NamesTargetNamespace(TreeNode node, QStringView qname, const QString& targetNamespace);

// An attribute of a node below the schema element whose value (a name, or a
// list of names) refers to a global declaration.
struct DeclarationReference {
    TreeNode node;
    QString attribute;
};
struct DeclarationAndReferences {
    TreeNode declaration;
    std::vector<DeclarationReference> references;
};
// In one walk below the schema element, in document order: the first
// declaration of the construct (a local name such as "element") whose name is
// `localName`, at any depth, and every attribute that refers to the global
// declaration of that construct and name in the schema's target namespace
// (NamesTargetNamespace): the ref of an element, attribute, group or
// attribute group, an element's substitutionGroup, and for a type the type
// of an element or attribute, the base of a restriction or extension, a
// list's itemType and a union's memberTypes.
DeclarationAndReferences FindDeclarationAndReferences(TreeNode schema, const QString& construct,
                                                      const QString& localName);
// The element particles below the schema element whose ref names the global
// element declaration `declaration` (its prefix, or the default namespace,
// resolved where the ref is written, as FindDeclarationAndReferences
// resolves it), those inside the declaration itself left out, in document
// order. None when `declaration` is no global element declaration, or when
// another global element declaration of its name is left for them to name.
std::vector<TreeNode> ElementReferencesTo(TreeNode schema, TreeNode declaration);
// A reference's value (a name or a list of names) written on `node` with
// each name of `localName` in the target namespace made `newName`, its prefix
// kept; the value as it was when it names no such declaration.
QString ReferenceRenamed(TreeNode node, QStringView value, const QString& localName, const QString& newName,
                         const QString& targetNamespace);
