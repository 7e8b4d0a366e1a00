#pragma once

#include "store/DatabaseBackend.h"

#include <QByteArray>

struct pg_conn;
struct pg_result;

// The label list on a PostgreSQL server, through libpq. Codes are compared in byte order (their
// column has collation "C"), pictures are the same PNG bytes in bytea. Others' commits arrive as
// notifications of the table's trigger. A connection that drops is opened again on the next
// action outside a transaction; a transaction it held is gone whole, as the server rolls it back.
class PgBackend : public DatabaseBackend
{
public:
    // The schema this program makes and reads; a newer one is refused.
    static constexpr int SchemaVersion = 1;

    // Connects with a libpq connection string, URI or service name. Throws DatabaseError with
    // the reason in plain words (server unreachable, password refused, no such database, TLS).
    static std::unique_ptr<PgBackend> connect(const QString &connection, const PasswordPrompt &askPassword = {});
    ~PgBackend() override;
    PgBackend(const PgBackend &) = delete;
    PgBackend &operator=(const PgBackend &) = delete;

    SqlDialect dialect() const override { return SqlDialect::Server; }
    QString displayName() const override;
    std::unique_ptr<DatabaseBackend> openAnother() const override;

    std::unique_ptr<StatementBackend> prepare(const QString &sql) override;
    void execScript(const QString &sql) override;

    bool inTransaction() const override;
    void beginWrite() override;
    void beginSnapshot() override;
    void rollback() noexcept override;

    void ensureLabelTables() override;
    qint64 dataVersion() override;
    qint64 arrivedDataVersion() override;
    int changes() const override { return m_changes; }

    // Runs one statement with parameters given as libpq wants them; results come in binary.
    // Throws DatabaseError; the caller owns the result.
    pg_result *run(const QByteArray &sql, int count, const unsigned *types, const char *const *values, const int *lengths,
                   const int *formats);

private:
    PgBackend(pg_conn *conn, QByteArray connection, QByteArray password);
    void reconnectIfLost();
    void listen();
    void takeNotifications();
    [[noreturn]] void raise(pg_result *result);
    void checkTablesFit();

    pg_conn *m_conn;
    QByteArray m_connection;
    QByteArray m_password; // only in memory, and only when the user typed it
    int m_changes = 0;
    qint64 m_othersCommits = 0;
};
