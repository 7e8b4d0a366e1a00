#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <type_traits>

#include "core/AppError.h"

struct sqlite3;
struct sqlite3_stmt;

// An error of the database engine with its result code, so that a caller can say in plain words
// what the engine refused. A lock held by another program is said so before the engine's text.
class DatabaseError : public AppError
{
public:
    DatabaseError(const QString &engineText, int code);

    int code() const noexcept { return m_code; } // the engine's extended result code
    // A key or unique column already holds the value.
    bool isDuplicate() const noexcept;

private:
    int m_code;
};

// Text given as the bytes stored in the database. A key read from a file that holds text that is
// not UTF-8 must go back byte for byte: through QString it would no longer match.
struct TextBytes
{
    QByteArray bytes;
};
Q_DECLARE_METATYPE(TextBytes)

// Named parameters (":name", value). An invalid QVariant binds NULL, a QByteArray a blob,
// TextBytes its bytes as text, a QString text, an integer an integer.
using SqlParams = QList<QPair<QString, QVariant>>;

inline QVariant textBytes(QByteArrayView bytes)
{
    return QVariant::fromValue(TextBytes{bytes.toByteArray()});
}

struct SqlStatement
{
    QString text;
    SqlParams params;
};

class Database;

// One prepared statement; finalized when it goes out of scope.
class Statement
{
public:
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const QString &name, const QVariant &value);
    void bindAll(const SqlParams &params);
    void bind(int index, const QVariant &value); // 1-based
    // Runs one step; true while a row is available.
    bool step();
    void reset();

    bool isNull(int column) const;
    QString text(int column) const;
    QByteArrayView textBytes(int column) const; // valid until the next step
    QByteArray blob(int column) const;
    qint64 integer(int column) const;

private:
    Database &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// The one connection to the label database. Reads run on their own, each in the short read
// transaction of its statement, so no lock is held between user actions and a second running
// copy or another program can write. A change starts a write transaction that takes the write
// lock at once (waiting up to LockWaitMs for it); a commit ends it and then closes the data sets
// that read through the connection.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    static constexpr int LockWaitMs = 5000;

    void open(const QString &fileName);
    bool isOpen() const { return m_db != nullptr; }
    // The full path of the open file, empty for none.
    QString fileName() const;
    void close();

    // Starts the write transaction unless one is open.
    void beginWrite();
    bool inTransaction() const;
    // Commits; only after success are the data sets told that the transaction ended, so a
    // failed commit leaves them as they were.
    void commit();
    // Rolls back what is pending. Never throws: it runs while another error is on its way.
    void rollback() noexcept;
    // Runs a change and commits it; when anything fails the change is rolled back and the error
    // goes on, so no refused change stays pending to block later writes. A change that answers
    // false (the user stopped it) is rolled back too, and so is the answer.
    template <typename Change>
    auto commitOrRollBack(Change &&change)
    {
        try {
            if constexpr (std::is_same_v<std::invoke_result_t<Change>, bool>) {
                if (!change()) {
                    rollback();
                    return false;
                }
                commit();
                return true;
            } else {
                change();
                commit();
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    // Runs a statement that returns no rows, inside the write transaction.
    void exec(const QString &sql, const SqlParams &params = {});
    // Runs without starting a transaction (schema work, pragmas).
    void execDirect(const QString &sql);
    bool tableExists(const QString &name);
    // Changes whenever another connection has committed to the file.
    qint64 dataVersion();
    // Rows changed by the last statement.
    int changes() const;

    using CommitListener = std::function<void()>;
    void addCommitListener(const void *owner, CommitListener listener);
    void removeCommitListener(const void *owner);

    // Throws DatabaseError with the connection's last error.
    [[noreturn]] void raise() const;
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    QList<QPair<const void *, CommitListener>> m_commitListeners;
};
