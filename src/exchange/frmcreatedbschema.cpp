/*
 * Builds an XML schema text from the tables and columns of an ODBC source. GetResXMLSchema opens
 * the connection and writes the frame and one global element per table; GetTableColumnsSchema
 * fills in the table's complex type, and GetADOXColSchemaString adds one declaration per column,
 * typed by XsdTypeOfColumn. The text is put together by plain string appending, so each level is
 * handed its indent and must close what it opens. The "Attributes by default" box is read both per
 * table and per column, and the two readings have to agree for the schema to be valid.
 */
#include "exchange/frmcreatedbschema.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "exchange/datarowdocument.h"
#include "mainwindow/frmmdimain.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/odbc.h"
#include "platform/textpane.h"
#include "platform/text.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace {

// Ends the lines of the schema text, whatever the platform's own line end is.
const QLatin1String kLineEnd("\r\n");

// A table's or column's name as the value of a name attribute: a database
// allows quotes, "&" and "<" in its names.
QString NameValue(const QString& name)
{
    QString out;
    // Uses the same escaping as the data-row documents in attribute form, so a name such as R&D
    // cannot break the markup around it.
    AppendDataRowValue(out, name, DataRowForm::Attributes);
    return out;
}

}  // namespace

XsdColumnType XsdTypeOfColumn(int sqlType, bool sizeKnown, qint64 size)
{
    // Builds the answer for a type that needs no more than a name: the declaration then fits in
    // one empty tag.
    auto simple = [](const char* type) { return XsdColumnType{XsdColumnType::Simple, QLatin1String(type), true}; };
    switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return simple("xsd:integer");
    case SQL_REAL:
        return simple("xsd:float");
    case SQL_FLOAT:  // ODBC's FLOAT is of double precision unless told otherwise
    case SQL_DOUBLE:
        return simple("xsd:double");
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return simple("xsd:decimal");
    case SQL_DATETIME:  // also SQL_DATE of ODBC 2
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return simple("xsd:dateTime");
    case SQL_BIT:
        return simple("xsd:boolean");
    case SQL_GUID:
        return simple("xsd:ID");
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return simple("xsd:hexBinary");
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        // A VARCHAR of known size 50 passes this test and becomes a String, later written with a
        // maxLength of 50. With size 0 or no known size it becomes a plain xsd:string.
        if (!sizeKnown || size == 0)
            return simple("xsd:string");
        return XsdColumnType{XsdColumnType::String, QString(), true};
    // Nothing with known set to true: the column is left out without a message. The default case
    // differs just in that flag, which makes GetADOXColSchemaString report the type.
    case SQL_UNKNOWN_TYPE:
        return XsdColumnType{XsdColumnType::Nothing, QString(), true};
    default:
        return XsdColumnType{XsdColumnType::Nothing, QString(), false};
    }
}

frmCreateDBSchema::frmCreateDBSchema(QWidget* parent)
    : DatabaseDialog(QStringLiteral("frmCreateDBSchema"), QStringLiteral("Create Database Schema"), false, parent)
{
    resize(TwipsToPixelsX(9600), TwipsToPixelsY(8400));

    AddAttributesBox();
    AddPreview();
    AddOkCancel();

    auto* options = new QHBoxLayout;
    options->addWidget(chkAttr);
    options->addStretch(1);
    options->addWidget(cmdPre);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(options);
    layout->addWidget(txtSample, 1);
    layout->addLayout(OkCancelRow());
}

void frmCreateDBSchema::Form_Load()
{
    try {
        LoadSources();
        // Sets the button's first state from the source text; txtDS_Change applies the same rule
        // afterwards.
        cmdPre->setEnabled(!txtDS->text().isEmpty());
    } catch (...) {
        ReportHere("Form_Load");
    }
}

void frmCreateDBSchema::optAccess_Click()
{
    try {
        txtDS->clear();
    } catch (...) {
        ReportHere("optAccess_Click");
    }
}

void frmCreateDBSchema::txtDS_Change()
{
    try {
        cmdPre->setEnabled(!txtDS->text().isEmpty());
    } catch (...) {
        ReportHere("txtDS_Change");
    }
}

QString frmCreateDBSchema::GetResXMLSchema()
{
    try {
        const std::unique_ptr<OdbcConnection> connection = OpenConnection();
        // Declared outside the lambda so that the list outlives the read. A missing connection or
        // a failed read ends the method with "" before any text is built.
        std::vector<OdbcTable> tables;
        if (!connection || !ReadFromSource([&] { tables = connection->Tables(); }))
            return QString();
        // An empty Encoding setting: a declaration that names none, which
        // still parses.
        QString out = BlanksOnly(gsEncoding) ? QStringLiteral("<?xml version=\"1.0\"?>")
                                             : QStringLiteral("<?xml version=\"1.0\" encoding=\"") + gsEncoding +
                                                   QStringLiteral("\"?>");
        out += kLineEnd;
        out += QStringLiteral("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">") + kLineEnd;
        const QString u = QStringLiteral("\t");
        // The total counts the entries of the whole list, also those skipped below. The step is
        // therefore taken before the test for a table: with 10 entries of which 4 are tables, the
        // progress still runs through all 10.
        WorkStage(QStringLiteral("Reading the tables ..."), qint64(tables.size()));
        qint64 done = 0;
        for (const OdbcTable& table : tables) {
            WorkStep(done++);
            if (!CountsAsTable(table.type))
                continue;
            out += u + QStringLiteral("<xsd:element name=\"") + NameValue(table.name) + QStringLiteral("\">") + kLineEnd;
            out += u + u + QStringLiteral("<xsd:complexType>") + kLineEnd;
            // The connection is still open here and is lent to the column reader, so it has to
            // live until the loop ends. Three tabs put the columns' lines one level below the
            // complexType line, which has two.
            out += GetTableColumnsSchema(*connection, table, u + u + u);
            out += u + u + QStringLiteral("</xsd:complexType>") + kLineEnd;
            out += u + QStringLiteral("</xsd:element>") + kLineEnd;
        }
        out += QStringLiteral("</xsd:schema>");
        return out;
    } catch (...) {
        ReportHere("GetResXMLSchema");
    }
    return QString();
}

QString frmCreateDBSchema::GetTableColumnsSchema(OdbcConnection& connection, const OdbcTable& table,
                                                 const QString& indent)
{
    try {
        // Read before any text is written. If this throws and ReportHere returns, the caller gets
        // "" and writes a complex type without content, then goes on with the next table.
        const std::vector<OdbcColumn> columns = connection.Columns(table);
        const bool attributes = chkAttr->isChecked();
        QString out;
        // XML Schema wants element declarations inside a model group such as a sequence, while
        // attribute declarations stand directly in the complex type. The columns keep the same
        // indent in both modes.
        if (!attributes)
            out += indent + QStringLiteral("<xsd:sequence>") + kLineEnd;
        for (const OdbcColumn& column : columns)
            out += GetADOXColSchemaString(column, indent);
        if (!attributes)
            out += indent + QStringLiteral("</xsd:sequence>") + kLineEnd;
        return out;
    } catch (...) {
        ReportHere("GetTableColumnsSchema");
    }
    return QString();
}

QString frmCreateDBSchema::GetADOXColSchemaString(const OdbcColumn& column, const QString& indent)
{
    try {
        // Serves for both the opening and the closing tag, so the two cannot differ.
        const QString k = chkAttr->isChecked() ? QStringLiteral("attribute") : QStringLiteral("element");
        const XsdColumnType type = XsdTypeOfColumn(column.dataType, column.sizeKnown, column.columnSize);
        // Left without its closing bracket: the Simple case still adds a type attribute and closes
        // the tag at once, the String case closes it and writes content below.
        const QString head = indent + QStringLiteral("<xsd:") + k + QStringLiteral(" name=\"") + NameValue(column.name) +
                             QLatin1Char('"');
        switch (type.kind) {
        // An integer column Id gives one line: an empty tag with the name Id and the type
        // xsd:integer.
        case XsdColumnType::Simple:
            return head + QStringLiteral(" type=\"") + type.type + QStringLiteral("\"/>") + kLineEnd;
        // A size limit cannot be put in a type attribute, so the declaration holds an anonymous
        // simple type that restricts xsd:string. For a column of size 50 the innermost line
        // carries the value 50, and the tags close in reverse order.
        case XsdColumnType::String:
            return head + QLatin1Char('>') + kLineEnd +                                           //
                   indent + QStringLiteral("\t<xsd:simpleType>") + kLineEnd +                     //
                   indent + QStringLiteral("\t\t<xsd:restriction base=\"xsd:string\">") + kLineEnd +  //
                   indent + QStringLiteral("\t\t\t<xsd:maxLength value=\"") + Str(double(column.columnSize)) +
                   QStringLiteral("\"/>") + kLineEnd +                                            //
                   indent + QStringLiteral("\t\t</xsd:restriction>") + kLineEnd +                 //
                   indent + QStringLiteral("\t</xsd:simpleType>") + kLineEnd +                    //
                   indent + QStringLiteral("</xsd:") + k + QLatin1Char('>') + kLineEnd;
        // The empty string adds no line to the table's content, so the remaining columns are
        // declared as usual. An unlisted type is reported with the column's name, its type number
        // and the driver's type name.
        case XsdColumnType::Nothing:
            if (!type.known)
                ReportError(AppError(ErrNo::TypeMismatch,
                                     QStringLiteral("The column \"%1\" is of the SQL type %2 (%3), which no schema "
                                                    "type stands for; it is left out.")
                                         .arg(column.name)
                                         .arg(column.dataType)
                                         .arg(column.typeName)),
                            QStringLiteral("m_DBBox.sRes Unknown Type"));
            return QString();
        }
    } catch (...) {
        ReportHere("GetADOXColSchemaString");
    }
    return QString();
}

// Opens the finished text in the main window as a schema document; the second argument is left
// empty, as the document has no file yet.
void frmCreateDBSchema::OpenResult(const QString& text) { frmMDIMain::Current().NewSXMLFile(text, QString()); }
