#pragma once
// The schema side of a document window: the XML window's schema view
// txtSchema, the schema window's compact view (pctCompactView with its tree
// tvRes), the sample instance in tvRes and the sample document made from it
// (sampletree.cpp), and the compile check of a saved schema.

#include "platform/treestore.h"

#include <QString>
#include <QStringList>

class DocWindow;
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

    // Compiles the schema file at `location` (a local file; anything else is
    // not compiled). A compile error is shown in the message box "Schema
    // error!", except one that says the namespace provided differs from the
    // schema's. Nothing with an empty collection of namespaces.
    bool ValidateSchema(const QString& location, const QStringList& namespaces);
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

private:
    DocWindow& m_form;
};
