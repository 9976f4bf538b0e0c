// "Import Database Data" on SQLite's driver and on a PostgreSQL server: the
// table list and the default query, the document and its values, Preview and
// OK, queries that return nothing or fail, and table names that hold quotes,
// blanks or SQL.

#include "dbfixture.h"

#include "core/docform.h"
#include "core/globals.h"
#include "docwindow/docwindow.h"
#include "exchange/frmimportdb.h"
#include "platform/odbc.h"
#include "platform/textpane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

QString Lines(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")); }

class ImportDatabase : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        form = std::make_unique<frmImportDB>(&holder.main());
        form->Form_Load();
        form->Form_Activate();
    }
    // Chooses the test's source as a click in the list does.
    void ChooseSource()
    {
        const int i = form->cmbDSN->findText(m_source);
        ASSERT_GE(i, 0) << m_source.toStdString();
        form->cmbDSN->setCurrentIndex(i);
        form->cmbDSN_Click();
    }
    void ChooseTable(const QString& name)
    {
        const int i = form->cmbTable->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        form->cmbTable->setCurrentIndex(i);
        form->cmbTable_Click();
    }
    DocWindow* NewWindow() const { return dynamic_cast<DocWindow*>(ActiveForm()); }

    std::unique_ptr<frmImportDB> form;
};

}  // namespace

// Views are left out; a name with a blank, a double quote or SQL in it is
// quoted in the default query; a table without rows gives "<data>" alone.
TEST_P(ImportDatabase, TablesAndTheDefaultQuery)
{
    Exec({QStringLiteral("create table people (id integer, name varchar(40))"),
          QStringLiteral("create table x (a integer)"), QStringLiteral("create table \"x; drop table people\" (a integer)"),
          QStringLiteral("create table \"we\"\"ird ta ble\" (a integer)"),
          QStringLiteral("create view adults as select * from people")});
    ASSERT_FALSE(HasFatalFailure());

    // Until the dialog is shown, the list's first entry connects nothing.
    frmImportDB loaded(&holder.main());
    loaded.Form_Load();
    EXPECT_GE(loaded.cmbDSN->currentIndex(), 0);
    EXPECT_TRUE(loaded.msConnection.isEmpty());
    EXPECT_TRUE(loaded.txtDS->text().isEmpty());
    EXPECT_EQ(loaded.cmbTable->count(), 0);

    EXPECT_FALSE(form->cmdPre->isEnabled());
    ChooseSource();
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
    EXPECT_EQ(form->msConnection, Connection());
    EXPECT_EQ(form->txtDS->text(), m_source);
    QStringList tables = Items(form->cmbTable);
    const QString first = tables.value(0);
    tables.sort();
    EXPECT_EQ(tables, QStringList({"people", "we\"ird ta ble", "x", "x; drop table people"}));
    EXPECT_EQ(form->txtSQL->toPlainText(),
              QStringLiteral("select * from \"") + QString(first).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                  QLatin1Char('"'));
    EXPECT_TRUE(form->cmdPre->isEnabled());

    form->txtSQL->setPlainText(QStringLiteral("select 1"));
    ChooseTable(QStringLiteral("we\"ird ta ble"));
    EXPECT_EQ(form->txtSQL->toPlainText(), QStringLiteral("select * from \"we\"\"ird ta ble\""));
    form->cmdPre->click();
    EXPECT_EQ(form->txtSample->Text(), Lines("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n</data>"));
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
    // No encoding chosen (a setting the list lacks): a declaration that
    // names none, in place of an empty name that would not parse.
    form->cmbEnc->setCurrentIndex(-1);
    EXPECT_EQ(form->GetResXML(), Lines("<?xml version=\"1.0\"?>\n<data>\n</data>"));

    form->txtSQL->clear();
    EXPECT_FALSE(form->cmdPre->isEnabled());
}

// Null as empty, markup characters escaped once, line breaks and tabs as the
// data-row form writes them, text beyond ASCII, numbers in the driver's text,
// and a value of 80,000 characters read whole; in both forms, under the
// chosen encoding; Preview shows the document and OK opens it.
TEST_P(ImportDatabase, ValuesOfTheDocument)
{
    Exec(PeopleTable());
    const QString unit = QStringLiteral("abcd\u00e9f\U0001F600");  // 8 UTF-16 units
    Exec({QStringLiteral("create table big (v text)"),
          Postgres() ? QStringLiteral("insert into big values (repeat('%1', 10000))").arg(unit)
                     : QStringLiteral("insert into big values (replace(hex(zeroblob(10000)), '00', '%1'))").arg(unit)});
    ASSERT_FALSE(HasFatalFailure());
    ChooseSource();
    form->txtSQL->setPlainText(QStringLiteral("select id, name, note, price from people order by id"));
    form->cmbEnc->setCurrentIndex(form->cmbEnc->findText(QStringLiteral("8859-1")));

    // \x01 marks a line break inside a value: LF in the document, a line
    // break (CR LF) in the preview pane.
    const QString written = Lines(
        "<?xml version=\"1.0\" encoding=\"8859-1\"?>\n<data>\n"
        "\t<row>\n\t\t<id>1</id>\n\t\t<name>Ann</name>\n\t\t<note></note>\n\t\t<price>1.5</price>\n\t</row>\n"
        "\t<row>\n\t\t<id>2</id>\n\t\t<name>a &amp; b &lt; c &gt; d &quot; e &apos; f</name>\n"
        "\t\t<note>two\x01lines</note>\n\t\t<price>2.25</price>\n\t</row>\n"
        "\t<row>\n\t\t<id>3</id>\n\t\t<name>Zo\u00eb \u6771\u4eac \U0001F600</name>\n"
        "\t\t<note>tab\tand&#13;\x01" "CR LF</note>\n\t\t<price>-0.25</price>\n\t</row>\n"
        "</data>");
    const QString elements = QString(written).replace(QLatin1Char('\x01'), QLatin1Char('\n'));
    EXPECT_EQ(form->GetResXML(), elements);

    form->chkAttr->setChecked(true);
    EXPECT_EQ(form->GetResXML(),
              Lines("<?xml version=\"1.0\" encoding=\"8859-1\"?>\n<data>\n"
                    "\t<row id=\"1\" name=\"Ann\" note=\"\" price=\"1.5\" />\n"
                    "\t<row id=\"2\" name=\"a &amp; b &lt; c &gt; d &quot; e &apos; f\" note=\"two&#10;lines\" "
                    "price=\"2.25\" />\n"
                    "\t<row id=\"3\" name=\"Zo\u00eb \u6771\u4eac \U0001F600\" note=\"tab&#9;and&#13;&#10;CR LF\" "
                    "price=\"-0.25\" />\n"
                    "</data>"));

    form->txtSQL->setPlainText(QStringLiteral("select v from big"));
    EXPECT_EQ(form->GetResXML(), Lines("<?xml version=\"1.0\" encoding=\"8859-1\"?>\n<data>\n\t<row v=\"") +
                                     unit.repeated(10000) + Lines("\" />\n</data>"));

    // Preview shows the document in the locked pane; OK opens it.
    form->chkAttr->setChecked(false);
    form->txtSQL->setPlainText(QStringLiteral("select id, name, note, price from people order by id"));
    form->cmdPre->click();
    EXPECT_TRUE(form->txtSample->Locked());
    EXPECT_EQ(form->txtSample->Text(), QString(written).replace(QLatin1Char('\x01'), QStringLiteral("\r\n")));
    form->OKButton->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    DocWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tag, QStringLiteral("new1.xml"));
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<name>Zo\u00eb \u6771\u4eac \U0001F600</name>")));
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

// A table named like a second statement is imported as the table of that
// name: the statement never runs.
TEST_P(ImportDatabase, TableNamedLikeAStatement)
{
    Exec(PeopleTable());
    Exec({QStringLiteral("create table x (a integer)"), QStringLiteral("insert into x values (1)"),
          QStringLiteral("create table \"x; drop table people\" (a integer)"),
          QStringLiteral("insert into \"x; drop table people\" values (7)")});
    ASSERT_FALSE(HasFatalFailure());
    ChooseSource();
    ChooseTable(QStringLiteral("x; drop table people"));
    EXPECT_EQ(form->txtSQL->toPlainText(), QStringLiteral("select * from \"x; drop table people\""));
    form->OKButton->click();
    DocWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rtxtXML->Text(), Lines("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n"
                                        "\t<row>\n\t\t<a>7</a>\n\t</row>\n</data>"));
    EXPECT_EQ(Column(QStringLiteral("select count(*) from people")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

// A query the data source refuses tells the driver's message, whatever Debug
// says; Preview shows nothing and OK opens nothing. A statement without
// columns gives nothing, silently.
TEST_P(ImportDatabase, RefusedQueriesAndStatementsWithoutRows)
{
    Exec(PeopleTable());
    ASSERT_FALSE(HasFatalFailure());
    ChooseSource();
    form->txtSQL->setPlainText(QStringLiteral("select * from nothere"));
    form->cmdPre->click();
    ASSERT_EQ(Responder().Messages().size(), 1);
    const Prompt refused = Responder().Messages().first();
    EXPECT_TRUE(refused.text.contains(QStringLiteral("nothere"))) << refused.text.toStdString();
    EXPECT_EQ(refused.style, vbExclamation);
    EXPECT_EQ(form->txtSample->Text(), QString());
    form->OKButton->click();
    EXPECT_EQ(Responder().Messages().size(), 2);
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(NewWindow(), nullptr);

    Responder().prompts.clear();
    form->txtSQL->setPlainText(QStringLiteral("update people set id = id + 10 where id = 1"));
    EXPECT_EQ(form->GetResXML(), QString());
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
    EXPECT_EQ(Column(QStringLiteral("select id from people order by id")), QStringList({"2", "3", "11"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, ImportDatabase, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineName);
