/*
 * Puts one interface over the file and server backends: Database owns the current backend, and
 * Statement wraps what that backend prepares. Changes run through exec(), which opens a write
 * transaction that stays open until commit() or rollback(). A successful commit then calls the
 * listeners, while a rollback calls none. Calls that need a connection throw when there is none,
 * whereas simple queries such as dialect() or changes() answer with a default.
 */
#include "store/Database.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/PgBackend.h"
#include "store/SqliteBackend.h"

namespace {

// Reasons without wording of their own, such as Duplicate or Unreachable, keep the engine's text
// unchanged as the message.
QString plainWords(const QString &engineText, DatabaseError::Reason reason)
{
    switch (reason) {
    case DatabaseError::Reason::Busy:
        return Msg::withEngineText(Msg::databaseBusy(), engineText);
    case DatabaseError::Reason::ConnectionLost:
        return Msg::withEngineText(Msg::serverConnectionLost(), engineText);
    case DatabaseError::Reason::NoRights:
        return Msg::withEngineText(Msg::serverNoRights(), engineText);
    default:
        return engineText;
    }
}

} // namespace

DatabaseError::DatabaseError(const QString &engineText, Reason reason)
    : AppError(plainWords(engineText, reason)), m_engineText(engineText), m_reason(reason)
{}

Statement::Statement(Database &db, const QString &sql)
{
    if (!db.isOpen())
        throw AppError(Msg::databaseNotConnected());
    m_stmt = db.backend().prepare(sql);
}

Statement::~Statement() = default;

void Statement::bind(int index, const QVariant &value)
{
    m_stmt->bind(index, value);
}

void Statement::bind(const QString &name, const QVariant &value)
{
    const int index = m_stmt->parameterIndex(name);
    // Positions count from 1, so 0 is free to mean that the SQL has no such parameter.
    if (index == 0)
        throw AppError(QStringLiteral("Parameter \"%1\" not found").arg(name));
    bind(index, value);
}

void Statement::bindAll(const SqlParams &params)
{
    for (const auto &p : params)
        bind(p.first, p.second);
}

bool Statement::step()
{
    return m_stmt->step();
}

void Statement::reset()
{
    m_stmt->reset();
}

bool Statement::isNull(int column) const
{
    return m_stmt->isNull(column);
}

QString Statement::text(int column) const
{
    const QByteArrayView bytes = m_stmt->textBytes(column);
    // Bytes that are not UTF-8 become replacement characters here; a key that must match again has
    // to be read with textBytes().
    return QString::fromUtf8(bytes.data(), bytes.size());
}

QByteArrayView Statement::textBytes(int column) const
{
    return m_stmt->textBytes(column);
}

QByteArray Statement::blob(int column) const
{
    return m_stmt->blob(column);
}

qint64 Statement::integer(int column) const
{
    return m_stmt->integer(column);
}

Database::Database() = default;

Database::Database(std::unique_ptr<DatabaseBackend> backend) : m_backend(std::move(backend))
{}

Database::~Database()
{
    close();
}

void Database::open(const DatabasePlace &place, const PasswordPrompt &askPassword, const StopAsked &stopped)
{
    close();
    // Counted before connecting, so the number has moved even if connecting throws and leaves the
    // database closed. Reopening counts twice, once in close() and once here (1, then 3): compare
    // numbers for equality only.
    ++m_openings;
    if (place.isServer())
        m_backend = PgBackend::connect(place.address, askPassword, stopped);
    else
        m_backend = std::make_unique<SqliteBackend>(place.address);
    // The waiter belongs to this object and outlives each backend, so every new one must be given
    // it.
    m_backend->setConnectWaiter(m_waiter);
}

void Database::open(std::unique_ptr<DatabaseBackend> backend)
{
    close();
    ++m_openings;
    m_backend = std::move(backend);
    if (m_backend)
        m_backend->setConnectWaiter(m_waiter);
}

void Database::close()
{
    // The backend rolls back an open transaction: only committed changes count.
    if (m_backend)
        ++m_openings;
    m_backend.reset();
}

DatabaseBackend &Database::backend() const
{
    if (!m_backend)
        throw AppError(Msg::databaseNotConnected());
    return *m_backend;
}

SqlDialect Database::dialect() const
{
    return m_backend ? m_backend->dialect() : SqlDialect::File;
}

QString Database::fileName() const
{
    return m_backend ? m_backend->fileName() : QString();
}

QString Database::displayName() const
{
    return m_backend ? m_backend->displayName() : QString();
}

// The new Database starts with its own transaction state and takes over neither the commit
// listeners nor the waiter.
std::unique_ptr<Database> Database::openAnother() const
{
    if (!m_backend)
        return nullptr;
    auto other = m_backend->openAnother();
    return other ? std::make_unique<Database>(std::move(other)) : nullptr;
}

bool Database::inTransaction() const
{
    return m_backend && m_backend->inTransaction();
}

void Database::beginWrite()
{
    // An open transaction is joined, not nested, so several exec() calls are committed or rolled
    // back together.
    if (!inTransaction())
        backend().beginWrite();
}

void Database::beginSnapshot()
{
    if (!inTransaction())
        backend().beginSnapshot();
}

void Database::commit()
{
    // A COMMIT that throws leaves before the listeners are reached. With no transaction open
    // nothing is sent, yet the listeners are still called.
    if (inTransaction())
        backend().execScript(QStringLiteral("COMMIT"));
    // Looping over a copy lets a listener add or remove entries without disturbing the loop.
    const auto listeners = m_commitListeners;
    for (const auto &l : listeners)
        l.second();
}

void Database::rollback() noexcept
{
    if (m_backend)
        m_backend->rollback();
}

void Database::exec(const QString &sql, const SqlParams &params)
{
    beginWrite();
    Statement st(*this, sql);
    st.bindAll(params);
    // Stepping to the end completes the statement; rows it may return are dropped.
    while (st.step()) {}
}

void Database::execDirect(const QString &sql)
{
    backend().execScript(sql);
}

void Database::ensureLabelTables()
{
    backend().ensureLabelTables();
}

qint64 Database::dataVersion()
{
    return backend().dataVersion();
}

qint64 Database::arrivedDataVersion()
{
    return backend().arrivedDataVersion();
}

int Database::changes() const
{
    return m_backend ? m_backend->changes() : 0;
}

bool Database::connectionLost() const
{
    return m_backend && m_backend->isLost();
}

void Database::setConnectWaiter(ConnectWaiter waiter)
{
    m_waiter = std::move(waiter);
    if (m_backend)
        m_backend->setConnectWaiter(m_waiter);
}

QString Database::announcementFault() const
{
    return m_backend ? m_backend->announcementFault() : QString();
}

void Database::addCommitListener(const void *owner, CommitListener listener)
{
    m_commitListeners.append({owner, std::move(listener)});
}

void Database::removeCommitListener(const void *owner)
{
    // Drops every listener registered under this owner, not just the first.
    m_commitListeners.removeIf([owner](const auto &l) { return l.first == owner; });
}

sqlite3 *Database::handle() const
{
    // The cast gives null both for a server backend and for no backend at all.
    const auto *file = dynamic_cast<const SqliteBackend *>(m_backend.get());
    return file ? file->handle() : nullptr;
}
