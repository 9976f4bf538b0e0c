#pragma once
// The XML window's schema view: txtSchema, read-only, with the schema that
// the root element names, and the schema link around it (schemalink.cpp):
// Apply Schema, Goto Schema and Generate Schema, the schema inferred from
// the document. The XML window owns it; the schema window's compact view is
// CompactView (compactview.h).

#include "platform/treestore.h"

#include <QString>

class frmXMLEdit;
class QWidget;
class TextPane;
class XmlNode;

class SchemaView {
public:
    SchemaView(frmXMLEdit& form, QWidget* parent);

    TextPane* txtSchema = nullptr;

    // Loads txtSchema with the schema that the root element names: from a
    // parsed element (nothing: the view stays as it is) or a tree node's
    // attribute string (SchemaLocationOfElement, SchemaLocationOfTag).
    void ShowSchemaOrDTD(const XmlNode& root);
    void ShowSchemaOrDTD(TreeNode root);
    // The first element among the tree root's children; nothing for an
    // empty tree or one without an element at the top.
    TreeNode GetXMLRootNode();
    // Writes `file` (when empty, the one the user picks) as the schema's
    // location on the root element (TagWithSchemaLocation, asking before it
    // replaces a location), regenerates the text as one undo step and loads
    // the schema view again.
    void ApplySchema(const QString& file);
    // The schema view's tab to the front.
    void ShowSchema();
    // Generate Schema: the schema inferred from the tree opened, unnamed, in
    // a new schema window, and the question whether to write its name into
    // the document as its schema location.
    void GenerateSchema();

private:
    // txtSchema := the text read from the location, coloured; kept as it was
    // when nothing is read.
    void LoadSchemaView(const QString& location);
    frmXMLEdit& m_form;
};
