// "Create Database Schema" on SQLite's driver and on a PostgreSQL server: one
// element per table that counts, each column declared by its SQL type, in the
// element and the attribute form; the schema compiles, and OK opens it in a
// schema window that saves and compiles it.

#include "dbfixture.h"

#include "core/docform.h"
#include "core/globals.h"
#include "docwindow/docwindow.h"
#include "exchange/frmcreatedbschema.h"
#include "platform/odbc.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace {

QString Lines(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")); }

class DatabaseSchema : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        form = std::make_unique<frmCreateDBSchema>(&holder.main());
        form->Form_Load();
        form->Form_Activate();
    }
    void ChooseSource()
    {
        const int i = form->cmbDSN->findText(m_source);
        ASSERT_GE(i, 0) << m_source.toStdString();
        form->cmbDSN->setCurrentIndex(i);
        form->cmbDSN_Click();
    }
    // A column of each kind, and a view.
    void MakeTables()
    {
        Exec({QStringLiteral("create table items (id integer, name varchar(50), note text, price double precision, "
                             "born date, data %1, flag boolean, amount numeric(10,2))")
                  .arg(Postgres() ? QStringLiteral("bytea") : QStringLiteral("blob")),
              QStringLiteral("create table plain (a integer)"),
              QStringLiteral("create view v as select id from items")});
    }

    std::unique_ptr<frmCreateDBSchema> form;
};

// How each driver describes the columns of MakeTables: SQLite gives a TEXT
// column no size and calls numeric(10,2) a double; PostgreSQL gives text a
// size of 8190 and a boolean as varchar(5).
QString ItemsElements(bool postgres)
{
    const char* sqlite =
        "\t\t\t<xsd:sequence>\n"
        "\t\t\t<xsd:element name=\"id\" type=\"xsd:integer\"/>\n"
        "\t\t\t<xsd:element name=\"name\">\n"
        "\t\t\t\t<xsd:simpleType>\n"
        "\t\t\t\t\t<xsd:restriction base=\"xsd:string\">\n"
        "\t\t\t\t\t\t<xsd:maxLength value=\" 50\"/>\n"
        "\t\t\t\t\t</xsd:restriction>\n"
        "\t\t\t\t</xsd:simpleType>\n"
        "\t\t\t</xsd:element>\n"
        "\t\t\t<xsd:element name=\"note\" type=\"xsd:string\"/>\n"
        "\t\t\t<xsd:element name=\"price\" type=\"xsd:double\"/>\n"
        "\t\t\t<xsd:element name=\"born\" type=\"xsd:dateTime\"/>\n"
        "\t\t\t<xsd:element name=\"data\" type=\"xsd:hexBinary\"/>\n"
        "\t\t\t<xsd:element name=\"flag\" type=\"xsd:boolean\"/>\n"
        "\t\t\t<xsd:element name=\"amount\" type=\"xsd:double\"/>\n"
        "\t\t\t</xsd:sequence>\n";
    const char* postgresql =
        "\t\t\t<xsd:sequence>\n"
        "\t\t\t<xsd:element name=\"id\" type=\"xsd:integer\"/>\n"
        "\t\t\t<xsd:element name=\"name\">\n"
        "\t\t\t\t<xsd:simpleType>\n"
        "\t\t\t\t\t<xsd:restriction base=\"xsd:string\">\n"
        "\t\t\t\t\t\t<xsd:maxLength value=\" 50\"/>\n"
        "\t\t\t\t\t</xsd:restriction>\n"
        "\t\t\t\t</xsd:simpleType>\n"
        "\t\t\t</xsd:element>\n"
        "\t\t\t<xsd:element name=\"note\">\n"
        "\t\t\t\t<xsd:simpleType>\n"
        "\t\t\t\t\t<xsd:restriction base=\"xsd:string\">\n"
        "\t\t\t\t\t\t<xsd:maxLength value=\" 8190\"/>\n"
        "\t\t\t\t\t</xsd:restriction>\n"
        "\t\t\t\t</xsd:simpleType>\n"
        "\t\t\t</xsd:element>\n"
        "\t\t\t<xsd:element name=\"price\" type=\"xsd:double\"/>\n"
        "\t\t\t<xsd:element name=\"born\" type=\"xsd:dateTime\"/>\n"
        "\t\t\t<xsd:element name=\"data\" type=\"xsd:hexBinary\"/>\n"
        "\t\t\t<xsd:element name=\"flag\">\n"
        "\t\t\t\t<xsd:simpleType>\n"
        "\t\t\t\t\t<xsd:restriction base=\"xsd:string\">\n"
        "\t\t\t\t\t\t<xsd:maxLength value=\" 5\"/>\n"
        "\t\t\t\t\t</xsd:restriction>\n"
        "\t\t\t\t</xsd:simpleType>\n"
        "\t\t\t</xsd:element>\n"
        "\t\t\t<xsd:element name=\"amount\" type=\"xsd:decimal\"/>\n"
        "\t\t\t</xsd:sequence>\n";
    return Lines(postgres ? postgresql : sqlite);
}

QString Schema(const QString& encoding, const QString& tables)
{
    return Lines("<?xml version=\"1.0\" encoding=\"") + encoding +
           Lines("\"?>\n<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n") + tables +
           QStringLiteral("</xsd:schema>");
}

QString Table(const QString& name, const QString& content)
{
    return QStringLiteral("\t<xsd:element name=\"") + name + Lines("\">\n\t\t<xsd:complexType>\n") + content +
           Lines("\t\t</xsd:complexType>\n\t</xsd:element>\n");
}

// Compiles the schema written as UTF-8 (libxml2 reads no "8859-1" name).
bool Compiles(QString schema, QString& error)
{
    const QString path = TestDir() + QStringLiteral("/compiled.xsd");
    WriteFile(path, schema.replace(QStringLiteral("encoding=\"8859-1\""), QStringLiteral("encoding=\"UTF-8\"")).toUtf8());
    return CompileSchemaFile(path, error);
}

}  // namespace

// Both forms, from the data source's tables; the view is left out; the
// declaration names the Encoding setting; each form compiles.
TEST_P(DatabaseSchema, TablesAndColumnsInBothForms)
{
    MakeTables();
    ASSERT_FALSE(HasFatalFailure());
    gsEncoding = QStringLiteral("8859-1");
    ChooseSource();
    EXPECT_EQ(form->msConnection, Connection());
    EXPECT_TRUE(form->cmdPre->isEnabled());

    const QString elements =
        Schema(QStringLiteral("8859-1"),
               Table(QStringLiteral("items"), ItemsElements(Postgres())) +
                   Table(QStringLiteral("plain"), Lines("\t\t\t<xsd:sequence>\n"
                                                        "\t\t\t<xsd:element name=\"a\" type=\"xsd:integer\"/>\n"
                                                        "\t\t\t</xsd:sequence>\n")));
    form->cmdPre->click();
    EXPECT_EQ(form->txtSample->Text(), elements);
    EXPECT_TRUE(form->txtSample->Locked());
    QString error;
    EXPECT_TRUE(Compiles(elements, error)) << error.toStdString();

    // Attributes: no sequence; the same declarations as attributes.
    form->chkAttr->setChecked(true);
    QString items = ItemsElements(Postgres());
    items.remove(Lines("\t\t\t<xsd:sequence>\n")).remove(Lines("\t\t\t</xsd:sequence>\n"));
    items.replace(QStringLiteral("xsd:element"), QStringLiteral("xsd:attribute"));
    const QString attributes =
        Schema(QStringLiteral("8859-1"),
               Table(QStringLiteral("items"), items) +
                   Table(QStringLiteral("plain"), Lines("\t\t\t<xsd:attribute name=\"a\" type=\"xsd:integer\"/>\n")));
    EXPECT_EQ(form->GetResXMLSchema(), attributes);
    EXPECT_TRUE(Compiles(attributes, error)) << error.toStdString();
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

// OK opens the schema in a new schema window, which asks for a name, saves
// and compiles it without a complaint.
TEST_P(DatabaseSchema, OkOpensACompilingSchemaWindow)
{
    MakeTables();
    ASSERT_FALSE(HasFatalFailure());
    ChooseSource();
    const QString path = TestDir() + QStringLiteral("/database.xsd");
    Responder().File(path);
    form->OKButton->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    auto* w = dynamic_cast<DocWindow*>(ActiveForm());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tag, path);
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
    QString error;
    EXPECT_TRUE(CompileSchemaFile(path, error)) << error.toStdString();
    EXPECT_TRUE(ReadFile(path).contains("<xsd:element name=\"items\">"));
}

// A source whose only table is a view: the head lines and the end.
TEST_P(DatabaseSchema, SourceWithoutTables)
{
    Exec({QStringLiteral("create view only_view as select 1 as one")});
    ASSERT_FALSE(HasFatalFailure());
    ChooseSource();
    EXPECT_EQ(form->GetResXMLSchema(), Schema(QStringLiteral("UTF-8"), QString()));
}

// Names holding quotes, "&", "<" and a tab are written as attribute values,
// so that the schema parses and gives the names back as the database has them.
TEST_P(DatabaseSchema, NamesAreEscapedAsAttributeValues)
{
    Exec({QStringLiteral("create table \"big tab\"\"le\" (\"a&b<c>\" integer, \"it's\ttab\" varchar(10))")});
    ASSERT_FALSE(HasFatalFailure());
    ChooseSource();
    form->cmdPre->click();
    const QString text = form->txtSample->Text();
    EXPECT_EQ(text, Schema(QStringLiteral("UTF-8"),
                           Table(QStringLiteral("big tab&quot;le"),
                                 Lines("\t\t\t<xsd:sequence>\n"
                                       "\t\t\t<xsd:element name=\"a&amp;b&lt;c&gt;\" type=\"xsd:integer\"/>\n"
                                       "\t\t\t<xsd:element name=\"it&apos;s&#9;tab\">\n"
                                       "\t\t\t\t<xsd:simpleType>\n"
                                       "\t\t\t\t\t<xsd:restriction base=\"xsd:string\">\n"
                                       "\t\t\t\t\t\t<xsd:maxLength value=\" 10\"/>\n"
                                       "\t\t\t\t\t</xsd:restriction>\n"
                                       "\t\t\t\t</xsd:simpleType>\n"
                                       "\t\t\t</xsd:element>\n"
                                       "\t\t\t</xsd:sequence>\n"))));
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(text)) << text.toStdString();
    QStringList names;
    for (const XmlNode& n : doc.DocumentElement().SelectNodes(QStringLiteral("//@name")))
        names << n.NodeValue();
    EXPECT_EQ(names, QStringList({QStringLiteral("big tab\"le"), QStringLiteral("a&b<c>"), QStringLiteral("it's\ttab")}));

    // The attribute form writes the column names alike.
    form->chkAttr->setChecked(true);
    ASSERT_TRUE(doc.LoadXml(form->GetResXMLSchema()));
    EXPECT_EQ(doc.DocumentElement().SelectSingleNode(QStringLiteral("//*[local-name()='attribute']")).GetAttribute(
                  QStringLiteral("name")),
              QStringLiteral("a&b<c>"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseSchema, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineName);

// Every SQL type by the schema type it becomes, and the text types' sizes.
TEST(DatabaseSchemaTypes, EachSqlTypeHasItsDeclaration)
{
    const struct {
        int sqlType;
        const char* declared;  // "" for nothing, "string" for a restricted string
        bool known;
    } cases[] = {
        {SQL_TINYINT, "xsd:integer", true},     {SQL_SMALLINT, "xsd:integer", true},
        {SQL_INTEGER, "xsd:integer", true},     {SQL_BIGINT, "xsd:integer", true},
        {SQL_REAL, "xsd:float", true},          {SQL_FLOAT, "xsd:double", true},
        {SQL_DOUBLE, "xsd:double", true},       {SQL_DECIMAL, "xsd:decimal", true},
        {SQL_NUMERIC, "xsd:decimal", true},     {SQL_TYPE_DATE, "xsd:dateTime", true},
        {SQL_TYPE_TIME, "xsd:dateTime", true},  {SQL_TYPE_TIMESTAMP, "xsd:dateTime", true},
        {SQL_DATETIME, "xsd:dateTime", true},   {SQL_TIME, "xsd:dateTime", true},
        {SQL_TIMESTAMP, "xsd:dateTime", true},  {SQL_BIT, "xsd:boolean", true},
        {SQL_GUID, "xsd:ID", true},             {SQL_BINARY, "xsd:hexBinary", true},
        {SQL_VARBINARY, "xsd:hexBinary", true}, {SQL_LONGVARBINARY, "xsd:hexBinary", true},
        {SQL_CHAR, "string", true},             {SQL_VARCHAR, "string", true},
        {SQL_LONGVARCHAR, "string", true},      {SQL_WCHAR, "string", true},
        {SQL_WVARCHAR, "string", true},         {SQL_WLONGVARCHAR, "string", true},
        {SQL_UNKNOWN_TYPE, "", true},           {SQL_INTERVAL_DAY, "", false},
        {-150, "", false},
    };
    for (const auto& c : cases) {
        const XsdColumnType t = XsdTypeOfColumn(c.sqlType, true, 20);
        const QString declared = t.kind == XsdColumnType::Simple   ? t.type
                                 : t.kind == XsdColumnType::String ? QStringLiteral("string")
                                                                   : QString();
        EXPECT_EQ(declared, QLatin1String(c.declared)) << c.sqlType;
        EXPECT_EQ(t.known, c.known) << c.sqlType;
    }
    // A text column of no known size is a plain string.
    EXPECT_EQ(XsdTypeOfColumn(SQL_VARCHAR, true, 0).type, QStringLiteral("xsd:string"));
    EXPECT_EQ(XsdTypeOfColumn(SQL_WLONGVARCHAR, false, 0).type, QStringLiteral("xsd:string"));
}

// A column of a type no schema type stands for is left out; with Debug on
// the error box names it.
TEST(DatabaseSchemaTypes, UnknownTypeLeftOutAndToldWithDebug)
{
    MainWindowHolder holder;
    frmCreateDBSchema form(&holder.main());
    OdbcColumn column;
    column.name = QStringLiteral("span");
    column.dataType = SQL_INTERVAL_DAY;
    column.typeName = QStringLiteral("interval");
    EXPECT_EQ(form.GetADOXColSchemaString(column, QStringLiteral("\t")), QString());
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
    gbDebug = true;
    EXPECT_EQ(form.GetADOXColSchemaString(column, QStringLiteral("\t")), QString());
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().Messages().first().text.startsWith(QStringLiteral("Module name:m_DBBox.sRes Unknown Type")));
    EXPECT_TRUE(Responder().Messages().first().text.contains(QStringLiteral("\"span\"")));
}
