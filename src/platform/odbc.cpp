#include "platform/odbc.h"

#include "platform/longwork.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <odbcinst.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's wide characters are UTF-16 units");

namespace {

const QString kMdbToolsDriver = QStringLiteral("MDBTools");
// Characters read per SQLGetData call before a value has shown its length.
constexpr qsizetype kFirstPart = 2048;
// How long one driver call waits for a lock another program holds: the
// longest the program stops answering for it.
constexpr int kBusyTryMs = 100;
// How long a locked database is waited for in all: long enough for another
// program's ordinary write to end, short enough that a lock held on (a
// session left open in a transaction) is told at once.
constexpr int kBusyBoundMs = 5000;
int g_busyBound = kBusyBoundMs;

// Texts go to the driver manager and come back through the narrow calls,
// as UTF-8: the manager hands them on unchanged to the drivers, which all
// take UTF-8 there. Its own conversion for the wide calls is lossy on a
// driver without them (SQLite's, MDB Tools'): it cuts each UTF-16 unit to a
// byte when the text holds a character beyond the 16-bit range, or when the
// locale is not UTF-8. Values are read as UTF-16 (SQL_C_WCHAR), which every
// driver converts itself.
QByteArray U8(const QString& s) { return s.toUtf8(); }
SQLCHAR* P(QByteArray& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }
QString FromU8(const SQLCHAR* s, qsizetype n) { return QString::fromUtf8(reinterpret_cast<const char*>(s), n); }
QString FromU8(const SQLCHAR* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); }

bool BlanksOnly(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

struct DiagRecord {
    QString text;
    QString state;
    SQLINTEGER native = 0;
};

// The diagnostic records of a handle, in their order.
std::vector<DiagRecord> DiagRecords(SQLSMALLINT type, SQLHANDLE handle)
{
    std::vector<DiagRecord> records;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLCHAR> message(2048);
        SQLSMALLINT length = 0;
        SQLRETURN r = SQLGetDiagRec(type, handle, record, state, &native, message.data(), SQLSMALLINT(message.size()),
                                    &length);
        if (r == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(message.size())) {
            message.resize(size_t(length) + 1);
            r = SQLGetDiagRec(type, handle, record, state, &native, message.data(), SQLSMALLINT(message.size()),
                              &length);
        }
        if (!SQL_SUCCEEDED(r))
            break;
        // PostgreSQL's messages end in a line break.
        const QString text =
            FromU8(message.data(), std::min<qsizetype>(length, qsizetype(message.size()) - 1)).trimmed();
        records.push_back({text, FromU8(state, 5), native});
    }
    return records;
}

// The diagnostic records of a handle, one a line: the message and its
// SQLSTATE; empty when the handle holds none.
QString DiagnosticText(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList lines;
    for (const DiagRecord& d : DiagRecords(type, handle))
        lines.append(d.text + QStringLiteral(" (") + d.state + QLatin1Char(')'));
    return lines.join(QStringLiteral("\r\n"));
}

QString Diagnostics(SQLSMALLINT type, SQLHANDLE handle, const char* call)
{
    const QString text = DiagnosticText(type, handle);
    if (text.isEmpty())
        return QLatin1String(call) + QStringLiteral(" failed; the driver gave no reason.");
    return text;
}

// Whether the failed call met a database locked by another program: SQLite's
// SQLITE_BUSY or SQLITE_LOCKED, extended codes included, as the native error;
// PostgreSQL's lock_not_available (its lock_timeout ran out), as the SQLSTATE.
// The PostgreSQL driver's native errors are its own numbers, none of them a
// lock.
bool LockedBySomeoneElse(SQLSMALLINT type, SQLHANDLE handle, bool postgres)
{
    for (const DiagRecord& d : DiagRecords(type, handle)) {
        if (postgres) {
            if (d.state == QLatin1String("55P03"))
                return true;
            continue;
        }
        const SQLINTEGER primary = d.native & 0xff;
        if (primary == 5 || primary == 6)
            return true;
    }
    return false;
}

[[noreturn]] void Raise(const QString& description) { throw AppError(ErrNo::Automation, description); }

void Check(SQLRETURN r, SQLSMALLINT type, SQLHANDLE handle, const char* call)
{
    if (!SQL_SUCCEEDED(r))
        Raise(Diagnostics(type, handle, call));
}

// The installer's error after a failed call.
QString InstallerError(const char* call)
{
    QStringList lines;
    for (WORD record = 1; record <= 8; ++record) {
        DWORD code = 0;
        char message[SQL_MAX_MESSAGE_LENGTH] = {};
        WORD length = 0;
        if (!SQL_SUCCEEDED(SQLInstallerError(record, &code, message, sizeof message, &length)))
            break;
        lines.append(QString::fromUtf8(message));
    }
    if (lines.isEmpty())
        return QLatin1String(call) + QStringLiteral(" failed.");
    return lines.join(QStringLiteral("\r\n"));
}

SQLHENV NewEnvironment()
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return SQL_NULL_HENV;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return env;
}

// A statement handle that is freed when it goes.
struct Statement {
    SQLHSTMT h = SQL_NULL_HSTMT;
    explicit Statement(SQLHDBC dbc)
    {
        Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h), SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
    }
    ~Statement()
    {
        if (h)
            SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
    SQLHSTMT Release() { return std::exchange(h, nullptr); }
};

// Reads a text column of the current row whole; false for Null.
bool ReadText(SQLHSTMT stmt, SQLUSMALLINT column, QString& out)
{
    out.clear();
    SQLWCHAR part[512];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(stmt, column, SQL_C_WCHAR, part, sizeof part, &indicator);
        if (r == SQL_NO_DATA)
            return true;
        Check(r, SQL_HANDLE_STMT, stmt, "SQLGetData");
        if (indicator == SQL_NULL_DATA)
            return false;
        constexpr SQLLEN room = SQLLEN(std::size(part)) - 1;
        const bool cut = r == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator / 2 > room);
        out.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(part), cut ? room : indicator / 2));
        if (!cut)
            return true;
    }
}

// A profile string of the driver manager's files ("odbc.ini": the user's and
// the system's data sources; "odbcinst.ini": the drivers).
QString ProfileString(const QString& section, const char* key, const char* file)
{
    char value[1024] = {};
    const int n = SQLGetPrivateProfileString(section.toUtf8().constData(), key, "", value, sizeof value, file);
    return n > 0 ? QString::fromUtf8(value, std::min<int>(n, int(sizeof value) - 1)) : QString();
}

// Whether a data source goes through the SQLite ODBC driver, whose "Timeout"
// (milliseconds) bounds its own wait for a lock. Its "Driver" names a driver
// of odbcinst.ini or the library itself.
bool SqliteDataSource(const QString& name)
{
    const QString driver = ProfileString(name, "Driver", "odbc.ini");
    if (driver.isEmpty())
        return false;
    QString library = ProfileString(driver, "Driver", "odbcinst.ini");
    if (library.isEmpty())
        library = driver;
    const QString file = QFileInfo(library).fileName();
    return file.contains(QLatin1String("sqlite3odbc")) || file.contains(QLatin1String("sqliteodbc"));
}

// Why an Access file cannot be opened, for a driver that gave no reason.
QString AccessFileReason(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The file does not exist.");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file cannot be read.");
    // An Access database's first page names its engine at byte 4.
    const QByteArray head = file.read(19);
    const QByteArray engine = head.mid(4);
    if (!head.startsWith(QByteArray("\x00\x01\x00\x00", 4)) ||
        (engine != "Standard Jet DB" && engine != "Standard ACE DB"))
        return QStringLiteral("The file is not an Access database.");
    return QStringLiteral("The Access driver gave no reason.");
}

QString SearchPattern(const QString& name, const QString& escape)
{
    if (escape.isEmpty())
        return name;
    QString out;
    for (QChar c : name) {
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || escape == c)
            out += escape;
        out += c;
    }
    return out;
}

}  // namespace

QString DataSourceNameProblem(const QString& name)
{
    if (BlanksOnly(name))
        return QStringLiteral("No data source is named.");
    for (QChar c : name) {
        if (kDsnForbidden.contains(c))
            return QStringLiteral("The data source name \"%1\" holds \"%2\", which ODBC does not allow in a name "
                                  "(none of [ ] { } ( ) , ; ? * = ! @ \\).")
                .arg(name, QString(c));
    }
    return QString();
}

QString NewDataSourceNameProblem(const QString& name)
{
    const QString problem = DataSourceNameProblem(name);
    if (!problem.isEmpty())
        return problem;
    if (!SQLValidDSN(name.toUtf8().constData()))
        return QStringLiteral("ODBC does not accept \"%1\" as the name of a new data source "
                              "(at most 32 characters).")
            .arg(name);
    return QString();
}

QString AccessPathProblem(const QString& path)
{
    if (path.contains(QLatin1Char(';')))
        return QStringLiteral("The path \"%1\" holds \";\", which the Access driver cannot be given: "
                              "rename the file or its folder.")
            .arg(path);
    return QString();
}

QString OdbcConnectionString(const QString& connection, QString* problem)
{
    QString why;
    QString result;
    if (connection.startsWith(kAccessPrefix)) {
        const QString path = connection.mid(kAccessPrefix.size());
        why = AccessPathProblem(path);
        if (why.isEmpty())
            result = QStringLiteral("DRIVER={") + kMdbToolsDriver + QStringLiteral("};DBQ=") + path + QLatin1Char(';');
    } else if (connection.startsWith(kDsnPrefix) && connection.endsWith(QLatin1Char(';'))) {
        const QString name = connection.mid(kDsnPrefix.size(), connection.size() - kDsnPrefix.size() - 1);
        why = DataSourceNameProblem(name);
        if (why.isEmpty())
            result = kDsnPrefix + name + QLatin1Char(';');
    } else {
        why = QStringLiteral("\"%1\" names no data source and no Access file.").arg(connection);
    }
    if (problem)
        *problem = why;
    return result;
}

QStringList OdbcDataSourceNames()
{
    QStringList names;
    SQLHENV env = NewEnvironment();
    if (!env)
        return names;
    SQLCHAR name[1024];
    SQLCHAR description[1024];
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        const SQLRETURN r = SQLDataSources(env, direction, name, sizeof name, &nameLength, description,
                                           sizeof description, &descriptionLength);
        if (!SQL_SUCCEEDED(r))
            break;
        direction = SQL_FETCH_NEXT;
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(name),
                                               std::min<qsizetype>(nameLength, sizeof name - 1));
        if (!BlanksOnly(text))
            names.append(text);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}

std::vector<OdbcDriver> OdbcDrivers()
{
    std::vector<OdbcDriver> drivers;
    SQLHENV env = NewEnvironment();
    if (!env)
        return drivers;
    SQLCHAR name[1024];
    std::vector<SQLCHAR> attributes(8192);
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT nameLength = 0, attributesLength = 0;
        const SQLRETURN r = SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes.data(),
                                       SQLSMALLINT(attributes.size()), &attributesLength);
        if (!SQL_SUCCEEDED(r))
            break;
        direction = SQL_FETCH_NEXT;
        OdbcDriver driver;
        driver.name = QString::fromUtf8(reinterpret_cast<const char*>(name));
        bool fileUsage = false;
        // "key=value" pairs, each ended by a null, the list by a second one.
        for (const SQLCHAR* p = attributes.data(); *p && p < attributes.data() + attributes.size();) {
            const QString pair = QString::fromUtf8(reinterpret_cast<const char*>(p));
            p += strlen(reinterpret_cast<const char*>(p)) + 1;
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            const QString key = pair.left(eq).trimmed();
            const QString value = pair.mid(eq + 1).trimmed();
            if (key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0)
                driver.library = value;
            else if (key.compare(QLatin1String("FileUsage"), Qt::CaseInsensitive) == 0)
                fileUsage = value == QLatin1String("1") || value == QLatin1String("2");
        }
        driver.fileBased = fileUsage || driver.library.contains(QLatin1String("sqlite"), Qt::CaseInsensitive) ||
                           driver.name.contains(QLatin1String("sqlite"), Qt::CaseInsensitive);
        drivers.push_back(driver);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return drivers;
}

void WriteUserDataSource(const QString& name, const QString& driver,
                         const std::vector<std::pair<QString, QString>>& attributes)
{
    // SQLWriteDSNToIni refuses such a name, but the attributes written after
    // it would still make a section of that name.
    const QString problem = NewDataSourceNameProblem(name);
    if (!problem.isEmpty())
        Raise(problem);
    const QByteArray dsn = name.toUtf8();
    UWORD mode = ODBC_BOTH_DSN;
    SQLGetConfigMode(&mode);
    SQLSetConfigMode(ODBC_USER_DSN);
    struct Restore {
        UWORD mode;
        ~Restore() { SQLSetConfigMode(mode); }
    } restore{mode};
    if (!SQLWriteDSNToIni(dsn.constData(), driver.toUtf8().constData()))
        Raise(InstallerError("SQLWriteDSNToIni"));
    for (const auto& [key, value] : attributes) {
        if (!SQLWritePrivateProfileString(dsn.constData(), key.toUtf8().constData(), value.toUtf8().constData(),
                                          "odbc.ini"))
            Raise(InstallerError("SQLWritePrivateProfileString"));
    }
}

void SetBusyWaitBound(int ms) { g_busyBound = ms < 0 ? kBusyBoundMs : ms; }

OdbcConnection::OdbcConnection(const QString& connection)
{
    QString problem;
    QString text = OdbcConnectionString(connection, &problem);
    if (text.isEmpty())
        Raise(problem);
    const bool access = connection.startsWith(kAccessPrefix);
    const QString name = access ? connection.mid(kAccessPrefix.size())
                                : connection.mid(kDsnPrefix.size(), connection.size() - kDsnPrefix.size() - 1);
    m_source = (access ? QStringLiteral("Access file \"") : QStringLiteral("data source \"")) + name + QLatin1Char('"');
    if (!access && SqliteDataSource(name))
        text += QStringLiteral("Timeout=") + QString::number(kBusyTryMs) + QLatin1Char(';');
    SQLHENV env = NewEnvironment();
    if (!env)
        Raise(QStringLiteral("No ODBC environment could be had."));
    m_env = env;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        const QString why = Diagnostics(SQL_HANDLE_ENV, env, "SQLAllocHandle");
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        m_env = nullptr;
        Raise(why);
    }
    QByteArray in = U8(text);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN r = SQLDriverConnect(dbc, nullptr, P(in), SQLSMALLINT(in.size()), out, sizeof out, &outLength,
                                         SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        // The driver manager's own refusals (an unknown name, a driver that
        // cannot be loaded) are on the connection's handle too.
        QString why = DiagnosticText(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        m_env = nullptr;
        // The MDB Tools driver gives no diagnostic.
        if (why.isEmpty())
            why = access ? AccessFileReason(name) : QStringLiteral("The driver gave no reason.");
        Raise(QStringLiteral("The ") + m_source + QStringLiteral(" could not be opened:\r\n") + why);
    }
    m_dbc = dbc;
    SQLCHAR dbms[64] = {};
    SQLSMALLINT dbmsLength = 0;
    if (SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLength))) {
        m_sqlite = FromU8(dbms) == QLatin1String("SQLite");
        m_postgres = FromU8(dbms) == QLatin1String("PostgreSQL");
    }
    if (m_postgres) {
        // The server's own wait for a lock, for this session; the statement
        // fails with 55P03 when it runs out. In autocommit that ends the
        // statement's transaction, so the same call can be made again. A
        // server that knows no such setting waits as it always did.
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) {
            QByteArray set = QByteArray("SET lock_timeout = ") + QByteArray::number(kBusyTryMs);
            SQLExecDirect(st, P(set), SQLINTEGER(set.size()));
            SQLFreeHandle(SQL_HANDLE_STMT, st);
        }
    }
}

OdbcConnection::~OdbcConnection()
{
    if (m_dbc) {
        EndReading();
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env)
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

template <class Call>
short OdbcConnection::UntilFree(short handleType, void* handle, Call&& call)
{
    QElapsedTimer clock;
    clock.start();
    bool waiting = false;
    for (;;) {
        const SQLRETURN r = call();
        if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA || !(m_sqlite || m_postgres) ||
            !LockedBySomeoneElse(handleType, handle, m_postgres))
            return r;
        const qint64 waited = clock.elapsed();
        if (waited >= g_busyBound)
            Raise(QStringLiteral("The database of the ") + m_source +
                  QStringLiteral(" is busy or locked by another program, and it did not become free within %1 "
                                 "seconds.\r\n")
                      .arg(g_busyBound / 1000.0) +
                  DiagnosticText(handleType, handle));
        if (!waiting) {
            waiting = true;
            WorkStage(QStringLiteral("Waiting for the ") + m_source +
                          QStringLiteral(", whose database is busy or locked by another program ..."),
                      g_busyBound);
        }
        // Lets the events through; raises WorkCancelled once the user cancelled.
        WorkStep(waited);
    }
}

void OdbcConnection::BeginReading()
{
    if (!m_sqlite || m_reading)
        return;
    Check(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, m_dbc, "SQLSetConnectAttr");
    m_reading = true;
    // A statement that reads takes the lock, which the transaction keeps.
    Statement st(m_dbc);
    QByteArray probe("select count(*) from sqlite_master");
    Check(UntilFree(SQL_HANDLE_STMT, st.h, [&] { return SQLExecDirect(st.h, P(probe), SQLINTEGER(probe.size())); }),
          SQL_HANDLE_STMT, st.h, "SQLExecDirect");
}

void OdbcConnection::EndReading()
{
    if (!m_reading)
        return;
    m_reading = false;
    SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

QString OdbcConnection::IdentifierQuote()
{
    SQLCHAR quote[8] = {};
    SQLSMALLINT length = 0;
    Check(SQLGetInfo(m_dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length), SQL_HANDLE_DBC, m_dbc,
          "SQLGetInfo");
    const QString q = FromU8(quote);
    return q.trimmed().isEmpty() ? QString() : q;
}

std::vector<OdbcTable> OdbcConnection::Tables()
{
    BeginReading();
    Statement st(m_dbc);
    Check(SQLTables(st.h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), SQL_HANDLE_STMT, st.h, "SQLTables");
    std::vector<OdbcTable> tables;
    for (;;) {
        const SQLRETURN r = SQLFetch(st.h);
        if (r == SQL_NO_DATA)
            break;
        Check(r, SQL_HANDLE_STMT, st.h, "SQLFetch");
        OdbcTable t;
        if (!ReadText(st.h, 1, t.catalog))
            t.catalog = QString();
        if (!ReadText(st.h, 2, t.schema))
            t.schema = QString();
        ReadText(st.h, 3, t.name);
        ReadText(st.h, 4, t.type);
        tables.push_back(std::move(t));
    }
    return tables;
}

std::vector<OdbcColumn> OdbcConnection::Columns(const OdbcTable& table)
{
    // The schema and table arguments are search patterns: "_" and "%" in a
    // name are escaped, and only rows of exactly this table are kept.
    SQLCHAR escapeBuffer[8] = {};
    SQLSMALLINT escapeLength = 0;
    QString escape;
    if (SQL_SUCCEEDED(SQLGetInfo(m_dbc, SQL_SEARCH_PATTERN_ESCAPE, escapeBuffer, sizeof escapeBuffer, &escapeLength)))
        escape = FromU8(escapeBuffer);
    QByteArray catalog = U8(table.catalog);
    QByteArray schema = U8(SearchPattern(table.schema, escape));
    QByteArray name = U8(SearchPattern(table.name, escape));
    BeginReading();
    Statement st(m_dbc);
    Check(SQLColumns(st.h, table.catalog.isNull() ? nullptr : P(catalog), SQLSMALLINT(catalog.size()),
                     table.schema.isNull() ? nullptr : P(schema), SQLSMALLINT(schema.size()), P(name),
                     SQLSMALLINT(name.size()), nullptr, 0),
          SQL_HANDLE_STMT, st.h, "SQLColumns");
    std::vector<OdbcColumn> columns;
    QString text;
    for (;;) {
        const SQLRETURN r = SQLFetch(st.h);
        if (r == SQL_NO_DATA)
            break;
        Check(r, SQL_HANDLE_STMT, st.h, "SQLFetch");
        ReadText(st.h, 3, text);
        if (text != table.name)
            continue;
        if (!table.schema.isNull() && (!ReadText(st.h, 2, text) || text != table.schema))
            continue;
        OdbcColumn c;
        ReadText(st.h, 4, c.name);
        SQLSMALLINT type = 0;
        SQLLEN indicator = 0;
        Check(SQLGetData(st.h, 5, SQL_C_SSHORT, &type, 0, &indicator), SQL_HANDLE_STMT, st.h, "SQLGetData");
        c.dataType = indicator == SQL_NULL_DATA ? 0 : type;
        ReadText(st.h, 6, c.typeName);
        SQLINTEGER size = 0;
        Check(SQLGetData(st.h, 7, SQL_C_SLONG, &size, 0, &indicator), SQL_HANDLE_STMT, st.h, "SQLGetData");
        c.sizeKnown = indicator != SQL_NULL_DATA;
        c.columnSize = c.sizeKnown ? size : 0;
        columns.push_back(std::move(c));
    }
    return columns;
}

std::unique_ptr<OdbcResult> OdbcConnection::Execute(const QString& sql)
{
    // The statement runs as it stands, in autocommit.
    EndReading();
    Statement st(m_dbc);
    QByteArray text = U8(sql);
    const SQLRETURN r =
        UntilFree(SQL_HANDLE_STMT, st.h, [&] { return SQLExecDirect(st.h, P(text), SQLINTEGER(text.size())); });
    if (r != SQL_NO_DATA)
        Check(r, SQL_HANDLE_STMT, st.h, "SQLExecDirect");
    return std::unique_ptr<OdbcResult>(new OdbcResult(st.Release()));
}

OdbcResult::OdbcResult(void* stmt) : m_stmt(stmt)
{
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(m_stmt, &count), SQL_HANDLE_STMT, m_stmt, "SQLNumResultCols");
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
        std::vector<SQLCHAR> name(512);
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        Check(SQLDescribeCol(m_stmt, i, name.data(), SQLSMALLINT(name.size()), &length, &type, &size, &digits,
                             &nullable),
              SQL_HANDLE_STMT, m_stmt, "SQLDescribeCol");
        if (length >= SQLSMALLINT(name.size())) {
            name.resize(size_t(length) + 1);
            Check(SQLDescribeCol(m_stmt, i, name.data(), SQLSMALLINT(name.size()), &length, &type, &size, &digits,
                                 &nullable),
                  SQL_HANDLE_STMT, m_stmt, "SQLDescribeCol");
        }
        m_names.append(FromU8(name.data(), std::min<qsizetype>(length, qsizetype(name.size()) - 1)));
    }
    m_cells.resize(size_t(count));
}

OdbcResult::~OdbcResult()
{
    if (m_stmt)
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
}

qint64 OdbcResult::RowCount() const
{
    SQLLEN rows = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(m_stmt, &rows)))
        return -1;
    return rows >= 0 ? qint64(rows) : -1;
}

bool OdbcResult::Fetch()
{
    if (m_names.isEmpty())
        return false;
    const SQLRETURN r = SQLFetch(m_stmt);
    if (r == SQL_NO_DATA)
        return false;
    Check(r, SQL_HANDLE_STMT, m_stmt, "SQLFetch");
    // In column order: drivers need not give columns in any other.
    for (int i = 0; i < int(m_cells.size()); ++i)
        ReadValue(i);
    return true;
}

void OdbcResult::ReadValue(int column)
{
    Cell& cell = m_cells[size_t(column)];
    if (cell.text.size() < size_t(kFirstPart))
        cell.text.resize(size_t(kFirstPart));
    cell.length = 0;
    cell.null = false;
    for (;;) {
        // Room for the rest and the null the driver ends each part with.
        const qsizetype room = qsizetype(cell.text.size()) - cell.length - 1;
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(m_stmt, SQLUSMALLINT(column + 1), SQL_C_WCHAR, cell.text.data() + cell.length,
                                       SQLLEN(room + 1) * SQLLEN(sizeof(SQLWCHAR)), &indicator);
        if (r == SQL_NO_DATA)
            return;
        Check(r, SQL_HANDLE_STMT, m_stmt, "SQLGetData");
        if (indicator == SQL_NULL_DATA) {
            cell.null = true;
            return;
        }
        const qsizetype left = indicator == SQL_NO_TOTAL ? -1 : qsizetype(indicator) / qsizetype(sizeof(SQLWCHAR));
        if (r == SQL_SUCCESS || (left >= 0 && left <= room)) {
            // A last part of no told length ends at the driver's null.
            cell.length += left < 0 ? qsizetype(std::char_traits<char16_t>::length(cell.text.data() + cell.length))
                                    : std::min(left, room);
            return;
        }
        // Cut: this part filled the room; the next call gives what follows.
        cell.length += room;
        const qsizetype more = left < 0 ? qsizetype(cell.text.size()) : left - room;
        cell.text.resize(size_t(cell.length + more + 1));
    }
}

QStringView OdbcResult::Value(int column) const
{
    const Cell& cell = m_cells[size_t(column)];
    return QStringView(cell.text.data(), cell.length);
}

bool OdbcResult::IsNull(int column) const { return m_cells[size_t(column)].null; }
