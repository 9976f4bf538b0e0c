#pragma once
// The schema-instance attributes that name a document's schema on its root
// element: the declaration of the prefix xsi and either
// xsi:noNamespaceSchemaLocation (a schema without a target namespace) or
// xsi:schemaLocation (the target namespace, one blank and the location).
// The sample tree's root and Apply Schema write them into a root's attribute
// string, where values are stored escaped.

#include <QString>

// The XML Schema instance namespace (W3C XML Schema 1.0).
inline const QString kXsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// `xmlns:xsi="..." xsi:noNamespaceSchemaLocation="location"`, or with a target
// namespace `xmlns:xsi="..." xsi:schemaLocation="namespace location"`; no
// blank before or after. The namespace is given as an attribute string
// stores it (escaped, as GetAttributeValue reads it), the location as it is
// (a path or URL, escaped here), so that any location gives a well-formed
// start tag.
QString SchemaLocationAttributes(const QString& storedNamespace, const QString& location);

// Whether a document name can be written as a location: a local path, or a
// name with a colon after its first character (a URL). An unnamed document's
// name cannot.
bool IsLocationName(const QString& name);
