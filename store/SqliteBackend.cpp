/*
 * Runs SQL on one SQLite connection and turns SQLite's result codes into DatabaseError. A
 * SqliteStatement is compiled in its constructor, given values by bind and run by step, which
 * returns true for a row and false at the end. Statements borrow the connection of the backend
 * that made them and read their error texts from it, so the backend has to outlive their use. A
 * transaction starts with beginWrite or beginSnapshot, and one still open when the backend is
 * destroyed is rolled back.
 */
#include "store/SqliteBackend.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/DatabaseError.h"

#include <sqlite3.h>

namespace {

DatabaseError::Reason reasonOf(int code)
{
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT. The duplicate test needs the whole code, because a
    // bare 19 does not tell which constraint failed.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseError::Reason::Busy;
    case SQLITE_CONSTRAINT:
        if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
            return DatabaseError::Reason::Duplicate;
        break;
    default:
        break;
    }
    return DatabaseError::Reason::Other;
}

DatabaseError errorOf(const QString &engineText, int code)
{
    return DatabaseError(engineText, reasonOf(code));
}

QString labelTable(const QString &name, bool keyed)
{
    return QStringLiteral("create table %1 ("
                          "QRCODE varchar(255)%2, JML varchar(255), INFO1 varchar(255), INFO2 varchar(255), "
                          "INFO3 varchar(255), INFO4 varchar(255), INFO5 varchar(255), QRIMAGE blob)")
        .arg(name, keyed ? QStringLiteral(" not null primary key") : QString());
}

class SqliteStatement : public StatementBackend
{
public:
    SqliteStatement(SqliteBackend &db, const QString &sql) : m_db(db)
    {
        const QByteArray utf8 = sql.toUtf8();
        // When preparing fails, SQLite leaves m_stmt null, so nothing is leaked although the
        // destructor does not run after a throw from here.
        if (sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
            db.raise();
    }
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // The name includes its colon, as in ":code". Positions start at 1, and 0 means that the
    // statement has no such parameter.
    int parameterIndex(const QString &name) const override
    {
        return sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    }

    // The type of the value decides how SQLite stores and compares it. TextBytes exists beside
    // QByteArray because a blob never equals a text in SQLite, so a key bound as a blob would
    // match no QRCODE. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed as the local
    // arrays end with their branch.
    void bind(int index, const QVariant &value) override
    {
        int rc;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        } else if (value.metaType() == QMetaType::fromType<TextBytes>()) {
            const QByteArray bytes = value.value<TextBytes>().bytes;
            rc = sqlite3_bind_text64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
        } else {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            m_db.raise();
    }

    bool step() override
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // The text and the code are taken before the reset, since both belong to the connection's
        // latest call. The reset then ends the failed run, so that it holds no lock.
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db.handle()));
        const int code = sqlite3_extended_errcode(m_db.handle());
        sqlite3_reset(m_stmt);
        throw errorOf(message, code);
    }

    void reset() override { sqlite3_reset(m_stmt); }

    bool isNull(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    // The view points into SQLite's memory and holds only until the next step or reset, or the end
    // of the statement. The text is asked for before its length, because the call may convert the
    // value and change its size.
    QByteArrayView textBytes(int column) const override
    {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
    }
    QByteArray blob(int column) const override
    {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_stmt, column); }

private:
    SqliteBackend &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

SqliteBackend::SqliteBackend(const QString &fileName)
{
    sqlite3 *db = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so two threads must
    // not use it at the same time.
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // SQLite usually hands out a handle even when opening fails, and it has to be closed. The
        // message is copied first because it lives in that handle.
        sqlite3_close(db);
        throw errorOf(message, rc);
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, LockWaitMs);
    // With extended codes on, the result that execScript passes to errorOf can tell a duplicate
    // key from other broken constraints.
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteBackend::~SqliteBackend()
{
    // An open transaction is rolled back: only committed changes count.
    rollback();
    // Unlike sqlite3_close, this accepts statements not yet finalized: the connection then lingers
    // until the last of them is gone.
    sqlite3_close_v2(m_db);
}

QString SqliteBackend::fileName() const
{
    const char *name = sqlite3_db_filename(m_db, "main");
    return name ? QString::fromUtf8(name) : QString();
}

QString SqliteBackend::displayName() const
{
    return fileName();
}

std::unique_ptr<DatabaseBackend> SqliteBackend::openAnother() const
{
    const QString file = fileName();
    // A database in memory has no file name, and a second connection could not reach it.
    // PrintList::newJob turns the null into an error.
    if (file.isEmpty())
        return nullptr;
    return std::make_unique<SqliteBackend>(file);
}

std::unique_ptr<StatementBackend> SqliteBackend::prepare(const QString &sql)
{
    return std::make_unique<SqliteStatement>(*this, sql);
}

void SqliteBackend::execScript(const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw errorOf(message, rc);
    }
}

bool SqliteBackend::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqliteBackend::beginWrite()
{
    // Immediate: the lock is taken here, where SQLite waits for it. A read transaction that
    // turned into a write would get "database is locked" at once instead.
    execScript(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteBackend::beginSnapshot()
{
    // A plain BEGIN takes no lock yet: the state that the following reads share is fixed by the
    // first of them.
    execScript(QStringLiteral("BEGIN"));
}

void SqliteBackend::rollback() noexcept
{
    // SQLite ends a transaction by itself after some errors, and a ROLLBACK without one would
    // fail.
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteBackend::tableExists(const QString &name)
{
    SqliteStatement st(*this, QStringLiteral("select 1 from sqlite_master where type = 'table' and name = :name"));
    st.bind(1, name);
    return st.step();
}

void SqliteBackend::ensureLabelTables()
{
    for (const auto &[table, keyed] :
         {std::pair{QStringLiteral("datalist"), true}, std::pair{QStringLiteral("datalistprn"), false}}) {
        if (!tableExists(table)) {
            execScript(labelTable(table, keyed));
            // The filter reads these columns only: scanning them apart from the pictures costs
            // less. A file made before keeps its schema; building the index there would hold
            // the write lock for seconds at start.
            if (keyed)
                execScript(QStringLiteral("create index datalist_filter on datalist (QRCODE, INFO1, INFO2)"));
        }
    }
}

qint64 SqliteBackend::dataVersion()
{
    // The number changes when another connection commits, not through this one's own commits. It
    // means something only when compared with an earlier value from the same connection.
    SqliteStatement st(*this, QStringLiteral("pragma data_version"));
    return st.step() ? st.integer(0) : -1;
}

int SqliteBackend::changes() const
{
    return sqlite3_changes(m_db);
}

// This has to follow the failed call directly, as another call on the connection can replace the
// text and the code.
void SqliteBackend::raise() const
{
    throw errorOf(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_extended_errcode(m_db));
}
