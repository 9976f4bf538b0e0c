/*
 * Gives each database test a database and a data source of its own and runs its SQL there. SetUp
 * picks the source name, creates a PostgreSQL database or names an SQLite file, then writes the
 * ODBC files. Exec and Column reach the database through the members SetUp filled, so they need it
 * to have succeeded. The PostgreSQL tests share one server, which a global test environment stops
 * after the last test.
 */
#include "dbfixture.h"

#include "platform/odbc.h"

#include <QDir>

namespace {

// Stops the test program's PostgreSQL server at the end of the run, after
// failing tests too.
class PostgresEnvironment : public ::testing::Environment {
public:
    void TearDown() override { PostgresServer::StopShared(); }
};

// Runs during static initialisation, ahead of the tests; GoogleTest owns the environment and
// deletes it.
[[maybe_unused]] ::testing::Environment* const g_postgres = ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

int g_databases = 0;

}  // namespace

QString FreshSourceName(const QString& stem)
{
    // One counter serves every stem, so "A" and then "B" give "A 1" and "B 2".
    static int serial = 0;
    return stem + QLatin1Char(' ') + QString::number(++serial);
}

std::string EngineName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

void DatabaseTest::SetUp()
{
    QString section;
    m_source = FreshSourceName(QStringLiteral("Quill Test"));
    if (Postgres()) {
        PostgresServer& server = PostgresServer::Shared();
        // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test's body.
        ASSERT_TRUE(server.Ready()) << "The test PostgreSQL server did not start: " << server.Problem().toStdString();
        m_database = QStringLiteral("quill%1").arg(++g_databases);
        QString problem;
        ASSERT_TRUE(server.CreateDatabase(m_database, &problem)) << problem.toStdString();
        section = server.DataSource(m_source, m_database);
    } else {
        m_database = TestDir() + QStringLiteral("/test.db");
        // The two-argument arg fills both markers in one pass, so a percent sign in the path is
        // not taken for a marker. The closing blank line lets MoreSources follow.
        section = QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n\n").arg(m_source, m_database);
    }
    QString problem;
    ASSERT_TRUE(UsePrivateOdbcFiles(section + MoreSources(), &problem))
        << problem.toStdString();
}

void DatabaseTest::Exec(const QStringList& statements)
{
    if (Postgres()) {
        QString problem;
        // Sends all statements in one call: "a" and "b" become "a;", a line break and "b;", so a
        // statement carries no semicolon of its own.
        ASSERT_TRUE(PostgresServer::Shared().Sql(m_database, statements.join(QStringLiteral(";\n")) + QLatin1Char(';'),
                                                 &problem))
            << problem.toStdString();
        return;
    }
    try {
        OdbcConnection c(Connection());
        for (const QString& s : statements)
            c.Execute(s);
    } catch (const AppError& e) {
        // FAIL returns from Exec only; the calling test goes on unless it checks for the failure.
        FAIL() << e.Description().toStdString();
    }
}

QStringList DatabaseTest::Column(const QString& query)
{
    QStringList values;
    try {
        OdbcConnection c(Connection());
        auto result = c.Execute(query);
        while (result->Fetch())
            values.append(result->Value(0).toString());
    } catch (const AppError& e) {
        // FAIL needs a void function, so the failure is only recorded here and the rows read
        // before it are returned.
        ADD_FAILURE() << e.Description().toStdString();
    }
    return values;
}

QStringList PeopleTable()
{
    return {
        QStringLiteral("create table people (id integer, name varchar(40), note text, price double precision)"),
        QStringLiteral("insert into people values (1, 'Ann', null, 1.5)"),
        QStringLiteral("insert into people values (2, 'a & b < c > d \" e '' f', 'two\nlines', 2.25)"),
        QStringLiteral("insert into people values (3, 'Zo\u00eb \u6771\u4eac \U0001F600', 'tab\tand\r\nCR LF', -0.25)"),
    };
}
