// A database that another program holds locked: listing its tables, Preview
// and OK in both database dialogs wait for it under the progress dialog, the
// program answering meanwhile, and give up within their bound with a message
// that names the data source; Cancel stops the wait. A database that is only
// being written reads at once. On PostgreSQL another session locks the table;
// its catalog stays readable meanwhile, so only what reads the table waits.

#include "dbfixture.h"

#include "support/progressdriver.h"

#include "exchange/frmcreatedbschema.h"
#include "exchange/frmimportdb.h"
#include "platform/odbc.h"
#include "platform/textpane.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int kBound = 1500;

// How long an action took, and how often a timer of 20 ms fired meanwhile:
// it fires only while the program answers.
struct Took {
    qint64 ms = 0;
    int ticks = 0;
};

template <class Act>
Took Timed(Act act)
{
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    act();
    return {clock.elapsed(), ticks};
}

class BusyDatabase : public DatabaseTest {
protected:
    void SetUp() override
    {
        m_locked = FreshSourceName(QStringLiteral("Locked"));
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        Exec({QStringLiteral("create table t (a integer, b varchar(10))"),
              QStringLiteral("insert into t values (1, 'one')")});
        SetBusyWaitBound(kBound);
    }
    void TearDown() override { SetBusyWaitBound(-1); }
    // The same database through a source whose own lock wait (3 s a call:
    // SQLite's "Timeout", PostgreSQL's lock_timeout) is longer than the bound.
    QString MoreSources() const override
    {
        if (Postgres())
            return PostgresServer::Shared().DataSource(m_locked, m_database).chopped(1) +
                   QStringLiteral("ConnSettings=SET lock_timeout = 3000\n\n");
        return QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nTimeout=3000\n\n").arg(m_locked, m_database);
    }
    // Another program's transaction, which keeps every reader out until it
    // ends (`locked`) or none, having written.
    std::unique_ptr<OdbcConnection> Hold(bool locked)
    {
        auto other = std::make_unique<OdbcConnection>(Connection());
        if (Postgres()) {
            other->Execute(QStringLiteral("begin"));
            if (locked)
                other->Execute(QStringLiteral("lock table t in access exclusive mode"));
        } else {
            other->Execute(locked ? QStringLiteral("begin exclusive") : QStringLiteral("begin immediate"));
        }
        other->Execute(QStringLiteral("update t set a = a"));
        return other;
    }
    // Whether the locked database keeps its catalog from being read too.
    bool CatalogLocked() const { return !Postgres(); }
    static void Release(std::unique_ptr<OdbcConnection>& other)
    {
        other->Execute(QStringLiteral("rollback"));
        other.reset();
    }
    template <class Form>
    void ChooseSource(Form& form)
    {
        form.cmbDSN->setCurrentIndex(form.cmbDSN->findText(m_locked));
        form.cmbDSN_Click();
    }
    QString Busy() const
    {
        return QStringLiteral("The database of the data source \"") + m_locked +
               QStringLiteral("\" is busy or locked by another program, and it did not become free within 1.5 "
                              "seconds.\r\n") +
               (Postgres() ? QStringLiteral("ERROR: canceling statement due to lock timeout;\nError while executing "
                                            "the query (55P03)")
                           : QStringLiteral("[SQLite]database is locked (5) (HY000)"));
    }
    int WindowCount() { return int(holder.main().MdiArea()->subWindowList().size()); }
    // Waited the bound and no more, answering all the while.
    static void WaitedTheBound(const Took& took, const char* what)
    {
        EXPECT_GE(took.ms, kBound) << what;
        EXPECT_LT(took.ms, kBound + 1500) << what;
        EXPECT_GE(took.ticks, 3) << what;
    }

    QString m_locked;
};

}  // namespace

TEST_P(BusyDatabase, LockedDatabaseIsWaitedForWithinTheBoundAndTold)
{
    ASSERT_FALSE(HasFatalFailure());
    auto other = Hold(true);

    frmImportDB form(&holder.main());
    form.Form_Load();
    form.show();
    Took took = Timed([&] { ChooseSource(form); });
    if (CatalogLocked()) {
        WaitedTheBound(took, "tables");
        EXPECT_EQ(Responder().MessageTexts(),
                  QStringList{kConnectionCanceled + QStringLiteral("\r\n\r\n") + Busy()});
        EXPECT_EQ(form.cmbTable->count(), 0);
    } else {
        EXPECT_LT(took.ms, kBound) << "tables";
        EXPECT_EQ(Responder().MessageTexts(), QStringList());
        EXPECT_EQ(form.cmbTable->currentText(), QStringLiteral("t"));
    }

    Responder().prompts.clear();
    form.txtSQL->setPlainText(QStringLiteral("select * from t"));
    took = Timed([&] { form.cmdPre->click(); });
    WaitedTheBound(took, "preview");
    EXPECT_EQ(Responder().MessageTexts(), QStringList{Busy()});
    EXPECT_EQ(form.txtSample->Text(), QString());

    Responder().prompts.clear();
    took = Timed([&] { form.OKButton->click(); });
    WaitedTheBound(took, "OK");
    EXPECT_EQ(Responder().MessageTexts(), QStringList{Busy()});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(WindowCount(), 0);

    Responder().prompts.clear();
    frmCreateDBSchema schema(&holder.main());
    schema.Form_Load();
    schema.show();
    ChooseSource(schema);
    took = Timed([&] { schema.cmdPre->click(); });
    if (CatalogLocked()) {
        WaitedTheBound(took, "schema preview");
        EXPECT_EQ(Responder().MessageTexts(),
                  QStringList{kConnectionCanceled + QStringLiteral("\r\n\r\n") + Busy()});
        EXPECT_EQ(schema.txtSample->Text(), QString());
    } else {
        EXPECT_LT(took.ms, kBound) << "schema preview";
        EXPECT_EQ(Responder().MessageTexts(), QStringList());
        EXPECT_TRUE(schema.txtSample->Text().contains(QStringLiteral("<xsd:element name=\"b\"")));
    }

    // Cancel in the progress dialog ends the wait at once, quietly, and
    // makes nothing.
    Responder().prompts.clear();
    std::vector<std::function<void()>> cancelled{[&] { form.OKButton->click(); }};
    if (CatalogLocked()) {
        cancelled.push_back([&] { ChooseSource(form); });
        cancelled.push_back([&] { schema.OKButton->click(); });
    }
    for (const auto& act : cancelled) {
        ProgressDriver driver;
        driver.CancelAt(QStringLiteral("Waiting for the data source \"") + m_locked, 200);
        took = Timed(act);
        EXPECT_TRUE(driver.Pressed());
        EXPECT_LT(took.ms, kBound);
    }
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
    EXPECT_EQ(form.cmbTable->count(), CatalogLocked() ? 0 : 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(schema.isVisible());
    EXPECT_EQ(WindowCount(), 0);

    // Once the other program lets go, the same choice lists the tables, and
    // the table reads.
    Release(other);
    ChooseSource(form);
    EXPECT_EQ(form.cmbTable->currentText(), QStringLiteral("t"));
    form.cmdPre->click();
    EXPECT_TRUE(form.txtSample->Text().contains(QStringLiteral("<b>one</b>")));
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

TEST_P(BusyDatabase, DatabaseBeingWrittenReadsAtOnce)
{
    ASSERT_FALSE(HasFatalFailure());
    auto other = Hold(false);
    frmImportDB form(&holder.main());
    form.Form_Load();
    form.show();
    const Took took = Timed([&] {
        ChooseSource(form);
        form.cmdPre->click();
    });
    EXPECT_LT(took.ms, kBound);
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
    EXPECT_EQ(form.cmbTable->currentText(), QStringLiteral("t"));
    EXPECT_TRUE(form.txtSample->Text().contains(QStringLiteral("<b>one</b>")));
    Release(other);
}

// Locks as each driver reports them.
INSTANTIATE_TEST_SUITE_P(Drivers, BusyDatabase, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineName);
