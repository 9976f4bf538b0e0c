#pragma once
// "Create Database Schema": an XML schema with one global element per table
// of a data source (views and system tables left out), each holding one
// element (or, with "Attributes by default", one attribute) per column, typed
// from the column's SQL type. Preview shows the schema, OK opens it as a new
// unnamed schema document (databasedialog.h). Names are written as attribute
// values ("&", "<", ">", quotes, tab and line breaks as references), so any
// name gives a schema that parses; one that is no XML name is refused by the
// schema's own compile step.

#include "exchange/databasedialog.h"

#include <QString>

struct OdbcColumn;
struct OdbcTable;
class OdbcConnection;

// How a column of an SQL type is declared: as a simple type, as a string
// restricted to the column's size, or not at all (a type no schema type
// stands for; `known` is false for a type this table does not list).
struct XsdColumnType {
    enum Kind { Simple, String, Nothing } kind = Nothing;
    QString type;      // for Simple: "xsd:integer", ...
    bool known = true;
};
// A text column whose size the driver does not know (0, or none) is a plain
// "xsd:string": a maximum length of 0 would refuse every value.
XsdColumnType XsdTypeOfColumn(int sqlType, bool sizeKnown, qint64 size);

class frmCreateDBSchema : public DatabaseDialog {
    Q_OBJECT
public:
    explicit frmCreateDBSchema(QWidget* parent = nullptr);

    void Form_Load();
    void optAccess_Click() override;
    void txtDS_Change() override;
    // The schema, or "" when there is no source or it cannot be read (told).
    QString GetResXMLSchema();
    // The content of one table's complex type.
    QString GetTableColumnsSchema(OdbcConnection& connection, const OdbcTable& table, const QString& indent);
    // The declaration of one column, or "".
    QString GetADOXColSchemaString(const OdbcColumn& column, const QString& indent);

protected:
    QString Result() override { return GetResXMLSchema(); }
    // A new schema document.
    void OpenResult(const QString& text) override;
};
