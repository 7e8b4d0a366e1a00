#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// Which SQL a connection speaks: the label file's or the database server's. The few statements
// that differ between them (the filter's LIKE, scratch tables) ask it; nothing else needs to.
enum class SqlDialect : unsigned char { File, Server };

// Asks the user for the server's password when the server wants one and none was found in the
// usual places; no answer stops the connection.
using PasswordPrompt = std::function<std::optional<QString>()>;

// Asked now and then while a connection is being made; true gives it up.
using StopAsked = std::function<bool()>;

// Waits for a connection to a server that may take a while: runs the attempt, perhaps on another
// thread while a window names the server and offers to stop (the attempt then ends soon).
using ConnectWaiter = std::function<void(const QString &server, const std::function<void(const StopAsked &)> &attempt)>;

// One prepared statement of a backend. Parameters are numbered from 1 in the order their names
// first appear; a backend that has no names of its own maps them.
class StatementBackend
{
public:
    virtual ~StatementBackend() = default;

    virtual int parameterIndex(const QString &name) const = 0; // 0 when the statement has none
    virtual void bind(int index, const QVariant &value) = 0;
    virtual bool step() = 0;
    virtual void reset() = 0;

    virtual bool isNull(int column) const = 0;
    virtual QByteArrayView textBytes(int column) const = 0; // valid until the next step
    virtual QByteArray blob(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
};

// What differs between the label file and the database server, behind one connection.
class DatabaseBackend
{
public:
    virtual ~DatabaseBackend() = default;

    virtual SqlDialect dialect() const = 0;
    // The file's full path, or "server/database": what the window shows as open.
    virtual QString displayName() const = 0;
    // The file's full path; empty for a server or a database in memory.
    virtual QString fileName() const { return {}; }
    // A second connection to the same database (with the same password), or none where there
    // can be no second one.
    virtual std::unique_ptr<DatabaseBackend> openAnother() const = 0;

    virtual std::unique_ptr<StatementBackend> prepare(const QString &sql) = 0;
    // Runs statements that return no rows, outside any parameter binding.
    virtual void execScript(const QString &sql) = 0;

    virtual bool inTransaction() const = 0;
    // Starts a write transaction holding what a write needs at once.
    virtual void beginWrite() = 0;
    // Starts a read transaction that sees the database as it was at one moment.
    virtual void beginSnapshot() = 0;
    virtual void rollback() noexcept = 0;

    // Creates the label tables on an empty database; refuses one whose tables do not fit.
    virtual void ensureLabelTables() = 0;
    // Changes whenever another connection has committed a change of the label list. The first
    // form is exact at the moment of the call; the second only looks at what has arrived.
    virtual qint64 dataVersion() = 0;
    virtual qint64 arrivedDataVersion() { return dataVersion(); }
    // Rows changed by the last statement.
    virtual int changes() const = 0;

    // Whether the connection is known to be gone (it is made again at the next statement).
    virtual bool isLost() const { return false; }
    // How a connection made again at a statement is waited for; none waits at once.
    virtual void setConnectWaiter(ConnectWaiter) {}
    // Why others' changes are not announced and are looked for now and then instead; empty
    // when they are announced (or need not be).
    virtual QString announcementFault() const { return {}; }
};
