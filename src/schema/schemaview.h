#pragma once
// The schema side of a document window: the XML window's schema view
// txtSchema with the schema link and the schema inferred from the document
// (schemalink.cpp), the schema window's compact view (pctCompactView with its
// tree tvRes), the sample instance in tvRes and the sample document made from
// it (sampletree.cpp), the compile check of a saved schema (schemacompile.cpp)
// and the annotation modes.

#include "platform/treestore.h"

#include <QString>
#include <QStringList>

class DocWindow;
class frmSXMLEdit;
class XmlNode;
struct AnnotationMode;
class QStandardItemModel;
class QTreeView;
class QWidget;
class SplitBar;
class TextPane;
class TreeStoreModel;

class SchemaView {
public:
    SchemaView(DocWindow& form, QWidget* parent);
    ~SchemaView();

    TextPane* txtSchema = nullptr;         // XML windows
    QWidget* pctCompactView = nullptr;     // schema windows
    TreeStore tvRes;                       // the compact view's tree
    // The compact view's controls (schema windows), placed by the window's
    // right-panel layout: the sample tree, the list (items as ListView1's:
    // key and small icon in the same roles), the fragment pane and the bars
    // between them. The path box joins them.
    QTreeView* tvResView = nullptr;
    TreeStoreModel* tvResModel = nullptr;
    QTreeView* lvRes = nullptr;
    QStandardItemModel* lvResItems = nullptr;
    TextPane* rtxtSeg = nullptr;
    SplitBar* pctCvSv = nullptr;
    SplitBar* pctCvSh = nullptr;

    // Schema windows: compiles the schema file at `location` (a saved local
    // file) and says true when it compiles, or when the document uses no
    // namespace at all (nothing is compiled then). Otherwise, false after the
    // message box "Schema error!": a location that is no saved file is
    // named; a compile error brings the text view to the front, shows its
    // description with the path of its declaration (in the document's own
    // prefix), selects that declaration in the tree and puts the caret of
    // the text at it, the first pane taking the focus.
    bool ValidateSchema(const QString& location, const QStringList& namespaces);

    // XML windows: the schema link (schemalink.cpp).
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

    // Schema windows: switches an annotation mode's declaration on the
    // schema element on or off and regenerates the text. Switched off, a
    // declaration whose prefix the schema still uses stays (status panel 1
    // says so), so the text stays well-formed. No schema element: an error.
    void SwitchAnnotationMode(const AnnotationMode& mode, bool on);

    // The compact tree anew from the document tree (to come).
    void ShowCompactView();
    // Brings the main tree to the declaration behind a compact node (to come).
    void NavToRelatedMainTreeNode(TreeNode node);

    // Schema windows: the sample instance (sampletree.cpp).
    // The first global element declaration that the loader marked as a root
    // element ("xmlrootelement"). Without one, the document is saved and, when
    // that wrote it, read again into the window (which renews the marks) and
    // looked at once more; then "This schema does not have root element." is
    // shown and nothing found. Nothing, without a message, for a schema
    // element that is missing or empty.
    TreeNode GetRootElementNode();
    // Builds tvRes anew from the main tree: the sample instance of the schema,
    // rooted at the root element declaration, whose start tag also carries the
    // location attributes that name this schema (none for an unnamed one).
    void TreeToCompactTree();
    // Generate XML by Schema: saves the schema (reading it again when that
    // wrote it), builds the sample tree unless the compact view is the view
    // shown, and opens its XML text, unnamed, in a new XML window.
    void GenXMLBySchema();
    // The expansion calls of the last build (it stops after 1,024).
    int32_t miLoopCount = 0;

    // Declaration edits made on the sample (declarationedits.cpp): each turns
    // a change of a sample node into a change of the declarations in the main
    // tree. Keys are sample keys (a main-tree key, for a later occurrence
    // followed by "=" and a key of its own). Declarations are found by name
    // in the whole schema, the first in document order; one missing is told
    // only in debug mode. While the text holds an edit that does not parse,
    // they change nothing and say why.
    // The first child whose Text has that local part; nothing when none has.
    TreeNode GetChildNodeByName(TreeNode node, const QString& name);
    // The only node of a sample that was empty, just named: a global element
    // declaration of that name (the text is not written anew); a node named
    // below another: AddNewElementAtMainTree for its parent.
    void AddNewNodeToMainTreeFromCVTree(const QString& name);
    // A child element declaration in the content of the parent's element
    // declaration: in its complex type's sequence, all or choice, or in a new
    // all (and a new complex type for a declaration without content). Writes
    // the text and builds the compact view anew.
    void AddNewElementAtMainTree(const QString& parentKey, const QString& name);
    // The attribute, with an empty value, on the sample node and declared in
    // its element declaration's complex type (made when the declaration has
    // no content). Writes the text.
    void AddNewAttrAtMainTree(const QString& key, const QString& name);
    // The element declaration of the old name, and every element reference
    // to it, take the new name. Writes the text.
    void ChangeMainTreeElementByName(const QString& key, const QString& newName, const QString& oldName);
    // The attribute on the sample node (its value emptied), its declaration
    // and every attribute reference to it take the new name.
    void ChangeMainTreeAttributeByAttrName(const QString& key, const QString& newName, const QString& oldName);
    // The attribute off the sample node, and its declaration out of the
    // schema. Writes the text.
    void DeletePropNameValueByKeyAtCV(const QString& key, const QString& name);
    // The difference of the sample node's attribute names, old string to
    // new, as renames, additions and deletions of their declarations; the
    // text written once at the end when one of them changed it.
    void ChangeMainTreeAttributesByAttrString(const QString& key, const QString& newString,
                                              const QString& oldString);

private:
    // The schema window this view belongs to (error 438 in an XML window).
    frmSXMLEdit& SchemaForm() const;
    // Writes the text from the main tree, or, while a string of attribute
    // edits runs, once at its end.
    void WriteSchemaText();
    // The refusal of an edit while the text holds what does not parse.
    bool RefuseDeclarationEdit();
    int m_textWriteHeld = 0;
    bool m_textWriteOwed = false;
    // txtSchema := the text read from the location, coloured; kept as it was
    // when nothing is read.
    void LoadSchemaView(const QString& location);
    DocWindow& m_form;
};
