#pragma once
// Databases for the tests and the benchmarks: unixODBC pointed at private
// configuration files, and a PostgreSQL server of their own.

#include <QString>

// Points unixODBC at private files in a folder of this process (removed at
// its end): odbcinst.ini names the SQLite3, PostgreSQL and MDB Tools drivers
// by library (ODBCSYSINI); odbc.ini, the system data sources, gets
// `systemSources` (odbc.ini sections); the user's data sources go to
// "user-odbc.ini" there (ODBCINI), which starts empty. Each call writes the
// files anew (unixODBC reads ODBCSYSINI only once a process, so the folder
// stays). False, with the reason, when a file cannot be written.
bool UsePrivateOdbcFiles(const QString& systemSources, QString* problem = nullptr);
// The folder of those files.
QString PrivateOdbcFolder();

// A PostgreSQL server on a folder of its own under the temporary folder,
// listening on a free port of 127.0.0.1 only, with fsync off, for the user
// "quillnode" without a password. Its programs come from QN_PG_BINDIR, else
// from Debian's /usr/lib/postgresql/<version>/bin (the newest); as root they
// run as the user "postgres", since initdb refuses root.
//
// Start also stops and removes the servers that earlier runs left behind
// when their process died before stopping them (the folder names the
// process that made it).
class PostgresServer {
public:
    // The one server of this process, started on the first call; Ready()
    // says whether it runs, Problem() why not.
    static PostgresServer& Shared();
    // Stops the shared server, when one was started, and removes its folder.
    static void StopShared();

    bool Ready() const { return m_running; }
    const QString& Problem() const { return m_problem; }
    int Port() const { return m_port; }
    static QString User() { return QStringLiteral("quillnode"); }

    // Runs SQL statements with psql on a database; false, with psql's
    // message, when one fails.
    bool Sql(const QString& database, const QString& sql, QString* problem = nullptr) const;
    // A new empty database.
    bool CreateDatabase(const QString& name, QString* problem = nullptr) const;
    // The odbc.ini section of a data source for a database of this server.
    QString DataSource(const QString& dsn, const QString& database) const;

private:
    PostgresServer() = default;
    bool Start();
    void Stop();

    QString m_bin;
    QString m_dir;
    int m_port = 0;
    bool m_running = false;
    QString m_problem;
};
