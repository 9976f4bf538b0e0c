#pragma once
// The schema window's annotation modes: SQL Server's mapping-schema
// annotations (prefix sql) and Oracle XML DB's (prefix xdb). Switching a mode
// on declares its namespace on the schema element; switching it off takes
// the program's own declaration away again. The list view offers a mode's
// annotation attributes while its flag is set (mbEnabledMsSQL,
// mbEnabledOracle of the schema window).

#include <QString>

class TreeNode;

struct AnnotationMode {
    QString prefix;       // "sql", "xdb"
    QString declaration;  // the text the program writes: xmlns:prefix="namespace"
};

const AnnotationMode& MsSqlAnnotations();
const AnnotationMode& OracleAnnotations();

// The schema element's attribute string with the mode's declaration
// appended after a blank, or unchanged when it declares the prefix already
// (in any text).
QString TagWithAnnotationMode(const QString& attributeString, const AnnotationMode& mode);
// The attribute string without the program's own declaration text (each
// occurrence with the blank before it, then any left); a declaration of
// the prefix in another text stays.
QString TagWithoutAnnotationMode(const QString& attributeString, const AnnotationMode& mode);
// Whether an element or attribute name at or below the node uses the
// mode's prefix.
bool UsesAnnotationPrefix(TreeNode node, const AnnotationMode& mode);
