#pragma once

#include "store/DatabaseBackend.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct pg_conn;
struct pg_result;

// The label list on a PostgreSQL server, through libpq. Codes are compared in byte order (their
// column has collation "C"), pictures are the same PNG bytes in bytea. Others' commits arrive as
// notifications of the table's trigger (or, where the server refuses LISTEN, are seen in its
// count of the table's changes). A connection that drops is opened again on the next action
// outside a transaction; a transaction it held is gone whole, as the server rolls it back.
class PgBackend : public DatabaseBackend
{
public:
    // The schema this program makes and reads; a newer one is refused.
    static constexpr int SchemaVersion = 1;
    // How long a connection is waited for when the setting names no connect_timeout, in seconds.
    static constexpr int DefaultConnectTimeout = 10;

    // Connects with a libpq connection string, URI or service name, within its connect timeout
    // (however many addresses the server has) or until stopped. Throws DatabaseError with the
    // reason in plain words (setting not understood, server unreachable or silent, no password,
    // password refused, no such database, TLS).
    static std::unique_ptr<PgBackend> connect(const QString &connection, const PasswordPrompt &askPassword = {},
                                              const StopAsked &stopped = {});
    // Why libpq cannot read a connection setting; empty when it can.
    static QString settingFault(const QString &connection);
    // Whether a connection setting holds a password of its own.
    static bool settingHasPassword(const QString &connection);
    // The server a setting names, as the user knows it ("host/database", or the service), never
    // with a password: for the wait before a connection is made.
    static QString describe(const QString &connection);

    ~PgBackend() override;
    PgBackend(const PgBackend &) = delete;
    PgBackend &operator=(const PgBackend &) = delete;

    SqlDialect dialect() const override { return SqlDialect::Server; }
    QString displayName() const override { return m_displayName; }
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
    bool isLost() const override;
    void setConnectWaiter(ConnectWaiter waiter) override { m_waiter = std::move(waiter); }
    QString announcementFault() const override { return m_announcementFault; }

    // Runs one statement with parameters given as libpq wants them; results come in binary.
    // Throws DatabaseError; the caller owns the result.
    pg_result *run(const QByteArray &sql, int count, const unsigned *types, const char *const *values, const int *lengths,
                   const int *formats);
    int serverProcess() const;

private:
    PgBackend(pg_conn *conn, QByteArray connection, QByteArray password);
    // Sends a statement (again, once, when it only reads and found the connection gone).
    pg_result *execute(const std::function<pg_result *()> &send, bool repeatable);
    void noticeLoss();
    void reconnectIfLost();
    void listen();
    void takeNotifications();
    qint64 changesCounted();
    [[noreturn]] void raise(pg_result *result);
    void checkTablesFit();

    pg_conn *m_conn;
    QByteArray m_connection;
    QByteArray m_password; // only in memory, and only when the user typed it
    QString m_displayName;
    ConnectWaiter m_waiter;
    int m_changes = 0;
    qint64 m_othersCommits = 0;
    bool m_lossCounted = false;
    bool m_reconnecting = false;
    // Without notifications, the server's count of the table's changes stands in for them.
    QString m_announcementFault;
    qint64 m_countedChanges = 0;
    qint64 m_countedAtMs = -1;
};
