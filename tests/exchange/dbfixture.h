#pragma once
// The database tests' fixture: a fresh database on SQLite's ODBC driver or on
// the test program's own PostgreSQL server, named by a system data source of
// private ODBC files. unixODBC keeps what it read of a data source for 20
// seconds, so each test's source has a name of its own ("Quill Test 7").

#include "support/dbservers.h"
#include "support/testsupport.h"
#include "support/windowhelper.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

enum class Engine { SQLite, PostgreSQL };

std::string EngineName(const ::testing::TestParamInfo<Engine>& info);

// A data source name not used before in this run.
QString FreshSourceName(const QString& stem);

class DatabaseTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;

    bool Postgres() const { return GetParam() == Engine::PostgreSQL; }
    // Runs each statement on the test's database; fails the test when one
    // fails.
    void Exec(const QStringList& statements);
    // The first column of a query's rows, as text.
    QStringList Column(const QString& query);
    // Odbc.ini sections written beside the test's source.
    virtual QString MoreSources() const { return QString(); }
    QString Connection() const { return QStringLiteral("DSN=") + m_source + QLatin1Char(';'); }

    MainWindowHolder holder;
    QString m_source;    // the test's data source
    QString m_database;  // the SQLite file or the PostgreSQL database's name
};

// A table of every value kind the import writes: Null, markup characters,
// line breaks and tabs, text beyond ASCII.
QStringList PeopleTable();
