#pragma once
// What the schema tests share: schema texts, a schema window holding one,
// and the sample tree written with its keys named after the declarations.

#include "support/windowhelper.h"

#include "platform/treestore.h"
#include "schema/declarations.h"

#include <QString>
#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The body inside <xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" ...>,
// with `attributes` (e.g. a target namespace) added to the schema element.
QString Xsd(const QString& body, const QString& attributes = QString());

// A schema window named `path` holding the text, counted as saved.
frmSXMLEdit* OpenSchema(const QString& path, const QString& text);

// The window's lookups over its main tree.
SchemaLookup Lookup(DocWindow& w);

// The first main-tree node below the schema element (depth first) of the
// construct (local name) whose attribute `attr` is `value`.
TreeNode Decl(DocWindow& w, const QString& construct, const QString& value, const QString& attr = QStringLiteral("name"));

// A main-tree node as "construct:value" (its name, ref or value attribute).
QString DeclName(TreeNode node);

// One line per sample node, indented by depth: its key, its text and its Tag.
// A key part that is a main-tree key is written as that node's DeclName, a
// new key as "new<type>", so "element:b=new1" is a later node for element b
// and "enumeration:red=new3" a text whose value that facet gave.
QString SampleDump(DocWindow& w);

// A node and its subtree on one line: its Text, its Tag in braces when it has
// one, and its children in parentheses, e.g. xs:element{name="a"}(xs:complexType).
QString Outline(TreeNode node);

// libxml2's verdict: "" when the schema text compiles and, when a document
// is given, the document is valid against it; else its messages (or what
// could not be read). Given the schema's path, its includes and imports are
// read from beside it.
QString LibxmlVerdict(const QString& schemaText, const QString& documentText = QString(),
                      const QString& schemaPath = QString());

// A left click on the main tree's node, as the user makes it (the menus follow).
void ClickNode(DocWindow* w, TreeNode node);
