#pragma once
// Sample values of a schema's types and the sample attributes of its
// elements, read from the declarations in a schema window's main tree.
//
// A built-in type has a fixed sample ("string" "Abc", "int" "2", "date"
// "1999-05-31", ...). A simple type of the schema takes its value from the
// first facet of its restriction that applies (a pattern, an enumeration,
// bounds, lengths, digits), else from its base type. Computed numbers are
// written as Str writes them (" 11", "-4", " .5"); counts are rounded half
// to even, and one beyond the 16-bit range makes the sample empty. Facet
// values are used as the tree stores them, escaped. The samples are
// approximations: a pattern's sample, a bound on a date type and "gDay" need
// not be valid values of their type.
//
// A caller that wants to know which facet gave a value passes a link node:
// it becomes that facet's node (also when its value gave nothing and the
// base type's sample was taken), and is left alone otherwise.
//
// Simple types whose restrictions lead back to themselves, and attribute
// groups, extensions or base types that refer to themselves in a faulty
// schema, end where a declaration that is being read already comes again.

#include "platform/treestore.h"

#include <QString>

class SchemaLookup;

// The sample of the built-in type "anyURI": a fixed absolute URL.
inline const QString kAnyUriSample = QStringLiteral("http://www.example.com/");

// The sample of a type given by its local name: a built-in type's, else that
// of the schema's global simple type of that name, else "" (so for the
// built-in types without a sample of their own: ID, IDREF, NCName, QName,
// NMTOKEN, hexBinary, ...).
QString GetSampleData(const SchemaLookup& lookup, const QString& typeName, TreeNode& link);
// The sample of a "simpleType" node, or of an element or attribute
// declaration through its anonymous simple type.
QString GetSimpleTypeSample(const SchemaLookup& lookup, TreeNode node, TreeNode& link);
// An enumeration facet's value; a pattern facet's value made a sample.
QString GetEnumerationSample(TreeNode node);
QString GetPatternSample(TreeNode node);

// The sample attributes of a declaration (an element, a complex type, an
// attribute group, ...): `name="value" ` for every attribute that it, its
// type, its attribute groups and its bases declare, in document order with
// a base's first, each pair followed by one blank. A name comes once: where
// a restriction or an extension declares again a name that its base gives,
// its declaration stands in the base's place (and so for any name declared
// again later on).
QString GetRealXMLNodeAttributesString(const SchemaLookup& lookup, TreeNode node);
