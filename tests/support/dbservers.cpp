/*
 * Provides tests with a throwaway PostgreSQL server and a private set of ODBC configuration files.
 * Starting finds the server programs, clears folders left by dead test processes, builds a fresh
 * cluster in a temporary folder and launches it on a free loopback port. External programs all go
 * through one helper, which can drop root rights before the program begins. SQL is sent through
 * psql, and failures travel back as readable text instead of exceptions. A data source entry
 * written here resolves only through the driver names in the private ODBC files, so those must be
 * in place before a connection by that name.
 */
#include "support/dbservers.h"

#include <QByteArray>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used both to name new server folders and as the pattern for finding old ones, so the two uses
// must stay the same. The ODBC folder has a different prefix and is therefore not matched by the
// cleanup.
const QString kFolderPrefix = QStringLiteral("quillnode-pg-");
// Holds the process id of the test process that made the folder, in decimal; the cleanup decides
// by it whether the folder is still in use.
const QString kOwnerFile = QStringLiteral("owner");

// Returns false when the file cannot be opened or not all bytes are accepted. Without append,
// earlier contents are replaced.
bool WriteText(const QString& path, const QByteArray& text, bool append = false)
{
    QFile f(path);
    if (!f.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text) == text.size();
}

// The user the server's programs run as: "postgres" when this process runs as
// root, else this process's own.
struct ServerUser {
    // While this is false, uid and gid are unused zeros and must not be applied.
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
    // Not empty means no usable account was found and the caller must give up.
    QString problem;
};

ServerUser FindServerUser()
{
    ServerUser u;
    if (geteuid() != 0)
        return u;
    const passwd* pw = getpwnam("postgres");
    if (!pw) {
        u.problem = QStringLiteral("this process runs as root and there is no user \"postgres\" to run the server "
                                   "as (initdb refuses root): install the package postgresql");
        return u;
    }
    u.switchUser = true;
    u.uid = pw->pw_uid;
    u.gid = pw->pw_gid;
    return u;
}

// ok needs a normal exit with code 0; a crash, a nonzero code or a failed start leaves it false,
// with whatever text could be gathered in output.
struct RunResult {
    bool ok = false;
    QString output;
};

// Runs a program to its end, its output and errors together.
RunResult Run(const QString& program, const QStringList& arguments, const ServerUser* as,
              const QString& workDir, const QByteArray& input = QByteArray(), const QString& outputFile = QString())
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps the programs' messages untranslated, whatever language the machine uses.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // A data folder set in the caller's environment must not reach the server programs; the calls
    // name theirs with -D.
    env.remove(QStringLiteral("PGDATA"));
    p.setProcessEnvironment(env);
    if (outputFile.isEmpty())
        p.setProcessChannelMode(QProcess::MergedChannels);
    else {
        // The server that pg_ctl leaves running must not hold our pipes.
        p.setStandardOutputFile(outputFile, QIODevice::Append);
        p.setStandardErrorFile(outputFile, QIODevice::Append);
    }
    if (as && as->switchUser) {
        const uid_t uid = as->uid;
        const gid_t gid = as->gid;
        // Runs in the child just before the program is executed. The order matters: once the user
        // id is dropped, the process no longer has the right to change its groups. If a step
        // fails, exit code 127 keeps the program from running as root and makes ok false.
        p.setChildProcessModifier([uid, gid] {
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                _exit(127);
        });
    }
    p.start();
    RunResult r;
    if (!p.waitForStarted(-1)) {
        r.output = program + QStringLiteral(" did not start: ") + p.errorString();
        return r;
    }
    if (!input.isEmpty())
        p.write(input);
    // Gives the program end of input; psql reading its script from standard input would otherwise
    // wait forever.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    r.output = outputFile.isEmpty() ? QString::fromLocal8Bit(p.readAll()) : QString();
    // The file is opened for appending, so on a repeated call the output also contains the text of
    // earlier runs.
    if (!outputFile.isEmpty()) {
        QFile f(outputFile);
        if (f.open(QIODevice::ReadOnly))
            r.output = QString::fromLocal8Bit(f.readAll());
    }
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return r;
}

// Returns an empty string with *problem filled in when nothing is found; problem must not be null.
// A folder named in QN_PG_BINDIR is final: if it has no initdb, the search does not fall back to
// the installed versions.
QString FindBinFolder(QString* problem)
{
    const QString given = qEnvironmentVariable("QN_PG_BINDIR");
    if (!given.isEmpty()) {
        if (QFileInfo(given + QStringLiteral("/initdb")).isExecutable())
            return given;
        *problem = QStringLiteral("QN_PG_BINDIR is %1, which holds no initdb").arg(given);
        return QString();
    }
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Newest first, compared as numbers: 9.6, 14 and 16 become 16, 14, 9.6, where plain text order
    // would put 9.6 ahead of both.
    std::sort(versions.begin(), versions.end(), [&](const QString& a, const QString& b) { return numeric(b, a); });
    for (const QString& v : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/") + v + QStringLiteral("/bin");
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() &&
            QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    *problem = QStringLiteral("no PostgreSQL server programs in /usr/lib/postgresql/<version>/bin (install the "
                              "package postgresql, or name their folder in QN_PG_BINDIR)");
    return QString();
}

// Binds to port 0 so that the kernel picks an unused port, then reads the choice back. Returns 0
// on failure. The port is released again before returning, so it is not reserved.
int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

// A process that has ended but is not yet waited for counts as gone.
bool ProcessAlive(qint64 pid)
{
    // Signal 0 only tests for existence. EPERM means the process exists but belongs to another
    // user, so it counts as alive.
    if (pid <= 0 || (kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // Without a readable stat file the process is taken as alive, so its folder is kept rather
    // than deleted.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The line reads like "42 (my (app)) Z 1 ...". The name may itself contain parentheses, so the
    // last one is sought; the state letter stands two characters after it, and Z marks a zombie.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

// Stops and removes the servers of processes that are gone.
void RemoveLeftovers(const QString& bin, const ServerUser& user)
{
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList({kFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dir = temp.filePath(name);
        QFile owner(dir + QLatin1Char('/') + kOwnerFile);
        if (!owner.open(QIODevice::ReadOnly))
            continue;  // being made right now
        const qint64 pid = owner.readAll().trimmed().toLongLong();
        if (ProcessAlive(pid))
            continue;
        // This file is present while a server runs or after it died abruptly. The stop result is
        // ignored, since the folder is removed either way.
        if (QFileInfo::exists(dir + QStringLiteral("/data/postmaster.pid")))
            Run(bin + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("immediate"),
                 QStringLiteral("-w"), QStringLiteral("stop")},
                &user, dir);
        QDir(dir).removeRecursively();
    }
}

// Created by Shared() and deleted by StopShared(); access is not locked.
PostgresServer* g_shared = nullptr;

}  // namespace

// The folder is made on the first call, stays the same for the rest of the process and is deleted
// when static objects are destroyed at exit.
QString PrivateOdbcFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillnode-odbc-XXXXXX"));
    return folder.path();
}

// systemSources is the text of odbc.ini, such as joined results of DataSource(). Each call
// rewrites the files, so a later call replaces the earlier sources. problem may be null.
bool UsePrivateOdbcFiles(const QString& systemSources, QString* problem)
{
    const QString folder = PrivateOdbcFolder();
    const QByteArray drivers = "[SQLite3]\n"
                               "Description=SQLite3 ODBC Driver\n"
                               "Driver=libsqlite3odbc.so\n"
                               "\n"
                               "[PostgreSQL Unicode]\n"
                               "Description=PostgreSQL ODBC driver (Unicode version)\n"
                               "Driver=psqlodbcw.so\n"
                               "\n"
                               "[MDBTools]\n"
                               "Description=MDBTools Driver\n"
                               "Driver=libmdbodbc.so\n"
                               "FileUsage=1\n";
    const QString user = folder + QStringLiteral("/user-odbc.ini");
    // The user file is left empty so that the personal data sources of whoever runs the tests
    // cannot mix in.
    if (!WriteText(folder + QStringLiteral("/odbcinst.ini"), drivers) ||
        !WriteText(folder + QStringLiteral("/odbc.ini"), systemSources.toUtf8()) || !WriteText(user, QByteArray())) {
        if (problem)
            *problem = QStringLiteral("the ODBC files could not be written in ") + folder;
        return false;
    }
    // The environment is changed only after all three files are written, so a failure leaves the
    // previous ODBC setup in force.
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    qputenv("ODBCINI", QFile::encodeName(user));
    return true;
}

// A failed start is not tried again: later calls return the same stopped object, and its Sql()
// reports the stored problem.
PostgresServer& PostgresServer::Shared()
{
    if (!g_shared) {
        g_shared = new PostgresServer;
        g_shared->Start();
    }
    return *g_shared;
}

// Does nothing harmful if no server was ever requested. A later Shared() would build a new one.
void PostgresServer::StopShared()
{
    if (g_shared)
        g_shared->Stop();
    delete g_shared;
    g_shared = nullptr;
}

bool PostgresServer::Start()
{
    m_bin = FindBinFolder(&m_problem);
    if (m_bin.isEmpty())
        return false;
    const ServerUser user = FindServerUser();
    if (!user.problem.isEmpty()) {
        m_problem = user.problem;
        return false;
    }
    RemoveLeftovers(m_bin, user);

    // mkdtemp replaces the X characters in place, so the buffer must be writable; afterwards it
    // holds the real path.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + kFolderPrefix) + "XXXXXX";
    if (!mkdtemp(pattern.data())) {
        m_problem = QStringLiteral("no folder could be made under ") + QDir::tempPath();
        return false;
    }
    // From here on Stop() has a folder to remove, even when a later step of the start fails.
    m_dir = QFile::decodeName(pattern);
    // Written before the slow steps, so that another test process running its cleanup finds a
    // living owner and leaves the folder alone.
    WriteText(m_dir + QLatin1Char('/') + kOwnerFile, QByteArray::number(qint64(getpid())));
    // mkdtemp makes the folder accessible to its owner only, so without this the switched user
    // could not create the cluster inside it.
    if (user.switchUser && chown(pattern.constData(), user.uid, user.gid) != 0) {
        m_problem = QStringLiteral("the folder %1 could not be given to the user postgres").arg(m_dir);
        return false;
    }
    const QString data = m_dir + QStringLiteral("/data");
    // Trust authentication lets psql and ODBC connect without a password. Skipping the sync saves
    // time, as the data need not survive a system crash.
    const RunResult init = Run(m_bin + QStringLiteral("/initdb"),
                               {QStringLiteral("-D"), data, QStringLiteral("-U"), User(), QStringLiteral("-A"),
                                QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                QStringLiteral("--locale=C"), QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")},
                               &user, m_dir);
    if (!init.ok) {
        m_problem = QStringLiteral("initdb failed on %1 (the folder must be reachable by the user postgres when "
                                   "run as root):\n%2")
                        .arg(data, init.output);
        return false;
    }
    // A port that is free now may be taken before the server binds it: a
    // few tries.
    for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
        m_port = FreePort();
        QString socketDir = m_dir;
        // A single quote inside a quoted configuration value is written twice: /tmp/it's becomes
        // /tmp/it''s.
        socketDir.replace(QLatin1Char('\''), QStringLiteral("''"));
        const QByteArray settings = "\n# quillnode tests\n"
                                    "listen_addresses = '127.0.0.1'\n"
                                    "port = " + QByteArray::number(m_port) + "\n"
                                    "unix_socket_directories = '" + socketDir.toUtf8() + "'\n"
                                    "fsync = off\n"
                                    "synchronous_commit = off\n"
                                    "full_page_writes = off\n";
        // PostgreSQL reads this file after postgresql.conf, and the last entry for a name wins. A
        // retry can therefore append another block: with port 40001 and then 40002, the server
        // uses 40002.
        WriteText(data + QStringLiteral("/postgresql.auto.conf"), settings, true);
        // With -w, pg_ctl returns only once the server is ready or the 120 seconds are over, so
        // success means connections can be made.
        const RunResult start = Run(m_bin + QStringLiteral("/pg_ctl"),
                                    {QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir + QStringLiteral("/log"),
                                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                                     QStringLiteral("start")},
                                    &user, m_dir, QByteArray(), m_dir + QStringLiteral("/pg_ctl.out"));
        m_running = start.ok;
        if (!m_running) {
            QFile log(m_dir + QStringLiteral("/log"));
            log.open(QIODevice::ReadOnly);
            m_problem = QStringLiteral("pg_ctl start failed on port %1:\n%2\n%3")
                            .arg(m_port)
                            .arg(start.output, QString::fromLocal8Bit(log.readAll()));
        }
    }
    // Drops the message of a failed earlier attempt when a later one succeeded.
    if (m_running)
        m_problem.clear();
    return m_running;
}

// Can be called twice, or after a failed start: an empty m_dir ends it at once, and a server that
// never ran is not asked to stop. Fast mode disconnects open sessions instead of waiting for them,
// and the wait keeps the folder in place until the server has ended.
void PostgresServer::Stop()
{
    if (m_dir.isEmpty())
        return;
    if (m_running) {
        const ServerUser user = FindServerUser();
        Run(m_bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
             QStringLiteral("-w"), QStringLiteral("stop")},
            &user, m_dir);
        m_running = false;
    }
    QDir(m_dir).removeRecursively();
    m_dir.clear();
}

// Feeds the script to psql on standard input. ON_ERROR_STOP makes the first failing statement end
// psql with a nonzero code; without it a script with errors could still count as successful. -X
// ignores the personal psqlrc. No user switch is needed, because the connection goes over TCP with
// trust authentication.
bool PostgresServer::Sql(const QString& database, const QString& sql, QString* problem) const
{
    if (!m_running) {
        if (problem)
            *problem = m_problem;
        return false;
    }
    const RunResult r = Run(m_bin + QStringLiteral("/psql"),
                            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"), User(),
                             QStringLiteral("-d"), database, QStringLiteral("-f"), QStringLiteral("-")},
                            nullptr, QDir::tempPath(), sql.toUtf8());
    if (!r.ok && problem)
        *problem = r.output;
    return r.ok;
}

// Connects to the postgres database that initdb creates, since the new one does not exist yet.
// Double quotes in the name are doubled, so a"b is sent as "a""b", and the quoting also preserves
// upper case.
bool PostgresServer::CreateDatabase(const QString& name, QString* problem) const
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return Sql(QStringLiteral("postgres"), QStringLiteral("create database \"%1\";").arg(quoted), problem);
}

// Builds one odbc.ini section; the closing blank line lets several be joined. The Driver value
// must equal the section name that UsePrivateOdbcFiles() writes to odbcinst.ini. The port is known
// only after Start(), so call this afterwards.
QString PostgresServer::DataSource(const QString& dsn, const QString& database) const
{
    return QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\nDatabase=%3\nUsername=%4\n\n")
        .arg(dsn)
        .arg(m_port)
        .arg(database, User());
}
