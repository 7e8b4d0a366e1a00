#include "store/Database.h"
#include "core/Messages.h"

#include "core/AppError.h"

#include <sqlite3.h>

namespace {

QString plainWords(const QString &engineText, int code)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return Msg::withEngineText(Msg::databaseBusy(), engineText);
    return engineText;
}

} // namespace

DatabaseError::DatabaseError(const QString &engineText, int code) : AppError(plainWords(engineText, code)), m_code(code)
{}

bool DatabaseError::isDuplicate() const noexcept
{
    return m_code == SQLITE_CONSTRAINT_PRIMARYKEY || m_code == SQLITE_CONSTRAINT_UNIQUE;
}

Statement::Statement(Database &db, const QString &sql) : m_db(db)
{
    if (!db.isOpen())
        throw AppError(Msg::databaseNotConnected());
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
        db.raise();
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QVariant &value)
{
    int rc;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    } else if (value.metaType() == QMetaType::fromType<TextBytes>()) {
        const QByteArray bytes = value.value<TextBytes>().bytes;
        rc = sqlite3_bind_text64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
    } else {
        const QByteArray utf8 = value.toString().toUtf8();
        rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        m_db.raise();
}

void Statement::bind(const QString &name, const QVariant &value)
{
    const int index = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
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
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db.handle()));
    sqlite3_reset(m_stmt);
    throw DatabaseError(message, rc);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView Statement::textBytes(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArray Statement::blob(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

Database::Database() = default;

Database::~Database()
{
    close();
}

void Database::open(const QString &fileName)
{
    close();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DatabaseError(message, rc);
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, LockWaitMs);
    sqlite3_extended_result_codes(m_db, 1);
}

void Database::close()
{
    if (!m_db)
        return;
    // An open transaction is rolled back: only committed changes count.
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

QString Database::fileName() const
{
    const char *name = m_db ? sqlite3_db_filename(m_db, "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

bool Database::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

void Database::beginWrite()
{
    // Immediate: the lock is taken here, where SQLite waits for it. A read transaction that
    // turned into a write would get "database is locked" at once instead.
    if (!inTransaction())
        execDirect(QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::commit()
{
    if (inTransaction())
        execDirect(QStringLiteral("COMMIT"));
    const auto listeners = m_commitListeners;
    for (const auto &l : listeners)
        l.second();
}

void Database::rollback() noexcept
{
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::exec(const QString &sql, const SqlParams &params)
{
    beginWrite();
    Statement st(*this, sql);
    st.bindAll(params);
    while (st.step()) {}
}

void Database::execDirect(const QString &sql)
{
    if (!m_db)
        throw AppError(Msg::databaseNotConnected());
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw DatabaseError(message, rc);
    }
}

bool Database::tableExists(const QString &name)
{
    Statement st(*this, QStringLiteral("select 1 from sqlite_master where type = 'table' and name = :name"));
    st.bind(QStringLiteral(":name"), name);
    return st.step();
}

qint64 Database::dataVersion()
{
    Statement st(*this, QStringLiteral("pragma data_version"));
    return st.step() ? st.integer(0) : -1;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

void Database::addCommitListener(const void *owner, CommitListener listener)
{
    m_commitListeners.append({owner, std::move(listener)});
}

void Database::removeCommitListener(const void *owner)
{
    m_commitListeners.removeIf([owner](const auto &l) { return l.first == owner; });
}

void Database::raise() const
{
    if (!m_db)
        throw AppError(Msg::databaseNotConnected());
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_extended_errcode(m_db));
}
