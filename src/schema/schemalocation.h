#pragma once
// The schema-instance attributes that name a document's schema on its root
// element: the declaration of the prefix xsi and either
// xsi:noNamespaceSchemaLocation (a schema without a target namespace) or
// xsi:schemaLocation (the target namespace, white space and the location).
// The sample tree's root and Apply Schema write them into a root's attribute
// string, where values are stored escaped; the schema view reads them from a
// root's attribute string or from a parsed root element.

#include <QString>
#include <functional>

class XmlNode;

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

// A value as an attribute string stores it (the loader's escaping), and
// back: the references to the predefined entities and to characters
// replaced; a reference to any other entity stays as written.
QString StoredAttributeValue(const QString& value);
QString StoredAttributeText(const QString& stored);

// The location named by a root's attribute string: xsi:schemaLocation first
// (the part after its first line feed, else after its first blank; nothing
// without either), else xsi:noNamespaceSchemaLocation; unescaped.
QString SchemaLocationOfTag(const QString& attributeString);
// The location named by a parsed root element: xsi:noNamespaceSchemaLocation
// first, else xsi:schemaLocation (after its first line feed, else after its
// first blank, else the whole value).
QString SchemaLocationOfElement(const XmlNode& element);

// A root's attribute string with `location` written as its schema's
// location: set on an empty string; an existing xsi:schemaLocation or
// xsi:noNamespaceSchemaLocation replaced when `proceed` says yes (only its
// location part; the string as it was when it says no); otherwise the
// no-namespace location appended after one blank, with the declaration of
// xsi unless the root declares that prefix already.
QString TagWithSchemaLocation(const QString& attributeString, const QString& location,
                              const std::function<bool()>& proceed);
