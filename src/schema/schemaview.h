#pragma once
// The schema side of a document window: the XML window's schema view
// txtSchema, the schema window's compact view (pctCompactView with its tree
// tvRes) and the compile check of a saved schema.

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

private:
    DocWindow& m_form;
};
