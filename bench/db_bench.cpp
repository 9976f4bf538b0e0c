// The database import on a table of 1,000,000 rows of four columns (an
// integer, two texts, a double), on SQLite's driver and on a PostgreSQL server
// of the benchmark's own: BM_DatabaseImport connects, runs "select * from
// rows" and writes the data-row document, as Preview and OK do; the
// yardstick BM_DriverFetch connects and fetches the same query with SQLFetch
// and SQLGetData (every value as UTF-16 text), writing nothing.
// bench/run_db.sh prints the ratios.
//
// Last measured: the import 1.1 to 1.5 times the fetch, by the machine's
// load; the difference is mostly the writing of the document's 113 million
// characters.

#include "benchenv.h"

#include "exchange/frmimportdb.h"
#include "platform/odbc.h"
#include "support/dbservers.h"

#include <QFile>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace {

constexpr int kRows = 1000000;
enum Engine { kSQLite, kPostgreSQL };

// The data source of each engine's table, made on first use; empty, with
// the reason, when it could not be.
QString Source(Engine engine, QString& problem)
{
    static QString sources[2];
    static QString problems[2];
    static bool made = false;
    if (!made) {
        made = true;
        const QString file = BenchEnv().dir.path() + QStringLiteral("/rows.db");
        QString odbcIni = QStringLiteral("[Bench SQLite]\nDriver=SQLite3\nDatabase=%1\n\n").arg(file);
        PostgresServer& server = PostgresServer::Shared();
        qAddPostRoutine(PostgresServer::StopShared);
        if (server.Ready())
            odbcIni += server.DataSource(QStringLiteral("Bench PostgreSQL"), QStringLiteral("bench"));
        if (!UsePrivateOdbcFiles(odbcIni, &problems[kSQLite]))
            return QString();
        try {
            OdbcConnection c(QStringLiteral("DSN=Bench SQLite;"));
            c.Execute(QStringLiteral("create table rows (id integer, name text, city text, price double precision)"));
            c.Execute(QStringLiteral("with recursive c(i) as (select 1 union all select i + 1 from c where i < %1) "
                                     "insert into rows select i, 'item-' || i, 'city ' || (i % 1000), "
                                     "(i % 997) + 0.25 from c")
                          .arg(kRows));
            sources[kSQLite] = QStringLiteral("DSN=Bench SQLite;");
        } catch (const AppError& e) {
            problems[kSQLite] = e.Description();
        }
        if (!server.Ready())
            problems[kPostgreSQL] = server.Problem();
        else if (server.CreateDatabase(QStringLiteral("bench"), &problems[kPostgreSQL]) &&
                 server.Sql(QStringLiteral("bench"),
                            QStringLiteral("create table rows (id integer, name text, city text, price double precision);"
                                           "insert into rows select i, 'item-' || i, 'city ' || (i % 1000), "
                                           "(i % 997) + 0.25 from generate_series(1, %1) i;")
                                .arg(kRows),
                            &problems[kPostgreSQL]))
            sources[kPostgreSQL] = QStringLiteral("DSN=Bench PostgreSQL;");
    }
    problem = problems[engine];
    return sources[engine];
}

const QString kQuery = QStringLiteral("select * from rows");

void BM_DriverFetch(benchmark::State& state, Engine engine)
{
    QString problem;
    const QString source = Source(engine, problem);
    if (source.isEmpty()) {
        state.SkipWithError(problem.toStdString().c_str());
        return;
    }
    qint64 units = 0;
    for (auto _ : state) {
        units = 0;
        SQLHENV env = SQL_NULL_HENV;
        SQLHDBC dbc = SQL_NULL_HDBC;
        SQLHSTMT st = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        QByteArray in = source.toUtf8();
        if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, nullptr, 0,
                                            nullptr, SQL_DRIVER_NOPROMPT))) {
            state.SkipWithError("no connection");
            break;
        }
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        QByteArray sql = kQuery.toUtf8();
        SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
        SQLSMALLINT columns = 0;
        SQLNumResultCols(st, &columns);
        SQLWCHAR buffer[2048];
        while (SQL_SUCCEEDED(SQLFetch(st))) {
            for (SQLUSMALLINT c = 1; c <= columns; ++c) {
                // Again while the value is cut (the part filled the buffer).
                for (;;) {
                    SQLLEN indicator = 0;
                    const SQLRETURN r = SQLGetData(st, c, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
                    if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA)
                        break;
                    const bool cut = r == SQL_SUCCESS_WITH_INFO &&
                                     (indicator == SQL_NO_TOTAL || indicator / 2 >= SQLLEN(std::size(buffer)));
                    units += cut ? qint64(std::size(buffer)) - 1 : indicator / 2;
                    if (!cut)
                        break;
                }
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        benchmark::DoNotOptimize(units);
    }
    state.counters["value_Mchars"] = double(units) / 1e6;
}
BENCHMARK_CAPTURE(BM_DriverFetch, sqlite, kSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DriverFetch, postgres, kPostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DatabaseImport(benchmark::State& state, Engine engine)
{
    QString problem;
    const QString source = Source(engine, problem);
    if (source.isEmpty()) {
        state.SkipWithError(problem.toStdString().c_str());
        return;
    }
    frmImportDB form(BenchEnv().main.get());
    form.Form_Load();
    form.Form_Activate();
    form.msConnection = source;
    form.txtSQL->setPlainText(kQuery);
    qsizetype written = 0;
    for (auto _ : state) {
        QString xml = form.GetResXML();
        state.PauseTiming();
        written = xml.size();
        xml = QString();
        state.ResumeTiming();
    }
    if (written == 0)
        state.SkipWithError("nothing was written");
    state.counters["document_Mchars"] = double(written) / 1e6;
    state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK_CAPTURE(BM_DatabaseImport, sqlite, kSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DatabaseImport, postgres, kPostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
