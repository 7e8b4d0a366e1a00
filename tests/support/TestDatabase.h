#pragma once

#include "core/AppError.h"
#include "store/Database.h"

#include <QString>
#include <QtGlobal>

// Where a test keeps its label list: the file of the working folder, or a database of the test
// server when SIGILORA_TEST_SERVER gives its connection string, so the same tests run on both.
// scripts/test starts a throwaway server and sets it; without one the server's tests are
// skipped, unless SIGILORA_REQUIRE_SERVER says a server must be there.
namespace TestDatabase {

inline QString serverConnection()
{
    return qEnvironmentVariable("SIGILORA_TEST_SERVER");
}

inline bool onServer()
{
    return !serverConnection().isEmpty();
}

inline DatabasePlace place()
{
    return onServer() ? DatabasePlace::server(serverConnection()) : DatabasePlace::file(QStringLiteral("tagsdb.sdb"));
}

inline bool serverRequired()
{
    return qEnvironmentVariableIsSet("SIGILORA_REQUIRE_SERVER");
}

// The database name of a connection string "dbname=NAME ...".
inline QString databaseName(const QString &connection)
{
    for (const QString &part : connection.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("dbname=")))
            return part.mid(7);
    }
    return {};
}

// Makes the server's database when it is missing and drops the program's tables, so that each
// test starts as on a new file. Returns an error text when no server answers.
inline QString resetServer()
{
    try {
        Database maintenance;
        maintenance.open(DatabasePlace::server(QStringLiteral("dbname=postgres")));
        const QString name = databaseName(serverConnection());
        Statement exists(maintenance, QStringLiteral("select 1 from pg_database where datname = :name"));
        exists.bind(QStringLiteral(":name"), name);
        if (!exists.step())
            maintenance.execDirect(QStringLiteral("create database %1 encoding 'UTF8' template template0 locale 'C'").arg(name));
        Database db;
        db.open(place());
        db.execDirect(QStringLiteral("drop table if exists datalist, datalistprn, sigilora_schema cascade; "
                                     "drop function if exists sigilora_datalist_changed() cascade"));
        return {};
    } catch (const AppError &e) {
        return e.message();
    }
}

} // namespace TestDatabase

// At the start of each test of a program that runs on both: a fresh server database, or a skip
// (a failure where the server is required) when there is none.
#define SIGILORA_FRESH_DATABASE()                                                                                                \
    do {                                                                                                                         \
        if (TestDatabase::onServer()) {                                                                                          \
            const QString serverError = TestDatabase::resetServer();                                                             \
            if (!serverError.isEmpty()) {                                                                                        \
                if (TestDatabase::serverRequired())                                                                              \
                    QFAIL(qPrintable(serverError));                                                                              \
                QSKIP(qPrintable(QStringLiteral("no test server: ") + serverError));                                             \
            }                                                                                                                    \
        }                                                                                                                        \
    } while (false)
