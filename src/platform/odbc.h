#pragma once
// Databases through unixODBC's own C API: the data sources and drivers the
// machine knows, user data sources written into the user's odbc.ini,
// connections without a prompt, the catalog (tables with their type text,
// columns with their SQL type and size), and queries whose values are read
// whole as UTF-16 text.
//
// The program names a source in one of two forms: "DSN=" name ";" for an ODBC
// data source, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" path for an
// Access file, which is opened through the MDB Tools driver (read-only).
// The drivers here (SQLite, PostgreSQL, MDB Tools) take ODBC's braces
// literally, so no value can be quoted into a connection string: a source
// name holding a character ODBC forbids in names, or a path holding ";", is
// refused before anything connects.
//
// Every failure raises AppError with the number ErrNo::Automation and the
// driver's diagnostics as the description, one record a line. A connection
// that fails names its source first ("The data source "x" could not be
// opened:"), then what the driver manager or the driver said, read from the
// connection's own handle; where the driver says nothing (MDB Tools), what the
// file shows: that it does not exist, cannot be read or is no Access database.
//
// A database that another program holds locked (SQLite's locks, a PostgreSQL
// table another session has locked) never holds the program: each driver
// call waits for a lock a tenth of a second at most (the SQLite driver's
// "Timeout", given in the connection string over the source's own;
// PostgreSQL's lock_timeout, set for the session once connected), and the
// layer tries again, letting the events through and showing the wait in the
// running long work (longwork.h), whose Cancel stops it. Once the database
// has stayed locked for five seconds, the call raises that "The database of
// the data source "x" is busy or locked by another program", with the
// driver's message. The SQLite catalog is read under one read lock taken at
// its first read (the SQLite driver reports no lock while it lists the
// tables: it lists none), given up before a statement runs and when the
// connection closes; PostgreSQL's catalog stays readable while a table is
// locked. Statements run in autocommit.

#include "platform/error.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

// The connection string forms of the database dialogs.
inline const QString kDsnPrefix = QStringLiteral("DSN=");
inline const QString kAccessPrefix = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
// The characters ODBC does not allow in a data source name.
inline const QString kDsnForbidden = QStringLiteral("[]{}(),;?*=!@\\");

// The ODBC connection string for one of the two forms; empty, with the reason
// in `problem`, when the name or path cannot be passed on safely or the text
// is of neither form.
QString OdbcConnectionString(const QString& connection, QString* problem = nullptr);
// Why a data source name or an Access path cannot be used; empty when it can.
QString DataSourceNameProblem(const QString& name);
// The same for the name of a data source to be written, which ODBC also keeps
// to 32 characters (SQLValidDSN).
QString NewDataSourceNameProblem(const QString& name);
QString AccessPathProblem(const QString& path);

// Tests: how long a locked database is waited for, in milliseconds; a
// negative value puts the program's own back.
void SetBusyWaitBound(int ms);

// The names of the data sources, user sources first, in the order the
// driver manager lists them; names that are empty or blanks only are left
// out. Empty when no ODBC environment can be had.
QStringList OdbcDataSourceNames();

struct OdbcDriver {
    QString name;        // as odbcinst.ini names it
    QString library;     // its "Driver" attribute
    bool fileBased = false;  // its data source is a file (SQLite, MDB Tools)
};
// The installed drivers, in the order odbcinst.ini lists them.
std::vector<OdbcDriver> OdbcDrivers();

// Writes a user data source: the section `name` of the user's odbc.ini with
// "Driver" and the attributes given (key, value), replacing a source of that
// name. The name is checked first (NewDataSourceNameProblem): a refused name
// raises with the reason and writes nothing.
void WriteUserDataSource(const QString& name, const QString& driver,
                         const std::vector<std::pair<QString, QString>>& attributes);

// One table of the catalog.
struct OdbcTable {
    QString catalog;  // null when the driver has none
    QString schema;   // null when the driver has none
    QString name;
    QString type;     // TABLE_TYPE as the driver gives it: "TABLE", "VIEW", "SYSTEM TABLE", ...
};

// One column of a table.
struct OdbcColumn {
    QString name;
    int dataType = 0;      // the SQL type (SQL_INTEGER, SQL_VARCHAR, ...)
    QString typeName;      // the driver's own name of the type
    qint64 columnSize = 0; // COLUMN_SIZE; 0 when the driver gives none
    bool sizeKnown = false;
};

class OdbcResult;

// An open connection; closed when it goes.
class OdbcConnection {
public:
    // Connects without a prompt to a source in one of the two forms.
    explicit OdbcConnection(const QString& connection);
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // The character the driver quotes identifiers with; empty when it quotes
    // none.
    QString IdentifierQuote();
    // Every table of the catalog, in the driver's order.
    std::vector<OdbcTable> Tables();
    // The columns of one table, in their order.
    std::vector<OdbcColumn> Columns(const OdbcTable& table);
    // Runs the statement as it stands.
    std::unique_ptr<OdbcResult> Execute(const QString& sql);

private:
    friend class OdbcResult;
    // Runs `call` (a call on `handle`) again while the database is locked by
    // another program, until the wait's bound; then raises that it is.
    template <class Call>
    short UntilFree(short handleType, void* handle, Call&& call);
    // Holds a read lock for the catalog (SQLite: a transaction that has read).
    void BeginReading();
    void EndReading();

    void* m_env = nullptr;
    void* m_dbc = nullptr;
    QString m_source;        // "data source "x"" or "Access file "p"", for messages
    bool m_sqlite = false;   // SQLite's locks: its diagnostics tell a busy database
    bool m_postgres = false; // PostgreSQL: a lock_timeout bounds its wait for a lock
    bool m_reading = false;  // a read transaction holds the catalog
};

// The result of a statement, read a row at a time.
class OdbcResult {
public:
    ~OdbcResult();
    OdbcResult(const OdbcResult&) = delete;
    OdbcResult& operator=(const OdbcResult&) = delete;

    // 0 for a statement that returns no rows (an update, a DDL statement).
    int ColumnCount() const { return int(m_names.size()); }
    const QStringList& ColumnNames() const { return m_names; }
    // How many rows the result holds, where the driver tells it (SQLRowCount
    // after a query: some drivers count the rows they have read ahead);
    // -1 when it does not.
    qint64 RowCount() const;
    // Moves to the next row and reads its values; false at the end.
    bool Fetch();
    // A value of the current row as text (the driver's text form for other
    // types), whole however long; empty for Null.
    QStringView Value(int column) const;
    bool IsNull(int column) const;

private:
    friend class OdbcConnection;
    explicit OdbcResult(void* stmt);
    void ReadValue(int column);

    void* m_stmt = nullptr;
    QStringList m_names;
    struct Cell {
        std::vector<char16_t> text;
        qsizetype length = 0;
        bool null = false;
    };
    std::vector<Cell> m_cells;
};
