#pragma once
// The schema side of a document window: the XML window's schema view
// txtSchema, the schema window's compact view (pctCompactView with its tree
// tvRes) and the compile check of a saved schema.

#include "platform/treestore.h"

#include <QString>
#include <QStringList>

class DocWindow;
class QWidget;
class TextPane;

class SchemaView {
public:
    SchemaView(DocWindow& form, QWidget* parent);

    TextPane* txtSchema = nullptr;         // XML windows
    QWidget* pctCompactView = nullptr;     // schema windows
    TreeStore tvRes;                       // the compact view's tree

    // Compiles the schema file at `location` (a local file; anything else is
    // not compiled). A compile error is shown in the message box "Schema
    // error!", except one that says the namespace provided differs from the
    // schema's. Nothing with an empty collection of namespaces.
    bool ValidateSchema(const QString& location, const QStringList& namespaces);
    // The compact tree anew from the document tree (to come).
    void ShowCompactView();

private:
    DocWindow& m_form;
};
