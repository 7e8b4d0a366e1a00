#pragma once

#include "store/DatabaseBackend.h"

struct sqlite3;

// The label file, through SQLite's C API. Reads run on their own, each in the short read
// transaction of its statement, so no lock is held between user actions and a second running
// copy or another program can write. A write takes the write lock at once, waiting up to
// LockWaitMs for it.
class SqliteBackend : public DatabaseBackend
{
public:
    static constexpr int LockWaitMs = 5000;

    // Opens the file, creating it when missing.
    explicit SqliteBackend(const QString &fileName);
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend &) = delete;
    SqliteBackend &operator=(const SqliteBackend &) = delete;

    SqlDialect dialect() const override { return SqlDialect::File; }
    QString displayName() const override;
    QString fileName() const override;
    std::unique_ptr<DatabaseBackend> openAnother() const override;

    std::unique_ptr<StatementBackend> prepare(const QString &sql) override;
    void execScript(const QString &sql) override;

    bool inTransaction() const override;
    void beginWrite() override;
    void beginSnapshot() override;
    void rollback() noexcept override;

    void ensureLabelTables() override;
    qint64 dataVersion() override;
    int changes() const override;

    [[noreturn]] void raise() const;
    sqlite3 *handle() const { return m_db; }

private:
    bool tableExists(const QString &name);

    sqlite3 *m_db = nullptr;
};
