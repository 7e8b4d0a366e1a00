#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <type_traits>

#include "core/AppError.h"
#include "store/DatabaseBackend.h"
#include "store/DatabasePlace.h"

struct sqlite3;

// An error of the database engine, with what the engine refused in plain words first where the
// program knows them.
class DatabaseError : public AppError
{
public:
    enum class Reason : unsigned char {
        Other,
        Duplicate, // a key or unique column already holds the value
        Busy, // another program holds the lock
        ConnectionLost, // the server went away; nothing of the transaction stays
        Unreachable, // no server answered (refused, or silent past the connect timeout): worth trying again
        Stopped, // the user stopped waiting for the server
        NoRights, // the server's role may not do it
    };
    DatabaseError(const QString &engineText, Reason reason = Reason::Other);

    Reason reason() const noexcept { return m_reason; }
    bool isDuplicate() const noexcept { return m_reason == Reason::Duplicate; }
    // The engine's own words, for a caller that says in its own what was refused.
    const QString &engineText() const noexcept { return m_engineText; }

private:
    QString m_engineText;
    Reason m_reason;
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
    std::unique_ptr<StatementBackend> m_stmt;
};

// The one connection to the label database, the file or the server (see DatabaseBackend). Reads
// run on their own, so no lock is held between user actions. A change starts a write transaction
// (beginWrite); a commit ends it and then closes the data sets that read through the connection.
class Database
{
public:
    Database();
    explicit Database(std::unique_ptr<DatabaseBackend> backend);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    static constexpr int LockWaitMs = 5000;

    // Opens the label file (created when missing) or connects to the server. The prompt is asked
    // for a password when the server wants one that libpq found nowhere; a connection gives up
    // when stopped is asked and says so.
    void open(const DatabasePlace &place, const PasswordPrompt &askPassword = {}, const StopAsked &stopped = {});
    // Takes a connection made elsewhere (on another thread, say) as this one.
    void open(std::unique_ptr<DatabaseBackend> backend);
    void open(const QString &fileName) { open(DatabasePlace::file(fileName)); }
    bool isOpen() const { return m_backend != nullptr; }
    SqlDialect dialect() const;
    // The full path of the open file, empty for none or a server.
    QString fileName() const;
    // The file's full path or "server/database"; empty when closed.
    QString displayName() const;
    // A second connection to the same database, for work off the window's thread or a print job;
    // null where there can be none (a database in memory).
    std::unique_ptr<Database> openAnother() const;
    void close();
    // Counts the openings of this connection: what was made for one opening (a second
    // connection, say) is not for the next.
    quint64 openingNumber() const { return m_openings; }

    // Starts the write transaction unless one is open.
    void beginWrite();
    // Starts a read transaction that sees one moment of the database.
    void beginSnapshot();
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
    // Creates the label tables on an empty database; refuses tables that do not fit.
    void ensureLabelTables();
    // Changes whenever another connection has committed to the label list (exact now).
    qint64 dataVersion();
    // The same from what has arrived, without asking the database: cheap enough for a timer.
    qint64 arrivedDataVersion();
    // Rows changed by the last statement.
    int changes() const;
    // Whether the server's connection is known to be gone; the next statement makes it again.
    bool connectionLost() const;
    // How a connection made again at a statement is waited for (none: at once); kept for
    // every later opening.
    void setConnectWaiter(ConnectWaiter waiter);
    // Why others' changes are looked for now and then rather than announced; empty when they are.
    QString announcementFault() const;

    using CommitListener = std::function<void()>;
    void addCommitListener(const void *owner, CommitListener listener);
    void removeCommitListener(const void *owner);

    // The file's SQLite handle, for tools that speak to the file itself; null for a server.
    sqlite3 *handle() const;
    DatabaseBackend &backend() const;

private:
    std::unique_ptr<DatabaseBackend> m_backend;
    ConnectWaiter m_waiter;
    quint64 m_openings = 0;
    QList<QPair<const void *, CommitListener>> m_commitListeners;
};
