// The "Data source" frame of both database dialogs: the data-source list, the
// two connection forms and the names and paths that cannot be passed on,
// typed sources and Enter, Access files, and "New DSN".

#include "dbfixture.h"

#include "core/docform.h"
#include "core/globals.h"
#include "exchange/frmcreatedbschema.h"
#include "exchange/frmimportdb.h"
#include "exchange/frmnewdsn.h"
#include "platform/odbc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

const QString kRefusedName = QStringLiteral(
    "The data source name \"bad;name\" holds \";\", which ODBC does not allow in a name "
    "(none of [ ] { } ( ) , ; ? * = ! @ \\).");

// Two SQLite sources, a source with a blank name, and an empty user file.
// (unixODBC ends its listing at a blank name, so that source comes last.)
class DataSourceFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = FreshSourceName(QStringLiteral("Frame A"));
        second = FreshSourceName(QStringLiteral("Frame B"));
        QString problem;
        ASSERT_TRUE(UsePrivateOdbcFiles(Section(first, TestDir() + QStringLiteral("/a.db")) +
                                            Section(second, TestDir() + QStringLiteral("/b.db")) +
                                            QStringLiteral("[   ]\nDriver=SQLite3\n\n"),
                                        &problem))
            << problem.toStdString();
    }
    static QString Section(const QString& name, const QString& file)
    {
        return QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n\n").arg(name, file);
    }
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        SendKey(box, Qt::Key_Return);
    }
    QString UserFile() const { return QString::fromUtf8(ReadFile(PrivateOdbcFolder() + QStringLiteral("/user-odbc.ini"))); }

    MainWindowHolder holder;
    QString first, second;
};

}  // namespace

// The two forms the dialogs make, and what the layer passes on or refuses.
TEST(DataSourceNames, ConnectionForms)
{
    EXPECT_EQ(OdbcConnectionString(QStringLiteral("DSN=my source;")), QStringLiteral("DSN=my source;"));
    EXPECT_EQ(OdbcConnectionString(kAccessPrefix + QStringLiteral("/d/a b.mdb")),
              QStringLiteral("DRIVER={MDBTools};DBQ=/d/a b.mdb;"));
    for (QChar c : kDsnForbidden) {
        QString problem;
        EXPECT_EQ(OdbcConnectionString(QStringLiteral("DSN=a") + c + QStringLiteral("b;"), &problem), QString()) << int(c.unicode());
        EXPECT_TRUE(problem.contains(QStringLiteral("holds \"") + c + QLatin1Char('"'))) << problem.toStdString();
    }
    QString problem;
    EXPECT_EQ(OdbcConnectionString(QStringLiteral("DSN= ;"), &problem), QString());
    EXPECT_EQ(problem, QStringLiteral("No data source is named."));
    EXPECT_EQ(OdbcConnectionString(kAccessPrefix + QStringLiteral("/d/a;b.mdb"), &problem), QString());
    EXPECT_EQ(problem, QStringLiteral("The path \"/d/a;b.mdb\" holds \";\", which the Access driver cannot be given: "
                                      "rename the file or its folder."));
    EXPECT_EQ(OdbcConnectionString(QStringLiteral("Driver={SQLite3};Database=x"), &problem), QString());
    EXPECT_FALSE(problem.isEmpty());

    // A new source's name is also held to ODBC's 32 characters.
    EXPECT_EQ(NewDataSourceNameProblem(QString(32, QLatin1Char('n'))), QString());
    EXPECT_FALSE(NewDataSourceNameProblem(QString(33, QLatin1Char('n'))).isEmpty());
}

TEST(DataSourceNames, TablesThatCount)
{
    EXPECT_TRUE(CountsAsTable(QStringLiteral("TABLE")));
    EXPECT_FALSE(CountsAsTable(QStringLiteral("VIEW")));
    EXPECT_FALSE(CountsAsTable(QStringLiteral("SYSTEM TABLE")));
    EXPECT_TRUE(CountsAsTable(QStringLiteral("view")));
    EXPECT_TRUE(CountsAsTable(QStringLiteral("SYSTEM VIEW")));
    EXPECT_TRUE(CountsAsTable(QStringLiteral("GLOBAL TEMPORARY")));
}

// User sources first, each once, blank names left out; loading chooses the
// first without connecting. No source at all: an empty list, silently.
TEST_F(DataSourceFrame, ListOfSources)
{
    const QString user = FreshSourceName(QStringLiteral("Frame user"));
    WriteFile(PrivateOdbcFolder() + QStringLiteral("/user-odbc.ini"), Section(user, TestDir() + QStringLiteral("/u.db")).toUtf8());
    EXPECT_EQ(OdbcDataSourceNames(), QStringList({user, first, second}));
    frmCreateDBSchema form(&holder.main());
    form.Form_Load();
    EXPECT_EQ(Items(form.cmbDSN), QStringList({user, first, second}));
    EXPECT_EQ(form.cmbDSN->currentIndex(), 0);
    EXPECT_TRUE(form.msConnection.isEmpty());
    EXPECT_FALSE(form.cmdPre->isEnabled());

    ASSERT_TRUE(UsePrivateOdbcFiles(QString()));
    frmImportDB none(&holder.main());
    none.Form_Load();
    none.Form_Activate();
    EXPECT_EQ(none.cmbDSN->count(), 0);
    EXPECT_EQ(none.cmbDSN->currentIndex(), -1);
    EXPECT_TRUE(none.msConnection.isEmpty());
    EXPECT_EQ(Responder().prompts.size(), 0);
}

// Enter in the box chooses what it holds: a source name, or with the Access
// option a file path; refused names and paths leave the connection as it was;
// a failing connection names the source and tells why. Enter never presses OK.
TEST_F(DataSourceFrame, TypedSources)
{
    frmImportDB form(&holder.main());
    form.Form_Load();
    form.Form_Activate();

    SendKey(form.txtDS, Qt::Key_Return);
    EXPECT_TRUE(form.msConnection.isEmpty());

    Type(form.txtDS, QStringLiteral("bad;name"));
    EXPECT_EQ(Responder().MessageTexts(), QStringList{kRefusedName});
    EXPECT_TRUE(form.msConnection.isEmpty());

    Responder().prompts.clear();
    Type(form.txtDS, QStringLiteral("Nowhere"));
    EXPECT_EQ(form.msConnection, QStringLiteral("DSN=Nowhere;"));
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{kConnectionCanceled +
                          QStringLiteral("\r\n\r\nThe data source \"Nowhere\" could not be opened:\r\n"
                                         "[unixODBC][Driver Manager]Data source name not found and no default "
                                         "driver specified (IM002)")});

    // The release of an Enter pressed elsewhere (one that closed a box).
    Responder().prompts.clear();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.txtDS, &release);
    EXPECT_EQ(Responder().prompts.size(), 0);

    // The Access form: the path as it stands, through the MDB Tools driver,
    // which gives no diagnostic for a missing file.
    form.optAccess->click();
    const QString missing = TestDir() + QStringLiteral("/none.mdb");
    Type(form.txtDS, missing);
    EXPECT_EQ(form.msConnection, kAccessPrefix + missing);
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{kConnectionCanceled + QStringLiteral("\r\n\r\nThe Access file \"") + missing +
                          QStringLiteral("\" could not be opened:\r\nThe file does not exist.")});

    Responder().prompts.clear();
    Type(form.txtDS, QStringLiteral("/d/a;b.mdb"));
    EXPECT_EQ(form.msConnection, kAccessPrefix + missing);
    EXPECT_EQ(Responder().Messages().size(), 1);

    // A source name with the Access option is a path too.
    Responder().prompts.clear();
    Type(form.txtDS, first);
    EXPECT_EQ(form.msConnection, kAccessPrefix + first);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(ActiveForm(), nullptr);
}

// "Open file": the import keeps everything but the option when the file
// dialog is cancelled; the schema dialog takes the empty answer as its
// source. Choosing "ODBC DSN" shows the list's entry and connects nothing.
TEST_F(DataSourceFrame, AccessFiles)
{
    const QString filter = QStringLiteral("Microsoft Access MDBs (*.mdb)|*.mdb|All Files (*.*)|*.*");
    frmImportDB import(&holder.main());
    import.Form_Load();
    import.Form_Activate();
    import.cmbDSN_Click();
    ASSERT_EQ(import.msConnection, QStringLiteral("DSN=") + first + QLatin1Char(';'));
    Responder().Cancel();
    import.cmdAccess->click();
    EXPECT_EQ(Responder().prompts.last().filter, filter);
    EXPECT_TRUE(import.optAccess->isChecked());
    EXPECT_EQ(import.msConnection, QStringLiteral("DSN=") + first + QLatin1Char(';'));
    EXPECT_EQ(import.txtDS->text(), first);

    // A file that is no Access database (text named .mdb): the driver says
    // nothing, the file says what it is.
    const QString notMdb = TestDir() + QStringLiteral("/notes.mdb");
    WriteFile(notMdb, "id,name\r\n1,Ann\r\n");
    Responder().File(notMdb);
    import.cmdAccess->click();
    EXPECT_EQ(import.msConnection, kAccessPrefix + notMdb);
    EXPECT_EQ(import.txtDS->text(), notMdb);
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{kConnectionCanceled + QStringLiteral("\r\n\r\nThe Access file \"") + notMdb +
                          QStringLiteral("\" could not be opened:\r\nThe file is not an Access database.")});

    import.optOdbc->click();
    EXPECT_EQ(import.txtDS->text(), first);
    EXPECT_EQ(import.msConnection, kAccessPrefix + notMdb);

    Responder().prompts.clear();
    frmCreateDBSchema schema(&holder.main());
    schema.Form_Load();
    schema.Form_Activate();
    EXPECT_FALSE(schema.cmdPre->isEnabled());
    schema.cmbDSN_Click();
    EXPECT_TRUE(schema.cmdPre->isEnabled());
    schema.optAccess->click();
    EXPECT_EQ(schema.txtDS->text(), QString());
    EXPECT_FALSE(schema.cmdPre->isEnabled());
    Responder().Cancel();
    schema.cmdAccess->click();
    EXPECT_EQ(schema.msConnection, kAccessPrefix);
    EXPECT_EQ(schema.txtDS->text(), QString());
    EXPECT_FALSE(schema.cmdPre->isEnabled());
    schema.OKButton->click();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().Messages().first().text.startsWith(kConnectionCanceled));
    EXPECT_NE(schema.result(), QDialog::Accepted);
    EXPECT_EQ(ActiveForm(), nullptr);
}

// "New DSN" writes a user source and fills the list anew, whose first entry
// becomes the source; a refused name writes nothing and keeps the dialog
// open; Cancel writes nothing; either way the list is filled anew.
TEST_F(DataSourceFrame, NewDataSource)
{
    frmImportDB form(&holder.main());
    form.Form_Load();
    form.Form_Activate();
    const QString made = FreshSourceName(QStringLiteral("Made"));
    const QString file = TestDir() + QStringLiteral("/made.db");
    bool seen = false;
    Responder().Form([&](QDialog& d) {
        auto* f = dynamic_cast<frmNewDSN*>(&d);
        if (!f)
            return int(QDialog::Rejected);
        seen = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("New Data Source"));
        const QStringList drivers = Items(f->cmbDriver);
        EXPECT_EQ(drivers.value(0), QStringLiteral("SQLite3"));
        EXPECT_TRUE(drivers.contains(QStringLiteral("PostgreSQL Unicode")));
        EXPECT_TRUE(drivers.contains(QStringLiteral("MDBTools")));
        EXPECT_FALSE(f->txtFile->isHidden());
        EXPECT_TRUE(f->txtServer->isHidden());
        f->txtName->setText(made);
        f->txtFile->setText(file);
        f->OKButton->click();
        return f->result();
    });
    form.cmdNewDSN->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(UserFile(), QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n\n").arg(made, file));
    EXPECT_EQ(Items(form.cmbDSN), QStringList({made, first, second}));
    EXPECT_EQ(form.msConnection, QStringLiteral("DSN=") + made + QLatin1Char(';'));
    EXPECT_EQ(Responder().MessageTexts(), QStringList());

    // The same name again: replaced after a question.
    Responder()
        .Form([&](QDialog& d) {
            auto& f = dynamic_cast<frmNewDSN&>(d);
            f.txtName->setText(made);
            f.txtFile->setText(TestDir() + QStringLiteral("/other.db"));
            f.OKButton->click();
            return f.result();
        })
        .Button(vbYes);
    form.NewDSN();
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{QStringLiteral("A data source named \"%1\" already exists. Do you want to replace it?").arg(made)});
    EXPECT_TRUE(UserFile().contains(QStringLiteral("other.db")));
    EXPECT_EQ(Items(form.cmbDSN), QStringList({made, first, second}));

    // Refused names, then Cancel.
    Responder().prompts.clear();
    const QString before = UserFile();
    Responder().Form([&](QDialog& d) {
        auto& f = dynamic_cast<frmNewDSN&>(d);
        f.txtName->setText(QStringLiteral("bad;name"));
        f.txtFile->setText(file);
        f.OKButton->click();
        EXPECT_NE(f.result(), QDialog::Accepted);
        f.txtName->setText(QStringLiteral("  "));
        f.OKButton->click();
        EXPECT_NE(f.result(), QDialog::Accepted);
        // The box holds no more than ODBC's 32 characters.
        EXPECT_EQ(f.txtName->maxLength(), 32);
        f.CancelButton->click();
        return f.result();
    });
    form.NewDSN();
    EXPECT_EQ(Responder().MessageTexts(), QStringList({kRefusedName, QStringLiteral("No data source is named.")}));
    EXPECT_EQ(UserFile(), before);
    EXPECT_EQ(Items(form.cmbDSN), QStringList({made, first, second}));

    Responder().prompts.clear();
    form.cmbDSN->setCurrentIndex(2);
    form.cmbDSN_Click();
    Responder().Cancel();
    form.NewDSN();
    EXPECT_EQ(Items(form.cmbDSN), QStringList({made, first, second}));
    EXPECT_EQ(form.msConnection, QStringLiteral("DSN=") + made + QLatin1Char(';'));
    EXPECT_EQ(UserFile(), before);
}

// A source for a server: the server's fields, written under the PostgreSQL
// driver's names; the dialog lists the server's tables through it.
TEST_F(DataSourceFrame, NewServerSource)
{
    PostgresServer& server = PostgresServer::Shared();
    ASSERT_TRUE(server.Ready()) << server.Problem().toStdString();
    const QString database = QStringLiteral("newsource");
    QString problem;
    ASSERT_TRUE(server.CreateDatabase(database, &problem)) << problem.toStdString();
    ASSERT_TRUE(server.Sql(database, QStringLiteral("create table served (a integer);"), &problem)) << problem.toStdString();

    frmImportDB form(&holder.main());
    form.Form_Load();
    form.Form_Activate();
    const QString made = FreshSourceName(QStringLiteral("Served"));
    Responder().Form([&](QDialog& d) {
        auto& f = dynamic_cast<frmNewDSN&>(d);
        f.cmbDriver->setCurrentIndex(f.cmbDriver->findText(QStringLiteral("PostgreSQL Unicode")));
        EXPECT_TRUE(f.txtFile->isHidden());
        EXPECT_FALSE(f.txtServer->isHidden());
        f.txtName->setText(made);
        f.txtServer->setText(QStringLiteral("127.0.0.1"));
        f.txtPort->setText(QString::number(server.Port()));
        f.txtDatabase->setText(database);
        f.txtUser->setText(PostgresServer::User());
        f.OKButton->click();
        return f.result();
    });
    form.NewDSN();
    EXPECT_EQ(UserFile(), QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\n"
                                         "Database=%3\nUsername=%4\n\n")
                              .arg(made)
                              .arg(server.Port())
                              .arg(database, PostgresServer::User()));
    EXPECT_EQ(form.msConnection, QStringLiteral("DSN=") + made + QLatin1Char(';'));
    EXPECT_EQ(Items(form.cmbTable), QStringList{QStringLiteral("served")});
    EXPECT_EQ(form.txtSQL->toPlainText(), QStringLiteral("select * from \"served\""));
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

// A server that refuses the connection: its own words, after the source's
// name.
TEST_F(DataSourceFrame, ServerRefusalsNameTheSource)
{
    PostgresServer& server = PostgresServer::Shared();
    ASSERT_TRUE(server.Ready()) << server.Problem().toStdString();
    const QString unknown = FreshSourceName(QStringLiteral("No database"));
    const QString refused = FreshSourceName(QStringLiteral("Refused"));
    ASSERT_TRUE(UsePrivateOdbcFiles(
        server.DataSource(unknown, QStringLiteral("quill_none")) +
        QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=1\nDatabase=x\nUsername=%2\n\n")
            .arg(refused, PostgresServer::User())));
    frmImportDB form(&holder.main());
    form.Form_Load();
    form.Form_Activate();
    const struct {
        QString source;
        QString says;
    } cases[] = {
        {unknown, QStringLiteral("FATAL:  database \"quill_none\" does not exist (08001)")},
        {refused, QStringLiteral("port 1 failed: Connection refused")},
    };
    for (const auto& c : cases) {
        Responder().prompts.clear();
        Type(form.txtDS, c.source);
        ASSERT_EQ(Responder().Messages().size(), 1) << c.source.toStdString();
        const QString text = Responder().Messages().first().text;
        EXPECT_TRUE(text.startsWith(kConnectionCanceled + QStringLiteral("\r\n\r\nThe data source \"") + c.source +
                                    QStringLiteral("\" could not be opened:\r\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
    }
}

// The Tool menu's items open the dialogs as loaded: the frame, the controls
// and their captions, the Encoding setting chosen (none when the list lacks
// it).
TEST_F(DataSourceFrame, ToolMenuOpensTheDialogs)
{
    auto frame = [&](DatabaseDialog& d) {
        EXPECT_EQ(d.Frame1->title(), QStringLiteral("Data source"));
        EXPECT_EQ(d.optOdbc->text(), QStringLiteral("ODBC DSN"));
        EXPECT_TRUE(d.optOdbc->isChecked());
        EXPECT_EQ(d.cmdNewDSN->text(), QStringLiteral("New DSN"));
        EXPECT_EQ(d.optAccess->text(), QStringLiteral("Microsoft Access Database"));
        EXPECT_EQ(d.cmdAccess->text(), QStringLiteral("Open file"));
        EXPECT_EQ(Items(d.cmbDSN), QStringList({first, second}));
        EXPECT_TRUE(d.msConnection.isEmpty());
    };
    int seen = 0;
    gsEncoding = QStringLiteral("1252");
    Responder().Form([&](QDialog& d) {
        auto& f = dynamic_cast<frmImportDB&>(d);
        ++seen;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Import Database Data"));
        frame(f);
        EXPECT_EQ(f.Frame2->title(), QStringLiteral("SQL"));
        EXPECT_EQ(f.chkAttr->text(), QStringLiteral("Attributes by default"));
        EXPECT_FALSE(f.chkAttr->isChecked());
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Encoding:"));
        EXPECT_EQ(Items(f.cmbEnc).size(), 14);
        EXPECT_EQ(f.cmbEnc->currentText(), QStringLiteral("1252"));
        EXPECT_EQ(f.cmdPre->text(), QStringLiteral("Preview"));
        EXPECT_EQ(f.OKButton->text(), QStringLiteral("OK"));
        EXPECT_EQ(f.CancelButton->text(), QStringLiteral("Cancel"));
        f.CancelButton->click();
        return f.result();
    });
    holder.main().MenuItem(QStringLiteral("mnuTImpDbData"))->trigger();
    Responder().Form([&](QDialog& d) {
        auto& f = dynamic_cast<frmCreateDBSchema&>(d);
        ++seen;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Create Database Schema"));
        frame(f);
        EXPECT_EQ(f.chkAttr->text(), QStringLiteral("Attributes by default"));
        EXPECT_EQ(f.cmdPre->text(), QStringLiteral("Preview"));
        EXPECT_FALSE(f.cmdPre->isEnabled());
        f.CancelButton->click();
        return f.result();
    });
    holder.main().MenuItem(QStringLiteral("mnuSCds"))->trigger();
    EXPECT_EQ(seen, 2);

    gsEncoding = QStringLiteral("latin9");
    frmImportDB unlisted(&holder.main());
    unlisted.Form_Load();
    EXPECT_EQ(unlisted.cmbEnc->currentIndex(), -1);
}
